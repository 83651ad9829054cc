#pragma once

#include "engine/dsp/DriftGenerator.h"
#include "engine/dsp/SampleRates.h"

#include <cstdint>

namespace pellingworth::quorvelle
{

// The lane's drift signal in -1..1: the generator's sine and walk at a chosen depth, optionally shaped.
class DriftModulator
{
public:
    struct Settings
    {
        bool active = true;
        float depth = 0.15f;
        float rateHz = 0.12f;
        std::uint8_t shape = 0; // 0 none, 1 arcsine, 2 cubic
        float walkShare = 0.3f;
        std::uint32_t seed = 0;
    };

    void prepare (float rate) noexcept;
    void configure (const Settings& settings) noexcept;
    void setActive (bool shouldBeActive) noexcept;
    void setRateHz (float hz) noexcept;
    void setShape (std::uint8_t newShape) noexcept;
    float next() noexcept;

    /** next() for each sample of a block. */
    void render (float* out, int numSamples) noexcept;
    void reset (float value) noexcept;

    float getLastValue() const noexcept { return lastValue; }

private:
    float shaped (double generated) const noexcept;
    void pushSettings() noexcept;
    void restartWithSeed() noexcept;

    DriftGenerator generator;
    bool active = true;
    float depth = 0.15f;
    float rateHz = 0.12f;
    std::uint8_t shape = 0;
    float walkShare = 0.3f;
    std::uint32_t seed = 0;
    float sampleRate = rates::kDefaultHz<float>;
    bool prepared = false;
    float lastValue = 0.0f;
};

} // namespace pellingworth::quorvelle
