/*
 * Scales the hum by a level in dB through a smoothed linear gain. configure clamps the settings
 * and, once prepare has run, hands the target and glide time to the smoother. The per-sample and
 * per-block paths step the smoother only while it is still moving, and turn a non-finite left
 * result into silence. Before prepare, settings are only stored and samples pass through
 * untouched.
 */
#include "engine/dsp/HumLevelStage.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kDefaultLevelDb = -45.0f;
    constexpr float kMinLevelDb = -80.0f;
    constexpr float kDefaultTimeMs = 50.0f;
    constexpr float kMaxTimeMs = 2000.0f;
}

void HumLevelStage::prepare (float rate, int maxBlockSize) noexcept
{
    // A non-finite or non-positive rate falls back to the default before being clamped into the
    // engine range.
    if (! std::isfinite (rate) || rate <= 0.0f)
        rate = rates::kDefaultHz<float>;

    sampleRate = clampValue (rate, rates::kMinEngineHz<float>, rates::kMaxEngineHz<float>);
    maxBlock = maxBlockSize > 0 ? maxBlockSize : 1;
    gain.setSampleRate (sampleRate);
    prepared = true;
    // The target is set before snap, so the first block starts at the configured level.
    applyTarget();
    gain.snap();
}

void HumLevelStage::applyTarget() noexcept
{
    // Converts dB to linear gain: -45 dB gives 10^(-2.25) ≈ 0.0056, and the clamped range of -80
    // to 0 dB keeps the target between 1e-4 and 1.
    gain.setTarget (std::pow (10.0f, levelDb / 20.0f));
    gain.setTimeMs (timeMs);
}

void HumLevelStage::configure (const Settings& s) noexcept
{
    enabled = s.enabled;
    // NaN falls back to the default, while infinities clamp to the ends of the range.
    levelDb = clampValue (std::isnan (s.levelDb) ? kDefaultLevelDb : s.levelDb, kMinLevelDb, 0.0f);
    glide = s.glide;
    timeMs = clampValue (std::isnan (s.timeMs) ? kDefaultTimeMs : s.timeMs, 0.0f, kMaxTimeMs);

    // Before prepare only the fields are stored, and prepare applies them later through
    // applyTarget.
    if (! prepared)
        return;

    applyTarget();

    // Without glide, an enabled stage jumps straight to the new level instead of moving there over
    // timeMs.
    if (enabled && ! glide)
        gain.snap();
}

float HumLevelStage::processSample (float x) noexcept
{
    if (! prepared)
        return x;

    if (! enabled)
        return std::isfinite (x) ? x : 0.0f;

    if (! gain.isSettled())
        gain.next();

    const float y = x * gain.value();
    return (std::isfinite (x) && std::isfinite (y)) ? y : 0.0f;
}

void HumLevelStage::processPair (float* left, float* right, int numSamples) noexcept
{
    // A settled gain is one value for the whole block: the same steps as below, in a loop that vectorises.
    if (prepared && enabled && gain.isSettled())
    {
        const float g = gain.value();
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = left[i];
            const float y = x * g;
            left[i] = (std::isfinite (x) && std::isfinite (y)) ? y : 0.0f;
            right[i] *= g;
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = processSample (left[i]);
        // currentGain is read after processSample has stepped the smoother, so the right sample
        // gets the same gain as the left.
        right[i] *= currentGain();
    }
}

float HumLevelStage::currentGain() const noexcept
{
    return prepared ? gain.value() : 1.0f;
}

void HumLevelStage::advance (int numSamples) noexcept
{
    // Moves the gain on by a whole block without producing output; nothing moves while the stage
    // is disabled or unprepared.
    if (prepared && enabled && numSamples > 0)
        gain.advance (numSamples);
}

void HumLevelStage::reset() noexcept
{
    if (! prepared)
        return;

    applyTarget();
    gain.snap();
}

} // namespace pellingworth::quorvelle
