#include "engine/dsp/RipplePulseOscillator.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/PulseMath.h"
#include "engine/dsp/SampleRates.h"
#include "engine/dsp/WideVectors.h"

#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kRippleAt50HzMains = 100.0f;
    constexpr float kRippleAt60HzMains = 120.0f;
    constexpr float kMinRippleHz = 80.0f;
    constexpr float kMaxRippleHz = 140.0f;
    constexpr float kMaxDetuneHz = 20.0f;
    constexpr float kPowerPerSharpness = 7.0f;
    constexpr float kPulseFloor = 1.0e-20f;
    constexpr float kMinPower = 1.000001f;
    constexpr float kHalfTurnsPerRadian = 0.318309886f;

    bool usableRate (float rate) noexcept
    {
        return std::isfinite (rate) && rate >= rates::kMinBlockHz<float>;
    }

    // Replaces each angle by its pulse value. absSineOfHalfTurns stays within 0..1 for every float, so the
    // pulse needs no clamp.
    [[gnu::always_inline]] inline void pulsesOfAngles (float* out, int numSamples, float shapePower, float gain,
                                                       float shift) noexcept
    {
        if (shapePower > kMinPower)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const float v = unitPower (absSineOfHalfTurns (out[i] * kHalfTurnsPerRadian), shapePower);
                out[i] = zeroBelow (v, kPulseFloor) * gain + shift;
            }
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
                out[i] = absSineOfHalfTurns (out[i] * kHalfTurnsPerRadian) * gain + shift;
        }
    }
}

RipplePulseOscillator::RipplePulseOscillator() noexcept
{
    recomputeIncrement();
}

void RipplePulseOscillator::setSampleRate (float rate) noexcept
{
    sampleRate = usableRate (rate) ? rate : rates::kDefaultHz<float>;
    recomputeIncrement();
}

void RipplePulseOscillator::render (float* out, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    if (! usableRate (sampleRate))
        setSampleRate (rates::kDefaultHz<float>);

    // The angles first; out holds them until the shape replaces them. A finite angle stays finite under a
    // finite step, so one check before the block serves every sample; the angle lives in a local so the
    // loop is one add and a rarely taken wrap per sample.
    if (! std::isfinite (angle))
        angle = 0.0f;

    const float step = std::isfinite (increment) ? increment : 0.0f;
    float a = angle;

    for (int i = 0; i < numSamples; ++i)
    {
        out[i] = a;
        a += step;

        if (a >= kTwoPi) [[unlikely]]
            a -= kTwoPi;
        else if (a < 0.0f) [[unlikely]]
            a += kTwoPi;
    }

    angle = a;

    wide::run<pulsesOfAngles> (out, numSamples, power, scale, offset);
}

void RipplePulseOscillator::configure (bool sixtyHzMains, float detune, float sharpnessAmount,
                                       float offsetAmount, float scaleAmount) noexcept
{
    sixtyHz = sixtyHzMains;
    detuneHz = sanitised (detune, 0.0f, -kMaxDetuneHz, kMaxDetuneHz);
    sharpness = sanitised (sharpnessAmount, 0.5f, 0.0f, 1.0f);
    offset = sanitised (offsetAmount, 0.0f, -1.0f, 1.0f);
    scale = sanitised (scaleAmount, 1.0f, 0.0f, 1.0f);
    power = 1.0f + kPowerPerSharpness * sharpness;
    frequency = clampValue ((sixtyHz ? kRippleAt60HzMains : kRippleAt50HzMains) + detuneHz, kMinRippleHz, kMaxRippleHz);
    recomputeIncrement();
}

void RipplePulseOscillator::recomputeIncrement() noexcept
{
    // The angle turns at half the ripple frequency, so |sin (angle)| repeats at the ripple frequency.
    if (usableRate (sampleRate))
        increment = frequency * 0.5f * kTwoPi / sampleRate;
}

} // namespace pellingworth::quorvelle
