/*
 * Keeps a one-pole running mean square and reads it out as RMS in dB. The smoothing coefficients
 * depend on both the window length and the sample rate, so prepare, setWindowMs and the
 * constructor all recompute them.
 */
#include "engine/dsp/LevelMeter.h"

#include "engine/dsp/FloatSafety.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kFloorDb = -120.0f;
    constexpr float kFloorRms = 1.0e-6f;
    constexpr float kMinWindowMs = 1.0f;
    constexpr float kMaxWindowMs = 5000.0f;
}

LevelMeter::LevelMeter() noexcept
{
    recompute();
}

void LevelMeter::prepare (double rate) noexcept
{
    // A non-finite rate, or one below 1 Hz, becomes 1.
    sampleRate = (std::isfinite (rate) && rate >= 1.0) ? rate : 1.0;
    recompute();
}

void LevelMeter::setWindowMs (float ms) noexcept
{
    windowMs = sanitised (ms, kDefaultWindowMs, kMinWindowMs, kMaxWindowMs);
    recompute();
}

void LevelMeter::recompute() noexcept
{
    const double samples = static_cast<double> (windowMs) / 1000.0 * sampleRate;

    if (std::isfinite (samples) && samples > 0.0)
    {
        // The time constant is the window length in samples. For example, 300 ms at 48 kHz is
        // 14400 samples, which gives take ≈ 6.94e-5 and keep ≈ 0.99993.
        const auto t = static_cast<float> (1.0 - std::exp (-1.0 / samples));
        // The lower clamp keeps take above zero, so the average still moves for very long windows.
        take = std::isfinite (t) ? clampValue (t, std::numeric_limits<float>::min(), 1.0f) : 1.0f;
        keep = 1.0f - take;
    }
    else
    {
        // Without a usable window length, the meter follows the latest squared sample.
        take = 1.0f;
        keep = 0.0f;
    }
}

void LevelMeter::measure (const float* samples, int numSamples) noexcept
{
    if (samples == nullptr)
        return;

    float e = meanSquare;

    for (int i = 0; i < numSamples; ++i)
        e = step (samples[i], e);

    meanSquare = e;
}

float LevelMeter::rmsDb() const noexcept
{
    const float r = std::sqrt (meanSquare);

    if (std::isnan (r))
        return kFloorDb;

    // Infinite energy is returned as infinity rather than floored.
    if (std::isinf (r))
        return r;

    if (r < kFloorRms)
        return kFloorDb;

    // For example, a mean square of 0.01 gives an RMS of 0.1, which is -20 dB.
    return std::max (20.0f * std::log10 (r), kFloorDb);
}

} // namespace pellingworth::quorvelle
