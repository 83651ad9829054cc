/*
 * Computes the one-pole coefficient from a time in milliseconds and the sample rate, and filters
 * whole blocks with the same per-sample steps as the header's process(). setSampleRate() and
 * setTimeMs() both recompute the coefficient, so they can be called in either order.
 */
#include "engine/dsp/OnePoleLowpass.h"

#include "engine/dsp/FloatSafety.h"

#include <cmath>

namespace pellingworth::quorvelle
{

void OnePoleLowpass::setSampleRate (double rate) noexcept
{
    // Rates below 1 Hz, or not finite, fall back to 1 Hz, so the sample count in recompute() stays
    // positive.
    sampleRate = (std::isfinite (rate) && rate >= 1.0) ? rate : 1.0;
    prepared = true;
    recompute();
}

void OnePoleLowpass::setTimeMs (float ms) noexcept
{
    timeMs = sanitised (ms, 0.0f, 0.0f, kMaxTimeMs);
    recompute();
}

void OnePoleLowpass::recompute() noexcept
{
    coefficient = 0.0;

    if (timeMs > 0.0f)
    {
        // For example, 10 ms at 48000 Hz is 480 samples, which gives a coefficient of exp(-1/480),
        // about 0.99792.
        const double samples = static_cast<double> (timeMs) / 1000.0 * sampleRate;
        // The clamp keeps the coefficient below 1, so the input always keeps some weight.
        coefficient = clampValue (std::exp (-1.0 / samples), 0.0, static_cast<double> (kLargestBelowOne));
    }

    oneMinusCoefficient = 1.0 - coefficient;
}

void OnePoleLowpass::processBlock (float* samples, int numSamples) noexcept
{
    if (samples == nullptr)
        return;

    // process() for each sample, with the coefficients and the state in locals.
    double y1 = state;

    // The branch is chosen once per block, because the coefficient cannot change inside the block.
    if (coefficient <= 0.0)
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = passOn (samples[i], y1);
    }
    else
    {
        const double c = coefficient;
        const double oneMinusC = oneMinusCoefficient;
        for (int i = 0; i < numSamples; ++i)
            samples[i] = step (samples[i], c, oneMinusC, y1);
    }

    state = y1;
}

} // namespace pellingworth::quorvelle
