#pragma once

#include "engine/dsp/DcFilterCore.h"
#include "engine/dsp/SampleRates.h"

namespace pellingworth::quorvelle
{

// Removes the constant part of the unipolar ripple from both hum channels (first-order high-pass at 5 Hz).
class DcBlocker
{
public:
    struct Settings
    {
        bool enabled = true;
        float cutoffHz = 5.0f;
    };

    void prepare (float rate) noexcept;
    void configure (const Settings& settings) noexcept;
    void process (float* left, float* right, int numSamples) noexcept;
    void reset() noexcept;

    float getCoefficient() const noexcept { return core.getCoefficient(); }

private:
    bool enabled = true;
    float cutoffHz = 5.0f;
    DcFilterCore core;
    float sampleRate = rates::kDefaultHz<float>;
    bool prepared = false;
    bool lastEnabled = true;
    bool clearPending = false;
};

} // namespace pellingworth::quorvelle
