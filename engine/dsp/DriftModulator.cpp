/*
 * Wraps a DriftGenerator as a float signal in -1..1. configure and the setters sanitise and store
 * depth, rate, shape, walk share and seed. pushSettings turns them into generator settings, but
 * only after prepare has set a sample rate. next and render take raw generator values and pass
 * each through shaped, which applies the chosen curve and clamps. Until prepare runs, outputs are
 * 0 and settings are only stored.
 */
#include "engine/dsp/DriftModulator.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kDefaultDepth = 0.15f;
    constexpr float kDefaultDriftRateHz = 0.12f;
    constexpr float kMinDriftRateHz = 0.02f;
    constexpr float kMaxDriftRateHz = 1.0f;
    constexpr float kDefaultWalkShare = 0.3f;
    constexpr float kWalkStepPerDepth = 0.5f;
    constexpr float kWalkDamping = 0.9f;
    constexpr double kTwoOverPi = 0.63661975;
    constexpr double kCubicShapeAmount = 0.15;

    std::uint8_t validShape (std::uint8_t shape) noexcept
    {
        return shape <= 2 ? shape : 0;
    }
}

void DriftModulator::prepare (float rate) noexcept
{
    if (! std::isfinite (rate) || rate <= 0.0f)
        rate = rates::kDefaultHz<float>;

    sampleRate = std::max (rate, rates::kMinBlockHz<float>);
    generator.setSampleRate (sampleRate);
    prepared = true;

    // The generator starts on its own initial seed. So the first prepare restarts it at 0 on the
    // modulator's seed unless the two already match.
    if (generator.getSeed() != seed)
        restartWithSeed();

    pushSettings();
}

void DriftModulator::restartWithSeed() noexcept
{
    generator.reset (0.0);
    generator.reseed (seed);
    lastValue = 0.0f;
}

void DriftModulator::pushSettings() noexcept
{
    if (! prepared)
        return;

    // An inactive modulator pushes depth 0, which zeroes the sine depth, walk limit and walk step,
    // so the signal heads to 0 through the generator's continuity term rather than by a jump.
    const float d = active ? depth : 0.0f;

    DriftGenerator::Settings s;
    s.offset = 0.0;
    s.sineDepth = d;
    s.walkLimit = walkShare * d;
    s.sineRateHz = rateHz;
    s.walkEnabled = walkShare > 0.0f;
    // The walk step grows with depth and falls with rate: depth 0.15 at 48000 Hz gives 0.15 × 0.5
    // / 48000 ≈ 1.56e-6 per sample. The default walk limit is 0.3 × 0.15 = 0.045.
    s.walkStep = d * kWalkStepPerDepth / sampleRate;
    s.damping = kWalkDamping;
    generator.configure (s);
}

void DriftModulator::configure (const Settings& s) noexcept
{
    active = s.active;
    depth = sanitised (s.depth, kDefaultDepth, 0.0f, 1.0f);
    rateHz = sanitised (s.rateHz, kDefaultDriftRateHz, kMinDriftRateHz, kMaxDriftRateHz);
    shape = validShape (s.shape);
    walkShare = sanitised (s.walkShare, kDefaultWalkShare, 0.0f, 1.0f);

    // Before prepare the seed is only stored; prepare's seed comparison then restarts the
    // generator on it.
    const bool seedChanged = s.seed != seed;
    seed = s.seed;

    // A new seed only restarts the walk; the generator carries the difference so the output does not jump.
    if (prepared && seedChanged)
        generator.reseed (seed);

    pushSettings();
}

void DriftModulator::setActive (bool shouldBeActive) noexcept
{
    active = shouldBeActive;
    pushSettings();
}

void DriftModulator::setRateHz (float hz) noexcept
{
    const float newRate = sanitised (hz, kDefaultDriftRateHz, kMinDriftRateHz, kMaxDriftRateHz);

    // Called every sample by the engine; an unchanged rate would push identical settings.
    if (newRate == rateHz)
        return;

    rateHz = newRate;
    pushSettings();
}

void DriftModulator::setShape (std::uint8_t newShape) noexcept
{
    // Shaping happens here, after the generator, so a new shape needs no settings push and applies
    // from the next sample.
    shape = validShape (newShape);
}

float DriftModulator::next() noexcept
{
    if (! prepared)
        return 0.0f;

    lastValue = shaped (generator.next());
    return lastValue;
}

float DriftModulator::shaped (double v) const noexcept
{
    // Arcsine maps 0.5 to asin (0.5) × 2/π = 1/3 and keeps ±1 at ±1, after clamping the input to
    // asin's domain. Cubic maps 1 to 1 − 0.15 = 0.85.
    if (shape == 1)
        v = std::asin (clampValue (v, -1.0, 1.0)) * kTwoOverPi;
    else if (shape == 2)
        v = clampValue (v - kCubicShapeAmount * v * v * v, -1.0, 1.0);

    return static_cast<float> (clampValue (v, -1.0, 1.0));
}

void DriftModulator::render (float* out, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    if (! prepared)
    {
        std::fill_n (out, numSamples, 0.0f);
        return;
    }

    // The generator fills a short stretch at a time, then the stretch is shaped.
    constexpr int kStretch = 64;
    double raw[kStretch];

    for (int start = 0; start < numSamples; start += kStretch)
    {
        // Each generator call fills at most kStretch values, the size of raw; a 150-sample block
        // runs as 64, 64 and 22.
        const int n = std::min (kStretch, numSamples - start);
        generator.render (raw, n);

        for (int i = 0; i < n; ++i)
            out[start + i] = shaped (raw[i]);
    }

    lastValue = out[numSamples - 1];
}

void DriftModulator::reset (float value) noexcept
{
    if (! prepared)
        return;

    generator.reset (value);
    pushSettings();
    // lastValue takes the reset value unshaped, or 0 if it is not finite.
    lastValue = std::isfinite (value) ? value : 0.0f;
}

} // namespace pellingworth::quorvelle
