/*
 * Derives the smoother's step coefficients a and b from its time and sample rate. Any change to
 * either one clears the remembered resting value, because next() could otherwise skip steps that
 * the new coefficients would take.
 */
#include "engine/dsp/ParamSmoother.h"

#include "engine/dsp/FloatSafety.h"

#include <cmath>
#include <limits>

namespace pellingworth::quorvelle
{

ParamSmoother::ParamSmoother() noexcept
{
    recompute();
}

void ParamSmoother::setSampleRate (double rate) noexcept
{
    sampleRate = (std::isfinite (rate) && rate >= 1.0) ? rate : 1.0;
    recompute();
}

void ParamSmoother::setTimeMs (float ms) noexcept
{
    // The time is kept within 0..2000 ms; a time of 0 ms leaves a at 0, so next() jumps straight
    // to the target.
    timeMs = sanitised (ms, kDefaultTimeMs, 0.0f, kMaxTimeMs);
    recompute();
}

void ParamSmoother::recompute() noexcept
{
    restingValue = std::numeric_limits<float>::quiet_NaN(); // new coefficients: no fixed point known yet
    a = 0.0f;

    if (timeMs > 0.0f)
    {
        const float samples = timeMs / 1000.0f * static_cast<float> (sampleRate);
        a = clampValue (std::exp (-1.0f / samples), 0.0f, kLargestBelowOne);
    }

    b = 1.0f - a;
}

} // namespace pellingworth::quorvelle
