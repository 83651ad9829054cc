/*
 * Declares a seeded noise source whose call order is prepare, then configure or reseed, then
 * render per block; reset replays the stream from the stored seed.
 */
#pragma once

#include "engine/dsp/SampleRates.h"


#include <cstdint>

namespace pellingworth::quorvelle
{

// Seeded xorshift noise band-passed between 80 Hz and 8 kHz, gated by a density threshold, with a 1 kHz tilt.
class HashNoiseCore
{
public:
    void prepare (float rate) noexcept;
    void configure (float newDensity, float newTilt, float newGain, std::uint32_t newSeed) noexcept;
    void reseed (std::uint32_t newSeed) noexcept;
    void render (float* out, int numSamples) noexcept;
    void reset() noexcept;

private:
    void clearFilters() noexcept;

    static constexpr std::uint32_t kInitialSeed = 0xDEADBEEFu;

    float density = 0.5f;
    float tilt = 0.0f;
    float gain = 1.0f;
    std::uint32_t seed = kInitialSeed;
    float sampleRate = rates::kDefaultHz<float>;
    bool prepared = false;
    std::uint32_t noiseState = kInitialSeed;
    float highPassState = 0.0f;
    float bandState = 0.0f;
    float tiltState = 0.0f;
    // The state reset returns the generator to; configure sets it on a seed change, reseed on
    // every call.
    std::uint32_t seedCopy = kInitialSeed;
    float c80 = 0.0f;
    float c8k = 0.0f;
    float c1k = 0.0f;
};

} // namespace pellingworth::quorvelle
