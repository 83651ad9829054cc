#pragma once

#include "engine/dsp/OnePoleLowpass.h"
#include "engine/dsp/RipplePulseOscillator.h"

#include <cstdint>

namespace pellingworth::quorvelle
{

// Full-wave rectifier ripple at 100 or 120 Hz, softened by a one-pole low-pass. Unipolar: its mean is positive.
class RippleGenerator
{
public:
    struct Settings
    {
        std::uint8_t sixtyHz = 0;
        float sharpness = 0.5f;
        float scale = 1.0f;
        float offset = 0.0f;
        float cutoffHz = 250.0f;
    };

    // The engine's settings for a character and region.
    static Settings settingsFor (std::uint8_t character, std::uint8_t region) noexcept;

    void prepare (float rate) noexcept;
    void configure (const Settings& settings) noexcept;
    void render (float* out, int numSamples) noexcept;
    void reset() noexcept;

private:
    void applyToBlocks() noexcept;

    RipplePulseOscillator oscillator;
    OnePoleLowpass lowpass;
    std::uint8_t sixtyHz = 0;
    float sharpness = 0.5f;
    float scale = 1.0f;
    float offset = 0.0f;
    float cutoffHz = 250.0f;
    bool prepared = false;
};

} // namespace pellingworth::quorvelle
