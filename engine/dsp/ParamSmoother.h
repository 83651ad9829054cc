#pragma once

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <cmath>
#include <limits>

namespace pellingworth::quorvelle
{

// One-pole glide of a parameter value towards its target; lands exactly on the target.
class ParamSmoother
{
public:
    ParamSmoother() noexcept;

    void setSampleRate (double rate) noexcept;
    void setTimeMs (float ms) noexcept;
    void setTarget (float v) noexcept { target = v; }
    void snap() noexcept { current = target; }
    void setCurrentAndTarget (float v) noexcept { current = target = v; }

    float next() noexcept
    {
        // A value already found to be a fixed point of the step stays put: skip the arithmetic.
        if (current == restingValue && target == restingValue)
            return current;

        if (a == 0.0f)
        {
            current = target;
            return target;
        }

        const float y = target * b + current * a;

        // A glide that reaches the subnormal range or stalls on float resolution lands on the target.
        if (y != current && ! isSubnormal (y))
        {
            current = y;
            return y;
        }

        current = y != target ? target : y;

        // Zero is left out: +0 and -0 compare equal but need not step alike.
        if (y == target && target != 0.0f)
            restingValue = target;

        return current;
    }

    void advance (int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            next();
    }


    float value() const noexcept { return current; }
    float getTarget() const noexcept { return target; }
    float getTimeMs() const noexcept { return timeMs; }
    /** True when next() would keep returning value() unchanged until the target is set again, so a block
        may use that one value instead of stepping. */
    bool isResting() const noexcept
    {
        return current == target && (a == 0.0f || target * b + current * a == current);
    }

    bool isSettled() const noexcept { return current == target || std::abs (current - target) < kSettledTolerance; }

private:
    void recompute() noexcept;
    static constexpr float kDefaultTimeMs = 20.0f;
    static constexpr float kMaxTimeMs = 2000.0f;
    static constexpr float kSettledTolerance = 1.0e-6f;

    double sampleRate = rates::kDefaultHz<double>;
    float timeMs = kDefaultTimeMs;
    float a = 0.0f;
    float b = 1.0f;
    float current = 0.0f;
    float target = 0.0f;
    float restingValue = std::numeric_limits<float>::quiet_NaN(); // last target the step left unchanged
};

} // namespace pellingworth::quorvelle
