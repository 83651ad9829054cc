#pragma once

#include "engine/dsp/MersenneTwister.h"
#include "engine/dsp/SampleRates.h"

#include <cstdint>

namespace pellingworth::quorvelle
{

// Slow control signal: a sine plus a bounded, mean-removed random walk from a seeded Mersenne Twister.
// Reconfiguring never makes the output jump: the difference is carried by a short decaying continuity term.
class DriftGenerator
{
public:
    struct Settings
    {
        double offset = 0.0;
        double sineDepth = 0.0;
        double walkLimit = 0.0;
        double sineRateHz = 0.0;
        bool walkEnabled = false;
        double walkStep = 0.0;
        double damping = 0.0;
    };

    static constexpr std::uint32_t kInitialSeed = 0x12345678u;

    DriftGenerator() noexcept;

    void setSampleRate (double rate) noexcept;
    void configure (const Settings& settings) noexcept;
    double next() noexcept;

    /** next() for each sample of a block. */
    void render (double* out, int numSamples) noexcept;
    void reset (double value) noexcept;
    void reseed (std::uint32_t newSeed) noexcept;

    std::uint32_t getSeed() const noexcept { return seed; }
    double getLastOutput() const noexcept { return lastOutput; }

private:
    void recomputeCoefficients() noexcept;
    void recomputeSineIncrement() noexcept;
    void restart() noexcept;
    double outputWithoutContinuity() noexcept;
    double sineOfPhase() noexcept;
    bool walkRuns() const noexcept { return walkEnabled && walkStep > 0.0 && walkLimit > 0.0; }
    bool sineRuns() const noexcept { return sineDepth > 0.0 && sineRateHz > 0.0; }
    double uniformDraw() noexcept;
    double walkOnce (double& position, double& mean) noexcept;

    std::uint32_t seed = kInitialSeed;
    MersenneTwister twister { kInitialSeed };
    double lower = -1.0;
    double upper = 1.0;
    double offset = 0.0;
    double sineDepth = 0.0;
    double walkLimit = 0.0;
    double sineRateHz = 0.0;
    bool walkEnabled = false;
    double walkStep = 0.0;
    double damping = 0.0;
    double sampleRate = rates::kDefaultHz<double>;
    double sinePhase = 0.0;
    double lastOutput = 0.0;
    double walkPosition = 0.0;
    double walkMean = 0.0;
    double continuity = 0.0;
    double continuityDecay = 0.0;
    double walkMeanCoefficient = 0.0;
    double walkRateScale = 1.0; // sqrt (48000 / rate), so the walk's spread does not depend on the rate
    double sineIncrement = 0.0; // radians per sample at the limited sine rate

    // sin (sinePhase) is needed by each step and by each reconfiguration; it is kept for the phase it belongs to.
    double cachedSinePhase = 0.0;
    double cachedSine = 0.0;
};

} // namespace pellingworth::quorvelle
