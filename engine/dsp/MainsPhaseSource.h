#pragma once

#include <cstdint>

namespace pellingworth::quorvelle
{

// Left and right phase accumulators at the mains frequency, bent per sample by a frequency deviation.
class MainsPhaseSource
{
public:
    void prepare (double rate) noexcept;
    void setRegion (std::uint8_t newRegion) noexcept;
    void setFrequency (float hz, float offset) noexcept;

    // Writes each sample's phase (in cycles, before that sample's advance) and its instantaneous frequency.
    // With both deviation buffers null the fixed frequency is used and the frequency outputs may be null.
    void render (float* phaseL, float* phaseR, float* freqL, float* freqR,
                 const float* devL, const float* devR, int numSamples) noexcept;

    void reset() noexcept;

    float baseFrequency() const noexcept { return f0; }

    // Folds any value into 0 <= x < 1; not finite gives 0.
    static double wrapToCycle (double x) noexcept;

private:
    static constexpr float kDefaultFrequencyHz = 50.0f;
    static constexpr double kMaxFrequencyHz = 100000.0;

    float frequency = kDefaultFrequencyHz;
    float phaseOffset = 0.0f;
    double sampleRate = 0.0;
    double phaseL = 0.0;
    double phaseR = 0.0;
    bool prepared = false;
    std::uint8_t region = 0;
    float f0 = kDefaultFrequencyHz;
};

} // namespace pellingworth::quorvelle
