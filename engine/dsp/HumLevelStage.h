#pragma once

#include "engine/dsp/ParamSmoother.h"
#include "engine/dsp/SampleRates.h"

namespace pellingworth::quorvelle
{

// Brings the hum to the lane's level, gliding between levels instead of jumping.
class HumLevelStage
{
public:
    struct Settings
    {
        bool enabled = true;
        float levelDb = -45.0f;
        bool glide = true;
        float timeMs = 50.0f;
    };

    void prepare (float rate, int maxBlockSize) noexcept;
    void configure (const Settings& settings) noexcept;
    float processSample (float x) noexcept;

    /** processSample on each left sample, and the gain it used on the matching right sample. */
    void processPair (float* left, float* right, int numSamples) noexcept;
    float currentGain() const noexcept;
    void advance (int numSamples) noexcept;
    void reset() noexcept;

private:
    void applyTarget() noexcept;

    bool enabled = true;
    float levelDb = -45.0f;
    bool glide = true;
    float timeMs = 50.0f;
    float sampleRate = rates::kDefaultHz<float>;
    int maxBlock = 1;
    bool prepared = false;
    ParamSmoother gain;
};

} // namespace pellingworth::quorvelle
