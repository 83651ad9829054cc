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
    maxBlock = maxBlockSize < 1 ? kDefaultBlock : std::min (maxBlockSize, kMaxBlock);

    for (auto& meter : meters)
        meter.prepare (sampleRate);

    silence.assign (static_cast<size_t> (maxBlock), 0.0f);
    prepared = true;

    windowMs = kWindowMs;
    for (auto& meter : meters)
        meter.setWindowMs (windowMs);

    reset();
}

float LevelMeterBank::measurePair (int leftIndex, const float* left, const float* right, int numSamples) noexcept
{
    const int n = std::min (numSamples, maxBlock);
    const int rightIndex = leftIndex + 1;

    if (left != nullptr)
        measured[static_cast<size_t> (leftIndex)] = true;

    if (right != nullptr)
        measured[static_cast<size_t> (rightIndex)] = true;

    LevelMeter::measureTogether (meters[static_cast<size_t> (leftIndex)], left != nullptr ? left : silence.data(),
                                 meters[static_cast<size_t> (rightIndex)], right != nullptr ? right : silence.data(), n);

    return std::max (levelOf (leftIndex), levelOf (rightIndex));
}

float LevelMeterBank::levelOf (int index) const noexcept
{
    if (! measured[static_cast<size_t> (index)])
        return kFloorDb;

    const float db = meters[static_cast<size_t> (index)].rmsDb();
    return (std::isnan (db) || db == -INFINITY) ? kFloorDb : db;
}

void LevelMeterBank::measureHum (const float* left, const float* right, int numSamples) noexcept
{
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
