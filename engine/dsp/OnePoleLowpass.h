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
        {
            if (isZeroOrSubnormal (x))
            {
                state = 0.0;
                return 0.0f;
            }

            state = x;
            return x;
        }

        const double previous = std::isfinite (state) ? state : 0.0;
        const double y = static_cast<double> (x) * oneMinusCoefficient + coefficient * previous;
        state = y;

        const auto out = static_cast<float> (y);

        if (isZeroOrSubnormal (out))
        {
            state = 0.0;
            return 0.0f;
        }

        return out;
    }

    void processBlock (float* samples, int numSamples) noexcept;

    /** True while a time of 0 ms makes process() hand back its input (subnormals as 0). */
    bool isTransparent() const noexcept { return coefficient <= 0.0; }

    void clear() noexcept { state = 0.0; }
    void setState (float value) noexcept { state = value; }
    float getState() const noexcept { return static_cast<float> (state); }

private:
    void recompute() noexcept;

    static constexpr float kMaxTimeMs = 2000.0f;

    double sampleRate = rates::kDefaultHz<double>;
    float timeMs = 0.0f;
    double coefficient = 0.0;
    double oneMinusCoefficient = 1.0;
    double state = 0.0;
    bool prepared = false;
};

} // namespace pellingworth::quorvelle
