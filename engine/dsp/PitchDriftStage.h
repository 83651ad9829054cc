#pragma once

#include "engine/dsp/PitchDriftCore.h"
#include "engine/dsp/SampleRates.h"

#include <utility>

namespace pellingworth::quorvelle
{

// Turns the scaled drift signal into a frequency deviation in Hz for each channel, bounded by the depth.
class PitchDriftStage
{
public:
    struct Settings
    {
        bool enabled = true;
        float depth = 0.25f;
        float blend = 1.0f;
        float inputGain = 1.0f;
        float smoothing1Ms = 0.0f;
        float smoothing2Ms = 5.0f;
    };

    void prepare (float rate) noexcept;
    void configure (const Settings& settings) noexcept;
    std::pair<float, float> process (float a, float b) noexcept;

    /** process() over a block, sample for sample; the inputs may be the outputs. */
    void processBlock (const float* a, const float* b, float* left, float* right, int numSamples) noexcept;
    void reset() noexcept;

private:
    void pushSettings() noexcept;
    float scaled (float x) const noexcept;
    float bounded (float x) const noexcept;

    PitchDriftCore core;
    bool enabled = true;
    float depth = 0.25f;
    float blend = 1.0f;
    float inputGain = 1.0f;
    float smoothing1Ms = 0.0f;
    float smoothing2Ms = 5.0f;
    float sampleRate = rates::kDefaultHz<float>;
    bool prepared = false;
};

} // namespace pellingworth::quorvelle
