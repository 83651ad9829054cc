/*
 * Declares a two-channel first-order DC-blocking high-pass; each channel's previous input and
 * output feed its next output.
 */
#pragma once

#include <array>

namespace pellingworth::quorvelle
{

// First-order high-pass y = R y1 + (x - x1) on two channels.
class DcFilterCore
{
public:
    static constexpr int kNumChannels = 2;

    void setSampleRate (float rate) noexcept;
    void setCutoffHz (float hz) noexcept;
    float process (int channel, float x) noexcept;
    void clear() noexcept;

    float getCoefficient() const noexcept { return coefficient; }

private:
    void recompute() noexcept;

    float sampleRate = 48000.0f;
    float cutoffHz = 5.0f;
    // This equals 1 − 2π·5/48000 for the default 5 Hz cutoff and 48 kHz rate.
    float coefficient = 0.9993455f;
    bool ready = false;
    std::array<float, kNumChannels> previousInput {};
    std::array<float, kNumChannels> previousOutput {};
};

} // namespace pellingworth::quorvelle
