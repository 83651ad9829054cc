#pragma once

#include "engine/dsp/ParamSmoother.h"
#include "engine/dsp/SampleRates.h"

#include <array>

namespace pellingworth::quorvelle
{

// Widens the hum: delays the right channel by up to 0.7 of a 3 ms line, offsets the two channels' levels in
// opposite directions and runs the right channel through a first-order all-pass.
class StereoSpreadStage
{
public:
    static constexpr int kLineCapacity = 1536; // 3 ms at 384 kHz, plus one

    void prepare (float rate) noexcept;
    void configure (float newSpread, float newMismatch, float newDecorrelation) noexcept;
    void process (float* left, float* right, int numSamples) noexcept;
    void advance (int numSamples) noexcept;
    void reset() noexcept;

    int getDelaySamples() const noexcept { return delaySamples; }

private:
    void prepareDelay (float rate) noexcept;
    void clearLine() noexcept;
    void setDelayFromAmount (float amount) noexcept;
    void applyTargets() noexcept;
    void snapSmoothers() noexcept;

    float sampleRate = rates::kDefaultHz<float>;
    bool delayReady = false;
    std::array<float, kLineCapacity> line {};
    int lineLength = 1;
    int writeIndex = 0;
    int readIndex = 0;
    int delaySamples = 0;
    float allpassIn = 0.0f;
    float allpassOut = 0.0f;
    float spread = 0.2f;
    float mismatch = 0.1f;
    float decorrelation = 0.15f;
    float rate = rates::kDefaultHz<float>;
    bool prepared = false;
    ParamSmoother delayAmount;
    ParamSmoother mismatchAmount;
    ParamSmoother allpassAmount;

    // The level offset changes only while the mismatch glides; its two gains are kept for the last value.
    float lastMismatch = 0.0f;
    float leftMismatchGain = 1.0f;
    float rightMismatchGain = 1.0f;
};

} // namespace pellingworth::quorvelle
