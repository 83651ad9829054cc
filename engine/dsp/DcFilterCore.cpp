/*
 * Derives the feedback coefficient R = 1 - 2 pi fc / fs from a sanitised rate and cutoff, and runs
 * the shared per-sample step over stereo blocks.
 */
#include "engine/dsp/DcFilterCore.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kDefaultCutoffHz = 5.0f;
    constexpr float kMinCutoffHz = 1.0f;
    constexpr float kMaxCutoffHz = 50.0f;
    constexpr float kMaxCutoffShareOfRate = 0.225f;
    constexpr float kMinCoefficient = 0.9f;
    constexpr float kMaxCoefficient = 0.99999f; // below 1, and high enough for a 5 Hz corner at 384 kHz
    constexpr float kTwoPi = 6.2831855f;
}

void DcFilterCore::setSampleRate (float rate) noexcept
{
    if (! std::isfinite (rate))
        rate = rates::kDefaultHz<float>;

    // Call this before setCutoffHz: the cutoff cap there reads sampleRate.
    sampleRate = std::max (rate, rates::kMinBlockHz<float>);
    ready = true;
    recompute();
}

void DcFilterCore::setCutoffHz (float hz) noexcept
{
    // The corner is held to 1..50 Hz and to at most 0.225 of the rate; a non-finite request falls
    // back to 5 Hz.
    cutoffHz = std::isfinite (hz) ? std::min (clampValue (hz, kMinCutoffHz, kMaxCutoffHz), kMaxCutoffShareOfRate * sampleRate)
                                  : kDefaultCutoffHz;
    recompute();
}

void DcFilterCore::recompute() noexcept
{
    // For 5 Hz at 48 kHz: 1 - 6.2831855 * 5 / 48000 = 0.9993455, the header's initial value; at
    // 384 kHz it is about 0.99992, still under the upper clamp.
    coefficient = clampValue (1.0f - kTwoPi * cutoffHz / sampleRate, kMinCoefficient, kMaxCoefficient);
}

void DcFilterCore::processPair (float* left, float* right, int numSamples) noexcept
{
    // The states are copied to locals for the loop and written back once at the end.
    float leftInput = previousInput[0], leftOutput = previousOutput[0];
    float rightInput = previousInput[1], rightOutput = previousOutput[1];
    const float c = coefficient;

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = step (left[i], c, leftInput, leftOutput);
        right[i] = step (right[i], c, rightInput, rightOutput);
    }

    previousInput = { leftInput, rightInput };
    previousOutput = { leftOutput, rightOutput };
}

void DcFilterCore::clear() noexcept
{
    previousInput.fill (0.0f);
    previousOutput.fill (0.0f);
}

} // namespace pellingworth::quorvelle
