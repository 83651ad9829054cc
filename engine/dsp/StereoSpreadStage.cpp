/*
 * Widens a stereo pair by changing only the right channel. The right channel passes through a
 * delay of up to 3 ms, an opposite level mismatch between the two channels, and a first-order
 * allpass. Three 30 ms smoothers move toward the spread, mismatch and decorrelation targets. The
 * delay length is read from its smoother only at the start of each process call. prepare sizes the
 * line and snaps the smoothers to their targets, configure only moves the targets, and advance
 * steps the smoothers without any audio.
 */
#include "engine/dsp/StereoSpreadStage.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr double kLineSeconds = 0.003;
    constexpr float kDelayShare = 0.7f;       // the widest spread uses 0.7 of the line
    constexpr float kMismatchShare = 0.2f;    // full mismatch gives +-0.3 dB
    constexpr float kMismatchDb = 1.5f;
    constexpr float kAllpassShare = 0.7f;
    constexpr float kSmoothingMs = 30.0f;
    constexpr float kDefaultSpread = 0.2f;
    constexpr float kDefaultMismatch = 0.1f;
    constexpr float kDefaultDecorrelation = 0.15f;

    int maxDelayFor (float rate) noexcept
    {
        // At 48000 Hz this is floor(48000 * 0.003) = 144 samples.
        return static_cast<int> (std::floor (static_cast<double> (rate) * kLineSeconds));
    }
}

void StereoSpreadStage::prepareDelay (float newRate) noexcept
{
    if (! std::isfinite (newRate) || newRate < rates::kMinBlockHz<float>)
        newRate = rates::kDefaultHz<float>;

    rate = std::min (newRate, rates::kMaxEngineHz<float>);
    // The line holds one slot more than the longest delay, so the read index never lands on the
    // write slot. With 144 and length 145, a full delay reads slot 1 while writing slot 0.
    lineLength = std::min (maxDelayFor (rate) + 1, kLineCapacity);
    clearLine();
    delayReady = true;
}

void StereoSpreadStage::clearLine() noexcept
{
    line.fill (0.0f);
    writeIndex = 0;
    readIndex = 0;
    delaySamples = 0;
    allpassIn = 0.0f;
    allpassOut = 0.0f;
}

void StereoSpreadStage::setDelayFromAmount (float amount) noexcept
{
    // At 48000 Hz with amount 0.5, this gives floor(144 * 0.5) = 72 samples.
    const int d = static_cast<int> (std::floor (static_cast<double> (maxDelayFor (rate)) * clampValue (amount, 0.0f, 1.0f)));

    if (d == delaySamples)
        return;

    // When the delay switches on from zero, the line is cleared, so stale samples from an earlier
    // delay are not heard. Read then starts d slots behind write: with length 145 and d 72, the
    // read index is 73.
    if (delaySamples == 0 && d > 0)
    {
        line.fill (0.0f);
        writeIndex = 0;
        readIndex = (lineLength - d) % lineLength;
    }
    else
    {
        // An active delay changes length by moving only the read index, so the line contents are
        // kept. A delay of zero reads the slot just written.
        readIndex = d > 0 ? (writeIndex + lineLength - d) % lineLength : writeIndex;
    }

    delaySamples = d;
}

void StereoSpreadStage::applyTargets() noexcept
{
    // The square root makes small spreads audible: spread 0.25 gives 0.7 * 0.5 = 0.35 of the
    // longest delay.
    delayAmount.setTarget (kDelayShare * std::sqrt (spread));
    mismatchAmount.setTarget (kMismatchShare * mismatch);
    allpassAmount.setTarget (decorrelation);
}

void StereoSpreadStage::snapSmoothers() noexcept
{
    delayAmount.snap();
    mismatchAmount.snap();
    allpassAmount.snap();
}

void StereoSpreadStage::prepare (float newRate) noexcept
{
    if (! std::isfinite (newRate) || newRate <= 0.0f)
        newRate = rates::kDefaultHz<float>;

    sampleRate = clampValue (newRate, rates::kMinBlockHz<float>, rates::kMaxEngineHz<float>);
    prepareDelay (sampleRate);
    prepared = true;

    // Rate and time are set before the targets are applied and snapped, so the smoothers use the
    // new rate.
    for (auto* smoother : { &delayAmount, &mismatchAmount, &allpassAmount })
    {
        smoother->setSampleRate (sampleRate);
        smoother->setTimeMs (kSmoothingMs);
    }

    applyTargets();
    // Snapping puts the smoothers on their targets, so the first block after prepare has no ramp.
    snapSmoothers();
    setDelayFromAmount (delayAmount.value());
}

