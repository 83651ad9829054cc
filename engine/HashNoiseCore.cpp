/*
 * Makes seeded, filtered noise one sample at a time. A 32-bit xorshift state is mapped to -1..1,
 * high-passed at 80 Hz by subtracting a one-pole low-pass, low-passed at 8 kHz, gated by density,
 * tilted around 1 kHz and scaled by gain. prepare derives the three coefficients from the rate.
 * configure restarts the sequence only when the seed changes, and reset restarts it from the
 * stored seed with cleared filters.
 */
#include "HashNoiseCore.h"

#include "FloatSafety.h"

#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kDefaultRateHz = 48000.0f;
    constexpr float kMinRateHz = 1000.0f;
    constexpr double kTwoPi = 6.283185307179586;
    constexpr double kHighPassHz = 80.0;
    constexpr double kLowPassHz = 8000.0;
    constexpr double kTiltHz = 1000.0;
    constexpr std::uint32_t kZeroStateReplacement = 0xC0FFEEu; // xorshift would stay at 0 forever
    constexpr float kGateThresholdAtDensity0 = 0.2f;
    constexpr float kTiltFloor = 1.0e-20f;
    constexpr float kMaxGain = 2.0f;

    float onePoleCoefficient (double hz, float rate) noexcept
    {
        // Example: 80 Hz at 48 kHz gives 1 − e^−0.01047 ≈ 0.0104.
        return static_cast<float> (1.0 - std::exp (-kTwoPi * hz / static_cast<double> (rate)));
    }

    bool usableRate (float rate) noexcept
    {
        return std::isfinite (rate) && rate >= kMinRateHz;
    }
}

void HashNoiseCore::prepare (float rate) noexcept
{
    sampleRate = usableRate (rate) ? rate : kDefaultRateHz;
    c80 = onePoleCoefficient (kHighPassHz, sampleRate);
    c8k = onePoleCoefficient (kLowPassHz, sampleRate);
    c1k = onePoleCoefficient (kTiltHz, sampleRate);
    prepared = true;
}

void HashNoiseCore::configure (float newDensity, float newTilt, float newGain, std::uint32_t newSeed) noexcept
{
    density = sanitised (newDensity, 0.5f, 0.0f, 1.0f);
    tilt = sanitised (newTilt, 0.0f, -1.0f, 1.0f);
    gain = sanitised (newGain, 1.0f, 0.0f, kMaxGain);

    if (newSeed != seed)
    {
        seed = newSeed;
        // Only a new seed restarts the sequence, so calling configure every block with the same
        // seed keeps the noise running; the filters keep their state.
        noiseState = seedCopy = (newSeed != 0 ? newSeed : kZeroStateReplacement);
    }
}

void HashNoiseCore::reseed (std::uint32_t newSeed) noexcept
{
    seed = seedCopy = noiseState = newSeed;
    clearFilters();
}

void HashNoiseCore::clearFilters() noexcept
{
    highPassState = 0.0f;
    bandState = 0.0f;
    tiltState = 0.0f;
}

float HashNoiseCore::next() noexcept
{
    if (! prepared || ! usableRate (sampleRate))
        prepare (kDefaultRateHz);

    std::uint32_t s = noiseState != 0 ? noiseState : kZeroStateReplacement;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    noiseState = s;

    // Example: s = 2^31 gives 0; the full 32-bit range maps onto -1..1.
    const auto r = static_cast<float> (static_cast<double> (s) * 0x1p-31 - 1.0);

    highPassState += (r - highPassState) * c80;
    const float x = r - highPassState;

    bandState += (x - bandState) * c8k;
    float y = bandState;

    // Density 0 zeroes samples up to 0.2 in size, density 0.5 up to 0.1, and density 1 skips the
    // gate.
    if (density < 1.0f && std::abs (y) <= (1.0f - density) * kGateThresholdAtDensity0)
        y = 0.0f;

    tiltState += (y - tiltState) * c1k;

    if (std::abs (tiltState) < kTiltFloor)
        tiltState = 0.0f;

    // The output is y plus tilt times the part of y above the 1 kHz low-pass: tilt 1 gives 2y
    // minus the low-pass, tilt -1 leaves only the low-pass, and tilt 0 leaves y.
    const float out = ((y - tiltState) * tilt + y) * gain;
    return std::isfinite (out) ? out : 0.0f;
}

void HashNoiseCore::reset() noexcept
{
    noiseState = seedCopy;
    clearFilters();
}

} // namespace pellingworth::quorvelle
