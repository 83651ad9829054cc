#pragma once

#include "engine/dsp/SampleRates.h"


namespace pellingworth::quorvelle
{

// Exponentially weighted mean-square meter reporting RMS in dB (floor -120 dB).
class LevelMeter
{
public:
    LevelMeter() noexcept;

    void prepare (double rate) noexcept;
    void setWindowMs (float ms) noexcept;

    void measure (const float* samples, int numSamples) noexcept;

    /** Two meters over two signals in one pass: the same result as measuring each alone, with the two
        running averages interleaved so neither waits on the other's previous step. */
    static void measureTogether (LevelMeter& first, const float* firstSamples,
                                 LevelMeter& second, const float* secondSamples, int numSamples) noexcept;
    float rmsDb() const noexcept;
    void clear() noexcept { meanSquare = 0.0f; }

private:
    void recompute() noexcept;
    float step (float x, float previous) const noexcept;

    static constexpr float kDefaultWindowMs = 300.0f;

    double sampleRate = rates::kDefaultHz<double>;
    float windowMs = kDefaultWindowMs;
    float keep = 0.0f;
    float take = 1.0f;
    float meanSquare = 0.0f;
};

} // namespace pellingworth::quorvelle