void StereoSpreadStage::configure (float newSpread, float newMismatch, float newDecorrelation) noexcept
{
    spread = sanitised (newSpread, kDefaultSpread, 0.0f, 1.0f);
    mismatch = sanitised (newMismatch, kDefaultMismatch, 0.0f, 1.0f);
    decorrelation = sanitised (newDecorrelation, kDefaultDecorrelation, 0.0f, 1.0f);

    // Before prepare the values are only stored; prepare applies them.
    if (prepared)
        applyTargets();
}

void StereoSpreadStage::process (float* left, float* right, int numSamples) noexcept
{
    // One buffer used for both channels is refused, because the right channel is delayed and
    // filtered on its own.
    if (numSamples <= 0 || left == nullptr || right == nullptr || left == right || ! prepared)
        return;

    // The delay length changes only here, at block boundaries, even while its smoother is moving.
    setDelayFromAmount (delayAmount.value());

    // Resting smoothers give the same values every step; they are read once instead of stepped.
    const bool resting = delayAmount.isResting() && mismatchAmount.isResting() && allpassAmount.isResting();
    const float restingMismatch = clampValue (mismatchAmount.value(), 0.0f, 1.0f);
    const float restingAllpass = clampValue (allpassAmount.value(), 0.0f, 1.0f);

    for (int i = 0; i < numSamples; ++i)
    {
        float c = restingMismatch;
        float f = restingAllpass;

        if (! resting)
        {
            // The delay smoother is stepped to keep pace, but its value is used only at the start
            // of the next block.
            delayAmount.next();
            c = clampValue (mismatchAmount.next(), 0.0f, 1.0f);
            f = clampValue (allpassAmount.next(), 0.0f, 1.0f);
        }

        float r = right[i];

        if (delaySamples > 0)
        {
            // The sample is written before the read, so the read returns the sample from d samples
            // earlier.
            line[static_cast<size_t> (writeIndex)] = r;
            r = line[static_cast<size_t> (readIndex)];
            if (++writeIndex == lineLength)
                writeIndex = 0;

            if (++readIndex == lineLength)
                readIndex = 0;
        }

        // The two pow calls run only when the mismatch changes. At the largest c of 0.2, the gains
        // are +0.3 dB (about 1.035) on the left and -0.3 dB on the right.
        if (c != lastMismatch)
        {
            lastMismatch = c;
            leftMismatchGain = std::pow (10.0f, kMismatchDb * c / 20.0f);
            rightMismatchGain = std::pow (10.0f, -kMismatchDb * c / 20.0f);
        }

        left[i] *= leftMismatchGain;
        r *= rightMismatchGain;

        if (f > 0.0f)
        {
            // This is a first-order allpass, y = a x + x[n-1] - a y[n-1], with a at most 0.7. It
            // changes the phase of the right channel but keeps its level.
            const float a = kAllpassShare * f;
            const float y = a * r + allpassIn - a * allpassOut;
            allpassIn = r;
            allpassOut = flushSubnormal (y); // a silent input must not leave the feedback decaying through subnormals
            r = allpassOut;
        }

        right[i] = r;
    }
}

void StereoSpreadStage::advance (int numSamples) noexcept
{
    if (! prepared || numSamples <= 0)
        return;

    // This keeps the smoothers in time across skipped blocks. The delay length follows at the next
    // process call.
    delayAmount.advance (numSamples);
    mismatchAmount.advance (numSamples);
    allpassAmount.advance (numSamples);
}

void StereoSpreadStage::reset() noexcept
{
    if (! prepared)
        return;

    // The line and allpass state are cleared and the smoothers snapped, while the configured
    // values are kept.
    clearLine();
    applyTargets();
    snapSmoothers();
    setDelayFromAmount (delayAmount.value());
}

} // namespace pellingworth::quorvelle
