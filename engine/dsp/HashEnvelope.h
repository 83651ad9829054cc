#pragma once

#include <cstdint>

namespace pellingworth::quorvelle
{

// Gate for the hash: bursts at the peaks of the mains waveform (phase 0.25 and 0.75), never below the floor.
class HashEnvelope
{
public:
    struct Settings
    {
        float floor = 0.25f;
        float sharpness = 0.55f;
    };

    // The engine's settings for a character.
    static Settings settingsFor (std::uint8_t character) noexcept;

    void prepare (float rate) noexcept;
    void configure (const Settings& settings) noexcept;
    void render (float* out, int numSamples, const float* phase) const noexcept;
    void reset() noexcept;

private:
    float floor = 0.25f;
    float sharpness = 0.55f;
    bool prepared = false;
};

} // namespace pellingworth::quorvelle
