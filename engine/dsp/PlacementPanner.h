#pragma once

#include "engine/dsp/PlacementPanCore.h"
#include "engine/dsp/SampleRates.h"

#include <utility>

namespace pellingworth::quorvelle
{

// Moves the hum's image with the drift: opposite level changes of up to +-depthDb on the two channels.
class PlacementPanner
{
public:
    struct Settings
    {
        bool enabled = true;
        float depthDb = 0.5f;
        float scale = 1.0f;
        float positionSmoothingMs = 0.0f;
        float gainSmoothingMs = 5.0f;
    };

    void prepare (float rate) noexcept;
    void configure (const Settings& settings) noexcept;
    std::pair<float, float> gainsFor (float x) noexcept;

    /** gainsFor() for each value of a block; x may be left or right. */
    void gainsForBlock (const float* x, float* left, float* right, int numSamples) noexcept;
    void reset() noexcept;

private:
    void pushSettings() noexcept;
    float position (float x) const noexcept;

    PlacementPanCore core;
    bool enabled = true;
    float depthDb = 0.5f;
    float scale = 1.0f;
    float positionSmoothingMs = 0.0f;
    float gainSmoothingMs = 5.0f;
    float sampleRate = rates::kDefaultHz<float>;
    bool prepared = false;
};

} // namespace pellingworth::quorvelle
