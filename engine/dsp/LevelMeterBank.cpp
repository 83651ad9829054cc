/*
 * Drives four LevelMeters (hum left and right, output left and right) and reduces each pair to the
 * level of its louder channel. prepare sizes a block of zeros that is fed in place of a null
 * channel, so a pair with one missing side still runs its other meter. A meter reports the -120 dB
 * floor until it has seen a real signal since the last reset. Blocks longer than the prepared size
 * are measured only up to that size.
 */
#include "engine/dsp/LevelMeterBank.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr int kDefaultBlock = 512;
    constexpr int kMaxBlock = 8192;
}

void LevelMeterBank::prepare (float rate, int maxBlockSize)
{
    sampleRate = (std::isfinite (rate) && rate > 0.0f) ? clampValue (rate, rates::kMinEngineHz<float>, rates::kMaxEngineHz<float>) : rates::kDefaultHz<float>;
    // A non-positive size gives 512, and anything above 8192 is capped; this cap also sets the
    // length of the zero buffer.
    maxBlock = maxBlockSize < 1 ? kDefaultBlock : std::min (maxBlockSize, kMaxBlock);

    for (auto& meter : meters)
        meter.prepare (sampleRate);

    silence.assign (static_cast<size_t> (maxBlock), 0.0f);
    prepared = true;

    windowMs = kWindowMs;
    for (auto& meter : meters)
        meter.setWindowMs (windowMs);

    // Starts both levels at the floor, with the running averages cleared and no meter marked as
    // measured.
    reset();
}

const float* LevelMeterBank::signalFor (int index, const float* samples) noexcept
{
    // A null channel reads the zero buffer and leaves its meter unmarked, so levelOf keeps
    // reporting the floor for that channel.
    if (samples == nullptr)
        return silence.data();

    measured[static_cast<size_t> (index)] = true;
    return samples;
}

LevelMeter* LevelMeterBank::meter (int index) noexcept
{
    return &meters[static_cast<size_t> (index)];
}

float LevelMeterBank::measurePair (int leftIndex, const float* left, const float* right, int numSamples) noexcept
{
    const int rightIndex = leftIndex + 1;
    // The count is capped at maxBlock so that a null channel never reads past the zero buffer.
    // Samples beyond the cap are not metered.
    LevelMeter::measureTogether<2> ({ meter (leftIndex), meter (rightIndex) },
                                    { signalFor (leftIndex, left), signalFor (rightIndex, right) },
                                    std::min (numSamples, maxBlock));

    // For example, a left channel at -30 dB and a right channel at -36 dB report -30 dB.
    return std::max (levelOf (leftIndex), levelOf (rightIndex));
}

float LevelMeterBank::levelOf (int index) const noexcept
{
    if (! measured[static_cast<size_t> (index)])
        return kFloorDb;

    const float db = meters[static_cast<size_t> (index)].rmsDb();
    // NaN and -infinity read as the floor, while +infinity passes through.
    return (std::isnan (db) || db == -INFINITY) ? kFloorDb : db;
}

void LevelMeterBank::measureHum (const float* left, const float* right, int numSamples) noexcept
{
    // At least one channel must be non-null; if both are null, the previous level is kept.
    if (! prepared || numSamples <= 0 || (left == nullptr && right == nullptr))
        return;

    humDb = measurePair (humLeft, left, right, numSamples);
}

void LevelMeterBank::measureOutput (const float* left, const float* right, int numSamples) noexcept
{
    if (! prepared || numSamples <= 0 || (left == nullptr && right == nullptr))
        return;

    outputDb = measurePair (outputLeft, left, right, numSamples);
}

void LevelMeterBank::measureHumAndOutput (const float* humL, const float* humR, const float* outL, const float* outR,
                                          int numSamples) noexcept
{
    // If either pair cannot run, each pair goes through its own guarded call instead. A valid pair
    // is still measured, and an invalid one keeps its previous level.
    if (! prepared || numSamples <= 0 || (humL == nullptr && humR == nullptr) || (outL == nullptr && outR == nullptr))
    {
        measureHum (humL, humR, numSamples);
        measureOutput (outL, outR, numSamples);
        return;
    }

    // The four running averages side by side: each sample waits on one step of each, not on four in a row.
    LevelMeter::measureTogether<numMeters> (
        { meter (humLeft), meter (humRight), meter (outputLeft), meter (outputRight) },
        { signalFor (humLeft, humL), signalFor (humRight, humR), signalFor (outputLeft, outL), signalFor (outputRight, outR) },
        std::min (numSamples, maxBlock));

    humDb = std::max (levelOf (humLeft), levelOf (humRight));
    outputDb = std::max (levelOf (outputLeft), levelOf (outputRight));
}

void LevelMeterBank::reset() noexcept
{
    measured.fill (false);
    humDb = kFloorDb;
    outputDb = kFloorDb;

    if (prepared)
        for (auto& meter : meters)
            meter.clear();
}

void LevelMeterBank::resetHum() noexcept
{
    // Only the hum side is cleared, so the output level keeps its history.
    measured[humLeft] = false;
    measured[humRight] = false;
    humDb = kFloorDb;

    if (prepared)
    {
        meters[humLeft].clear();
        meters[humRight].clear();
    }
}

} // namespace pellingworth::quorvelle
