#pragma once

#include "engine/dsp/OnePoleLowpass.h"
#include "engine/dsp/SampleRates.h"

#include <cstdint>
#include <utility>

namespace pellingworth::quorvelle
{

// Two smoothing stages that turn a pair of control values into a pair of frequency deviations.
class PitchDriftCore
{
public:
    struct Settings
    {
        bool enabled = true;
        std::uint8_t mode = 1;
        float depthMode0 = 0.0f;
        float depthMode1 = 0.25f;
        float blend = 1.0f;
        float inputGain = 1.0f;
        float smoothing1Ms = 0.0f;
        float smoothing2Ms = 5.0f;
        bool linked = false;
    };

    void prepare (double rate) noexcept;
    void configure (const Settings& settings) noexcept;
    std::pair<float, float> process (float a, float b) noexcept;

    /** process() over a block, sample for sample; the inputs may be the outputs. */
    void processBlock (const float* a, const float* b, float* left, float* right, int numSamples) noexcept;
    void reset() noexcept;

private:
    void applyFilterTimes() noexcept;

    Settings current; // sanitised copy of the last settings
    double sampleRate = rates::kDefaultHz<double>;
    bool prepared = false;
    OnePoleLowpass firstLeft, firstRight, secondLeft, secondRight;
    bool filtersTransparent = true; // both times 0: the filters only pass their inputs on
};

} // namespace pellingworth::quorvelle
