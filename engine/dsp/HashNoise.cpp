/*
 * Wraps the noise core with the lane's ranges: it checks the rate, brings density, tilt and gain
 * into range, swaps a zero seed for the default, and maps tilt 0..1 onto the core's -1..1.
 */
#include "engine/dsp/HashNoise.h"

#include "engine/dsp/CharacterTables.h"
#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kMaxGain = 2.0f;
}

float HashNoise::densityFor (std::uint8_t character, float laneDensity) noexcept
{
    constexpr float kNeutralDensity = 0.5f;
    // The test is exact, so 0.5001 is used as given.
    return laneDensity == kNeutralDensity ? hashCharacter (character).density : laneDensity;
}

void HashNoise::prepare (float rate) noexcept
{
    if (! std::isfinite (rate) || rate <= 0.0f)
        rate = rates::kDefaultHz<float>;

    // An invalid rate becomes the default first, then any rate is raised to at least the minimum
    // block rate.
    sampleRate = std::max (rate, rates::kMinBlockHz<float>);
    core.prepare (sampleRate);
    prepared = true;
}

void HashNoise::configure (const Settings& s) noexcept
{
    density = sanitised (s.density, 0.5f, 0.0f, 1.0f);
    tilt = sanitised (s.tilt, 0.5f, 0.0f, 1.0f);
    gain = sanitised (s.gain, 1.0f, 0.0f, kMaxGain);
    seed = s.seed != 0 ? s.seed : kDefaultSeed;
    // Tilt 0.5 becomes 0 for the core, 0 becomes -1 and 1 becomes +1.
    core.configure (density, tilt * 2.0f - 1.0f, gain, seed);
}

void HashNoise::reseed (std::uint32_t newSeed) noexcept
{
    seed = newSeed != 0 ? newSeed : kDefaultSeed;
    core.reseed (seed);
}

void HashNoise::render (float* out, int numSamples) noexcept
{
    if (out == nullptr)
        return;

    core.render (out, numSamples);
}

void HashNoise::reset() noexcept
{
    core.reset();
}

} // namespace pellingworth::quorvelle
