#pragma once

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <cmath>

namespace pellingworth::quorvelle
{

// One-pole low-pass with double-precision state; a time of 0 ms makes it transparent.
class OnePoleLowpass
{
public:
    void setSampleRate (double rate) noexcept;
    void setTimeMs (float ms) noexcept;

    float process (float x) noexcept
    {
        if (coefficient <= 0.0)
            return passOn (x, state);

        return step (x, coefficient, oneMinusCoefficient, state);
    }

    void processBlock (float* samples, int numSamples) noexcept;

    /** True while a time of 0 ms makes process() hand back its input (subnormals as 0). */
    bool isTransparent() const noexcept { return coefficient <= 0.0; }

    void clear() noexcept { state = 0.0; }
    void setState (float value) noexcept { state = value; }
    float getState() const noexcept { return static_cast<float> (state); }

private:
    void recompute() noexcept;

    // A transparent filter's step: its input passes (subnormals as 0) and becomes its state.
    static float passOn (float x, double& y1) noexcept
    {
        if (isZeroOrSubnormal (x))
        {
            y1 = 0.0;
            return 0.0f;
        }

        y1 = x;
        return x;
    }

    static float step (float x, double c, double oneMinusC, double& y1) noexcept
    {
        const double previous = std::isfinite (y1) ? y1 : 0.0;
        const double y = static_cast<double> (x) * oneMinusC + c * previous;
        y1 = y;

        const auto out = static_cast<float> (y);

        if (isZeroOrSubnormal (out))
        {
            y1 = 0.0;
            return 0.0f;
        }

        return out;
    }

    static constexpr float kMaxTimeMs = 2000.0f;

    double sampleRate = rates::kDefaultHz<double>;
    float timeMs = 0.0f;
    double coefficient = 0.0;
    double oneMinusCoefficient = 1.0;
    double state = 0.0;
    bool prepared = false;
};

} // namespace pellingworth::quorvelle
