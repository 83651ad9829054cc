/*
 * Wraps PitchDriftCore with fixed core settings: mode 1, a core gain of 1 and unlinked channels,
 * with the stage's depth (or 0 when disabled) passed as the core's depth. Inputs are scaled by the
 * stage's own gain and clamped to -1..1, and outputs are clamped to plus or minus the depth, so
 * the deviation never exceeds depth Hz. Settings given before prepare() are stored and pushed to
 * the core when prepare() runs.
 */
#include "engine/dsp/PitchDriftStage.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kMaxDepthHz = 2.0f;
    constexpr float kMaxInputGain = 2.0f;
    constexpr float kMaxSmoothingMs = 200.0f;

    // NaN counts as no drift, an infinite value as full drift in its direction.
    float boundedInput (float x) noexcept
    {
        return nonFiniteAsUnit (x);
    }
}

void PitchDriftStage::prepare (float rate) noexcept
{
    if (! std::isfinite (rate) || rate <= 0.0f)
        rate = rates::kDefaultHz<float>;

    // Rates are raised to at least the minimum block rate, so the core's fallback for low rates is
    // never reached from here.
    sampleRate = std::max (rate, rates::kMinBlockHz<float>);
    core.prepare (sampleRate);
    // Settings reach the core before prepared is set, and the core is reset afterwards, so it
    // starts from zero state.
    pushSettings();
    prepared = true;
    core.reset();
}

void PitchDriftStage::configure (const Settings& s) noexcept
{
    enabled = s.enabled;
    depth = sanitised (s.depth, 0.25f, 0.0f, kMaxDepthHz);
    blend = sanitised (s.blend, 1.0f, 0.0f, 1.0f);
    inputGain = sanitised (s.inputGain, 1.0f, 0.0f, kMaxInputGain);
    smoothing1Ms = sanitised (s.smoothing1Ms, 0.0f, 0.0f, kMaxSmoothingMs);
    smoothing2Ms = sanitised (s.smoothing2Ms, 5.0f, 0.0f, kMaxSmoothingMs);

    if (prepared)
        pushSettings();
}

void PitchDriftStage::pushSettings() noexcept
{
    PitchDriftCore::Settings s;
    // The core's enable and gain stay fixed: the stage applies its gain in scaled(), and disabling
    // works through a zero depth, so the filters keep running.
    s.enabled = true;
    s.mode = 1;
    s.depthMode0 = 0.0f;
    s.depthMode1 = enabled ? depth : 0.0f;
    s.blend = blend;
    s.inputGain = 1.0f;
    s.smoothing1Ms = smoothing1Ms;
    s.smoothing2Ms = smoothing2Ms;
    s.linked = false;
    core.configure (s);
}

float PitchDriftStage::scaled (float x) const noexcept
{
    // For example, an input of 0.8 with a gain of 2 gives 1.6, which is clamped to 1.
    return clampedNumber (boundedInput (x) * inputGain, -1.0f, 1.0f);
}

float PitchDriftStage::bounded (float x) const noexcept
{
    // For example, with a depth of 0.25, a core output of 0.3 gives 0.25, and NaN gives 0.
    return clampValue (finiteOr (x, 0.0f), -depth, depth);
}

std::pair<float, float> PitchDriftStage::process (float a, float b) noexcept
{
    if (! prepared)
        return { 0.0f, 0.0f };

    const auto [left, right] = core.process (scaled (a), scaled (b));
    return { bounded (left), bounded (right) };
}

void PitchDriftStage::processBlock (const float* a, const float* b, float* left, float* right, int numSamples) noexcept
{
    if (! prepared)
    {
        // Before prepare(), the outputs are zeros and the core is not touched.
        std::fill_n (left, numSamples, 0.0f);
        std::fill_n (right, numSamples, 0.0f);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float scaledA = scaled (a[i]);
        right[i] = scaled (b[i]); // b may be left
        left[i] = scaledA;
    }

    // The core runs in place on the scaled values, which its block path allows.
    core.processBlock (left, right, left, right, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = bounded (left[i]);
        right[i] = bounded (right[i]);
    }
}

void PitchDriftStage::reset() noexcept
{
    core.reset();
}

} // namespace pellingworth::quorvelle
