#pragma once

#include "engine/dsp/HarmonicOscillator.h"

#include <array>
#include <cstdint>

namespace pellingworth::quorvelle
{

// The tonal body of the hum: harmonics of the mains phase with the levels of the character's profile,
// tilted by brightness, boosted low by warmth and balanced between odd and even harmonics.
class HarmonicBank
{
public:
    static constexpr int kMaxCount = 16;

    struct Settings
    {
        std::uint8_t character = 0;
        std::uint8_t region = 0;
        float brightness = 0.0f;
        float warmth = 0.0f;
        float gain = 1.0f;
        bool randomPhases = false;
        float randomAmount = 0.02f;
        std::uint32_t seed = 0xC0FFEEu;
        int count = kMaxCount;
        float level = 0.65f;
        float balance = 0.0f;
    };

    HarmonicBank() noexcept;

    void prepare (double rate) noexcept;
    void configure (const Settings& settings) noexcept;
    void render (float* outL, float* outR, int numSamples, const float* phaseL, const float* phaseR) const noexcept;
    void reset() noexcept;

    // Raw amplitude of harmonic k (1..16) before the bank's normalisation.
    float profileAmplitudeOf (int harmonic) const noexcept;
    const HarmonicOscillator& oscillator() const noexcept { return osc; }

private:
    void recomputeProfile() noexcept;
    void handProfileToOscillator() noexcept;

    HarmonicOscillator osc;
    Settings current; // sanitised copy of the last settings
    std::uint32_t seedInUse = 0xC0FFEEu;
    std::array<float, kMaxCount + 1> profileAmplitude {};
};

} // namespace pellingworth::quorvelle
