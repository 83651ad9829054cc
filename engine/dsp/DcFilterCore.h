/*
 * Holds the coefficient and each channel's previous input and output for a two-channel first-order
 * high-pass; process, processPair and the block path all update through step.
 */
#pragma once

#include "engine/dsp/SampleRates.h"


#include <array>
#include <cmath>
#include <cstddef>

namespace pellingworth::quorvelle
{

// First-order high-pass y = R y1 + (x - x1) on two channels.
class DcFilterCore
{
public:
    static constexpr int kNumChannels = 2;

    void setSampleRate (float rate) noexcept;
    void setCutoffHz (float hz) noexcept;
    // channel must be 0 or 1, because it indexes the state arrays unchecked.
    float process (int channel, float x) noexcept
    {
        return step (x, coefficient, previousInput[static_cast<std::size_t> (channel)],
                     previousOutput[static_cast<std::size_t> (channel)]);
    }

    /** process (0, left[i]) and process (1, right[i]) for each sample of a block, with the states in locals. */
    void processPair (float* left, float* right, int numSamples) noexcept;

    void clear() noexcept;

    float getCoefficient() const noexcept { return coefficient; }

private:
    void recompute() noexcept;

    static float step (float x, float feedback, float& x1, float& y1) noexcept
    {
        // A non-finite input is treated as silence, so it never enters the state.
        if (! std::isfinite (x))
            x = 0.0f;

        float y = feedback * y1 + (x - x1);

        // If the output is not finite, both stored states restart from zero.
        if (! std::isfinite (y))
            x = y = 0.0f;

        // Tiny outputs are flushed to zero, so the decaying feedback does not linger at denormal
        // levels.
        if (std::abs (y) < kOutputFloor)
            y = 0.0f;

        x1 = x;
        y1 = y;
        return y;
    }

    static constexpr float kOutputFloor = 1.0e-20f;

    float sampleRate = rates::kDefaultHz<float>;
    float cutoffHz = 5.0f;
    // Used until setSampleRate or setCutoffHz recomputes it.
    float coefficient = 0.9993455f;
    bool ready = false;
    std::array<float, kNumChannels> previousInput {};
    std::array<float, kNumChannels> previousOutput {};
};

} // namespace pellingworth::quorvelle
