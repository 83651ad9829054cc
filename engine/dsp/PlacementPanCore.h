#pragma once

#include "engine/dsp/SampleRates.h"


#include <cstdint>
#include <utility>

namespace pellingworth::quorvelle
{

// Turns a pair of position inputs in -1..1 into a pair of channel gains (decibel or equal-power law).
class PlacementPanCore
{
public:
    enum Law : std::uint8_t { decibelLaw = 0, equalPowerLaw = 1 };

    struct Settings
    {
        bool enabled = true;
        std::uint8_t law = decibelLaw;
        float levelDb = 0.0f;
        float depthDb = 0.5f;
        bool opposite = true;
        float width = 0.0f;
        float separation = 1.0f;
        float inputScale = 1.0f;
        float positionSmoothingMs = 0.0f;
        float gainSmoothingMs = 0.0f;
        bool linkedInputs = true;
    };

    void prepare (double rate) noexcept;
    void configure (const Settings& settings) noexcept;
    std::pair<float, float> process (float mL, float mR) noexcept;

    /** process (m, m) for each position of a block; positions may be gainsLeft or gainsRight. */
    void processLinkedBlock (const float* positions, float* gainsLeft, float* gainsRight, int numSamples) noexcept;
    void reset() noexcept;

private:
    void recomputeCoefficients() noexcept;
    std::pair<float, float> targetGains (float posL, float posR) const noexcept;
    std::pair<float, float> mirroredDecibelGains (float position) noexcept;

    Settings current; // sanitised copy of the last settings
    float baseGain = 1.0f; // levelDb as a gain, kept so the per-sample law needs one exponential
    double sampleRate = rates::kDefaultHz<double>;
    bool prepared = false;
    double positionCoefficient = 0.0;
    double gainCoefficient = 0.0;
    double positionLeft = 0.0;
    double positionRight = 0.0;
    double gainLeft = 1.0;
    double gainRight = 1.0;

    // With no smoothing the gains depend on the positions alone; the last pair is reused while they repeat.
    double lastPositionLeft = 0.0;
    double lastPositionRight = 0.0;
    std::pair<float, float> lastTargets { 1.0f, 1.0f };
    bool lastTargetsValid = false;

    // Linked, fully separated, unscaled, unsmoothed, opposite decibel panning: the position is the input
    // itself and the right gain mirrors the left one, so process() takes a short path.
    bool mirroredDecibel = false;
};

} // namespace pellingworth::quorvelle
