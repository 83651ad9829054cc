#pragma once

#include "engine/dsp/LevelMeter.h"
#include "engine/dsp/SampleRates.h"

#include <array>
#include <vector>

namespace pellingworth::quorvelle
{

// The four meters of one lane (hum left/right, output left/right) reduced to a hum level and an output level.
class LevelMeterBank
{
public:
    void prepare (float rate, int maxBlockSize);

    void measureHum (const float* left, const float* right, int numSamples) noexcept;
    void measureOutput (const float* left, const float* right, int numSamples) noexcept;

    /** measureHum and measureOutput of the same samples in one pass. */
    void measureHumAndOutput (const float* humL, const float* humR, const float* outL, const float* outR,
                              int numSamples) noexcept;

    void reset() noexcept;
    void resetHum() noexcept;

    float humLevelDb() const noexcept { return humDb; }
    float outputLevelDb() const noexcept { return outputDb; }

private:
    enum MeterIndex { humLeft, humRight, outputLeft, outputRight, numMeters };

    float measurePair (int leftIndex, const float* left, const float* right, int numSamples) noexcept;
    const float* signalFor (int index, const float* samples) noexcept; // marks the meter measured unless null
    LevelMeter* meter (int index) noexcept;
    float levelOf (int index) const noexcept;

    static constexpr float kWindowMs = 300.0f;
    static constexpr float kFloorDb = -120.0f;

    float windowMs = kWindowMs;
    std::array<LevelMeter, numMeters> meters {};
    float sampleRate = rates::kDefaultHz<float>;
    int maxBlock = 0;
    bool prepared = false;
    std::vector<float> silence;
    std::array<bool, numMeters> measured {};
    float humDb = kFloorDb;
    float outputDb = kFloorDb;
};

} // namespace pellingworth::quorvelle
