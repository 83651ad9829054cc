/*
 * Turns a drift value into a pair of channel gains, one pair per sample. The value is first
 * clamped to a position in -1..1, then PlacementPanCore converts it with a fixed linked, opposite
 * decibel law, so only depth, scale and the two smoothing times are open to the caller. Until
 * prepare has run, both gain methods return unity gains. configure only stores values before
 * prepare, and prepare pushes whatever was stored.
 */
#include "engine/dsp/PlacementPanner.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kMaxDepthDb = 3.0f;
    constexpr float kMaxScale = 2.0f;
    constexpr float kMaxSmoothingMs = 200.0f;
}

void PlacementPanner::prepare (float rate) noexcept
{
    if (! std::isfinite (rate) || rate <= 0.0f)
        rate = rates::kDefaultHz<float>;

    // Rates that are finite and positive but below kMinBlockHz are raised to it, not replaced: 500
    // Hz becomes 1000 Hz.
    sampleRate = std::max (rate, rates::kMinBlockHz<float>);
    core.prepare (sampleRate);
    // The core is prepared first, so the settings reach it with the new rate already set.
    pushSettings();
    prepared = true;
}

void PlacementPanner::configure (const Settings& s) noexcept
{
    enabled = s.enabled;
    depthDb = sanitised (s.depthDb, 0.5f, 0.0f, kMaxDepthDb);
    scale = sanitised (s.scale, 1.0f, 0.0f, kMaxScale);
    positionSmoothingMs = sanitised (s.positionSmoothingMs, 0.0f, 0.0f, kMaxSmoothingMs);
    gainSmoothingMs = sanitised (s.gainSmoothingMs, 5.0f, 0.0f, kMaxSmoothingMs);

    if (prepared)
        pushSettings();
}

void PlacementPanner::pushSettings() noexcept
{
    PlacementPanCore::Settings s;
    s.enabled = enabled;
    // Every field except enabled, depth and the two smoothing times is fixed. This matches the
    // core's mirrored decibel case whenever both smoothing times are zero.
    s.law = PlacementPanCore::decibelLaw;
    s.levelDb = 0.0f;
    s.depthDb = depthDb;
    s.opposite = true;
    s.width = 0.0f;
    s.separation = 1.0f;
    s.inputScale = 1.0f;
    s.positionSmoothingMs = positionSmoothingMs;
    s.gainSmoothingMs = gainSmoothingMs;
    s.linkedInputs = true;
    core.configure (s);
}

std::pair<float, float> PlacementPanner::gainsFor (float x) noexcept
{
    if (! prepared)
        return { 1.0f, 1.0f };

    const float p = position (x);
    const auto [left, right] = core.process (p, p);
    // A non-finite gain from the core falls back to unity, so a bad value cannot reach the audio.
    return { finiteOr (left, 1.0f), finiteOr (right, 1.0f) };
}

void PlacementPanner::gainsForBlock (const float* x, float* left, float* right, int numSamples) noexcept
{
    if (! prepared)
    {
        std::fill_n (left, numSamples, 1.0f);
        std::fill_n (right, numSamples, 1.0f);
        return;
    }

    // The positions are written into left, and the core then reads them and overwrites them with
    // gains in place.
    for (int i = 0; i < numSamples; ++i)
        left[i] = position (x[i]);

    core.processLinkedBlock (left, left, right, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = finiteOr (left[i], 1.0f);
        right[i] = finiteOr (right[i], 1.0f);
    }
}

// The drift value as a position: NaN and subnormals count as the centre, infinities as the ends.
float PlacementPanner::position (float x) const noexcept
{
    // Scale is applied before the clamp. With x = 0.6 and scale 2, the product is 1.2, which gives
    // position 1.
    return clampedNumber (nonFiniteAsUnit (keptOrZero (x, ! isSubnormal (x))) * scale, -1.0f, 1.0f);
}

void PlacementPanner::reset() noexcept
{
    // Only the core's running state is cleared; the stored settings and the prepared flag stay.
    core.reset();
}

} // namespace pellingworth::quorvelle
