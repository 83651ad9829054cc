#pragma once

#include "engine/dsp/SampleRates.h"


#include <array>
#include <cstdint>

namespace pellingworth::quorvelle
{

// Sums up to 64 harmonics of a phase signal (in cycles), left and right from their own phases.
class HarmonicOscillator
{
public:
    static constexpr int kMaxHarmonics = 64;
    static constexpr int kTableSize = kMaxHarmonics + 1; // index 0 is never read
    static constexpr int kChunk = 8; // samples summed side by side

    HarmonicOscillator() noexcept;

    void setSampleRate (double rate) noexcept;
    void configure (int newCount, float newGain, float newOddEven, float newSlopeDbPerOctave, bool newNormalise,
                    bool newRandomPhases, float newRandomAmount, std::uint32_t newSeed) noexcept;
    void setBaseAmplitudes (const float* amplitudes, int numEntries) noexcept;
    void setPhaseOffsets (const float* offsetsRadians, int numEntries) noexcept;
    void regenerateRandomPhases() noexcept;

    void render (float* outL, float* outR, int numSamples, const float* phaseL, const float* phaseR) const noexcept;

    int getCount() const noexcept { return count; }
    float getAmplitude (int harmonic) const noexcept;
    float getNormalisationGain() const noexcept { return normGain; }

private:
    void recomputeAmplitudes() noexcept;
    void recomputeOffsetRotations() noexcept;
    void sumChunk (const float* phases, int numSamples, double* sums) const noexcept;

    double sampleRate = rates::kDefaultHz<double>;
    int count = 8;
    float gain = 1.0f;
    float oddEven = 0.0f;
    float slopeDbPerOctave = -6.0f;
    bool normalise = true;
    bool randomPhases = false;
    float randomAmount = 0.0f;
    std::uint32_t seed = 0xC0FFEEu;
    bool prepared = false;
    std::array<float, kTableSize> baseAmplitude {};
    std::array<float, kTableSize> phaseOffset {};
    std::array<float, kTableSize> amplitude {};
    std::array<float, kTableSize> randomPhase {};
    float normGain = 1.0f;
    std::uint32_t rngState = 0;

    // cos and sin of each harmonic's total phase offset, so rendering can rotate instead of calling sin per harmonic
    std::array<double, kTableSize> offsetCos {};
    std::array<double, kTableSize> offsetSin {};
    bool hasOffsets = false;
};

} // namespace pellingworth::quorvelle
