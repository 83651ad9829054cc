/*
 * Generates seeded noise one sample at a time: xorshift values are high-passed at 80 Hz by
 * subtracting a one-pole low-pass, low-passed at 8 kHz, gated by density, then split at 1 kHz so
 * tilt can add or remove the upper part. Generator and filter states live in members between
 * blocks and in locals during one; reset returns to the last seed, so a run repeats.
 */
#include "engine/dsp/HashNoiseCore.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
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
        // Computes 1 - e^(-2πf/fs); 80 Hz at 48 kHz gives 1 - e^(-0.01047), about 0.0104.
        return static_cast<float> (1.0 - std::exp (-kTwoPi * hz / static_cast<double> (rate)));
    }

    bool usableRate (float rate) noexcept
    {
        return std::isfinite (rate) && rate >= rates::kMinBlockHz<float>;
    }

    // The generator and filter states, held in locals while a block renders.
    struct NoiseStates
    {
        std::uint32_t noise;
        float highPass;
        float band;
        float tilt;
    };

    float noiseStep (NoiseStates& st, float c80, float c8k, float c1k, float density, float tilt, float gain) noexcept
    {
        std::uint32_t s = st.noise != 0 ? st.noise : kZeroStateReplacement;
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        st.noise = s;

        // Maps the full 32-bit range onto -1..1: 0 gives -1 and 2^31 gives 0.
        const auto r = static_cast<float> (static_cast<double> (s) * 0x1p-31 - 1.0);

        st.highPass += (r - st.highPass) * c80;
        const float x = r - st.highPass;

        st.band += (x - st.band) * c8k;
        float y = st.band;

        // Density 0 zeroes any |y| up to 0.2, density 0.5 up to 0.1, and density 1 skips the gate.
        if (density < 1.0f && std::abs (y) <= (1.0f - density) * kGateThresholdAtDensity0)
            y = 0.0f;

        st.tilt += (y - st.tilt) * c1k;

        if (std::abs (st.tilt) < kTiltFloor)
            st.tilt = 0.0f;

        // y - st.tilt is the part above about 1 kHz: tilt +1 doubles it, 0 leaves y as is, and -1
        // removes it, leaving only the low-passed part.
        const float out = ((y - st.tilt) * tilt + y) * gain;
        return std::isfinite (out) ? out : 0.0f;
    }
}

void HashNoiseCore::prepare (float rate) noexcept
{
    sampleRate = usableRate (rate) ? rate : rates::kDefaultHz<float>;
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

    // The generator restarts only on a new seed, so repeated calls with the same seed keep the
    // stream running; the filters keep their state either way.
    if (newSeed != seed)
    {
        seed = newSeed;
        noiseState = seedCopy = (newSeed != 0 ? newSeed : kZeroStateReplacement);
    }
}

void HashNoiseCore::reseed (std::uint32_t newSeed) noexcept
{
    // Unlike configure, a zero seed is stored as is; noiseStep swaps it for the replacement on the
    // first step.
    seed = seedCopy = noiseState = newSeed;
    clearFilters();
}

void HashNoiseCore::clearFilters() noexcept
{
    highPassState = 0.0f;
    bandState = 0.0f;
    tiltState = 0.0f;
}

void HashNoiseCore::render (float* out, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    // An unprepared core prepares itself at the default rate, so the coefficients are always set
    // before the loop.
    if (! prepared || ! usableRate (sampleRate))
        prepare (rates::kDefaultHz<float>);

    // States are copied to locals for the loop and written back after it.
    NoiseStates st { noiseState, highPassState, bandState, tiltState };

    for (int i = 0; i < numSamples; ++i)
        out[i] = noiseStep (st, c80, c8k, c1k, density, tilt, gain);

    noiseState = st.noise;
    highPassState = st.highPass;
    bandState = st.band;
    tiltState = st.tilt;
}

void HashNoiseCore::reset() noexcept
{
    // The noise repeats from the last seed set by configure or reseed, with all filters cleared.
    noiseState = seedCopy;
    clearFilters();
}

} // namespace pellingworth::quorvelle
