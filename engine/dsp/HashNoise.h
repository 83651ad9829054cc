#pragma once

#include "engine/dsp/HashNoiseCore.h"
#include "engine/dsp/SampleRates.h"

#include <cstdint>

namespace pellingworth::quorvelle
{

// The noise half of the hash: a repeatable seeded noise whose high content is set by a tilt of 0..1.
class HashNoise
{
public:
    static constexpr std::uint32_t kDefaultSeed = 0x5EED0002u;

    struct Settings
    {
        float density = 0.5f;
        float tilt = 0.5f;
        float gain = 1.0f;
        std::uint32_t seed = kDefaultSeed;
    };

    // The lane's density, or the character's own density while the lane leaves it at exactly 0.5.
    static float densityFor (std::uint8_t character, float laneDensity) noexcept;

    void prepare (float rate) noexcept;
    void configure (const Settings& settings) noexcept;
    void reseed (std::uint32_t newSeed) noexcept;
    void render (float* out, int numSamples) noexcept;
    void reset() noexcept;

private:
    HashNoiseCore core;
    float density = 0.5f;
    float tilt = 0.5f;
    float gain = 1.0f;
    std::uint32_t seed = kDefaultSeed;
    float sampleRate = rates::kDefaultHz<float>;
    bool prepared = false;
};

} // namespace pellingworth::quorvelle
