/*
 * Turns two control inputs into a pair of smoothed drift values in two stages. Each input is
 * scaled by inputGain and smoothed by its first filter, and the right path can mix in the left by
 * blend. The result is scaled by the depth of the current mode and smoothed again. While linked,
 * only the left filters run and the right output copies the left.
 */
#include "PitchDriftCore.h"

#include "FloatSafety.h"

#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr double kDefaultRateHz = 48000.0;
    constexpr double kMinRateHz = 1000.0;
    constexpr float kPi = 3.14159265f;
    constexpr float kMaxDepthMode1 = 2.0f;
    constexpr float kMaxInputGain = 2.0f;
    constexpr float kMaxSmoothingMs = 200.0f;

    float finiteOrZero (float x) noexcept
    {
        return std::isfinite (x) ? x : 0.0f;
    }
}

void PitchDriftCore::prepare (double rate) noexcept
{
    sampleRate = (std::isfinite (rate) && rate >= kMinRateHz) ? rate : kDefaultRateHz;

    for (auto* filter : { &firstLeft, &firstRight, &secondLeft, &secondRight })
        filter->setSampleRate (sampleRate);

    applyFilterTimes();
    prepared = true;
}

void PitchDriftCore::applyFilterTimes() noexcept
{
    firstLeft.setTimeMs (smoothing1Ms);
    firstRight.setTimeMs (smoothing1Ms);
    secondLeft.setTimeMs (smoothing2Ms);
    secondRight.setTimeMs (smoothing2Ms);
}

void PitchDriftCore::configure (const Settings& s) noexcept
{
    // True only on the call where linking switches on; the right filters then take the left
    // filters' state.
    const bool linking = s.linked && ! linked;

    enabled = s.enabled;
    // Only modes 0 and 1 exist; any other value selects 0.
    mode = s.mode < 2 ? s.mode : 0;
    depthMode0 = sanitised (s.depthMode0, 0.0f, 0.0f, kPi);
    depthMode1 = sanitised (s.depthMode1, 0.0f, 0.0f, kMaxDepthMode1);
    blend = sanitised (s.blend, 0.0f, 0.0f, 1.0f);
    inputGain = sanitised (s.inputGain, 0.0f, 0.0f, kMaxInputGain);

    const float newSmoothing1 = sanitised (s.smoothing1Ms, 0.0f, 0.0f, kMaxSmoothingMs);
    const float newSmoothing2 = sanitised (s.smoothing2Ms, 0.0f, 0.0f, kMaxSmoothingMs);
    const bool timesChanged = newSmoothing1 != smoothing1Ms || newSmoothing2 != smoothing2Ms;
    smoothing1Ms = newSmoothing1;
    smoothing2Ms = newSmoothing2;
    linked = s.linked;

    // Times are pushed to the filters only when one of them changed, not on every configure call.
    if (timesChanged)
        applyFilterTimes();

    if (linking)
    {
        firstRight.setState (firstLeft.getState());
        secondRight.setState (secondLeft.getState());
    }
}

std::pair<float, float> PitchDriftCore::process (float a, float b) noexcept
{
    // Disabled inputs become zero, but the filters still run on them.
    if (! enabled)
        a = b = 0.0f;

    const float l = firstLeft.process (finiteOrZero (inputGain * a));
    const float m = linked ? l : firstRight.process (finiteOrZero (inputGain * b));
    // Example: blend 0.25 feeds the right second stage 0.75 l + 0.25 m; the left second stage
    // always gets l.
    const float o = linked ? l : (1.0f - blend) * l + blend * m;
    const float depth = mode == 1 ? depthMode1 : depthMode0;

    // Non-finite and subnormal results become 0, so neither reaches the caller.
    const auto clean = [] (float x) noexcept { return (std::isfinite (x) && ! isSubnormal (x)) ? x : 0.0f; };

    const float left = clean (secondLeft.process (depth * l));
    const float right = linked ? left : clean (secondRight.process (depth * o));
    return { left, right };
}

void PitchDriftCore::reset() noexcept
{
    for (auto* filter : { &firstLeft, &firstRight, &secondLeft, &secondRight })
        filter->clear();
}

} // namespace pellingworth::quorvelle
