/*
 * Wraps a two-channel DcFilterCore with enable handling and rate sanitising. process and reset do
 * nothing until prepare has run. prepare fixes the rate and the 5 Hz corner and clears the states.
 * configure only records settings and marks a pending clear when the blocker is switched back on,
 * and process applies that clear before filtering.
 */
#include "engine/dsp/DcBlocker.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kCutoffHz = 5.0f;
    constexpr float kMinConfiguredCutoffHz = 2.0f;
    constexpr float kMaxConfiguredCutoffHz = 40.0f;
}

void DcBlocker::prepare (float rate) noexcept
{
    if (! std::isfinite (rate) || rate <= 0.0f)
        rate = rates::kDefaultHz<float>;

    sampleRate = clampValue (rate, rates::kMinEngineHz<float>, rates::kMaxEngineHz<float>);
    core.setSampleRate (sampleRate);
    core.setCutoffHz (kCutoffHz);
    lastEnabled = enabled;
    prepared = true;
    clearPending = false;
    core.clear();
}

void DcBlocker::configure (const Settings& s) noexcept
{
    // Re-enabling starts from clean states rather than from whatever was left when it was switched off.
    if (s.enabled && ! lastEnabled)
        clearPending = true;
    else if (! s.enabled)
        clearPending = false;

    enabled = s.enabled;
    lastEnabled = s.enabled;
    cutoffHz = sanitised (s.cutoffHz, kCutoffHz, kMinConfiguredCutoffHz, kMaxConfiguredCutoffHz);
}

void DcBlocker::process (float* left, float* right, int numSamples) noexcept
{
    // Aliased channel pointers are refused, since the pair loop would filter each sample twice.
    if (! prepared || numSamples <= 0 || left == nullptr || right == nullptr || left == right)
        return;

    // The pending clear runs even while disabled, so a re-enable followed by a disable still
    // leaves clean states.
    if (clearPending)
    {
        core.clear();
        clearPending = false;
    }

    if (! enabled)
        return;

    core.processPair (left, right, numSamples);
}

void DcBlocker::reset() noexcept
{
    if (! prepared)
        return;

    core.clear();
    clearPending = false;
}

} // namespace pellingworth::quorvelle
