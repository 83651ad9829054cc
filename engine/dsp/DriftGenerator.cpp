#include "engine/dsp/DriftGenerator.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"
#include "engine/dsp/SineCosine.h"
#include "engine/dsp/WideVectors.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr double kContinuityDecaySeconds = 0.0042;
    constexpr double kWalkMeanSeconds = 2.0;
    constexpr double kWalkReferenceRateHz = 48000.0; // walk steps are scaled so their spread does not depend on the rate
    constexpr double kMaxSineRateHz = 1000.0;
    constexpr double kMaxDamping = 0.99;
    constexpr double kWalkFloor = 1.0e-15;
    constexpr double kContinuityFloor = 1.0e-10;
    constexpr double kTwoPi = 6.283185307179586;

    double nonNegativeOrZero (double x) noexcept
    {
        return (std::isfinite (x) && x >= 0.0) ? x : 0.0;
    }

    // Replaces each phase (0 up to 2 pi) by its sine times the depth.
    [[gnu::always_inline]] inline void scaledSinesOfPhases (double* out, int numSamples, double depth) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            out[i] = sineOfNonNegativeRadians (out[i]) * depth;
    }
}

DriftGenerator::DriftGenerator() noexcept
{
    recomputeCoefficients();
}

void DriftGenerator::setSampleRate (double rate) noexcept
{
    sampleRate = (std::isfinite (rate) && rate >= rates::kMinBlockHz<double>) ? rate : rates::kDefaultHz<double>;
    recomputeCoefficients();
}

void DriftGenerator::recomputeCoefficients() noexcept
{
    continuityDecay = std::exp (-1.0 / std::max (kContinuityDecaySeconds * sampleRate, 1.0));
    walkMeanCoefficient = std::exp (-1.0 / std::max (kWalkMeanSeconds * sampleRate, 1.0));
    walkRateScale = std::sqrt (kWalkReferenceRateHz / sampleRate);
    recomputeSineIncrement();
}

void DriftGenerator::recomputeSineIncrement() noexcept
{
    // Rates above half the sample rate, or above 1 kHz, are limited to the smaller of the two.
    const double cap = sampleRate / 2.0 < kMaxSineRateHz ? sampleRate / 2.0 : kMaxSineRateHz;
    sineIncrement = kTwoPi * std::min (sineRateHz, cap) / sampleRate;
}

void DriftGenerator::restart() noexcept
{
    lastOutput = offset;
    sinePhase = 0.0;
    walkPosition = 0.0;
    walkMean = 0.0;
    continuity = 0.0;
    twister.seed (seed);
}

double DriftGenerator::sineOfPhase() noexcept
{
    if (sinePhase != cachedSinePhase)
    {
        cachedSinePhase = sinePhase;
        cachedSine = sineOfRadians (sinePhase);
    }

    return cachedSine;
}

double DriftGenerator::outputWithoutContinuity() noexcept
{
    const double s = sineRuns() ? sineOfPhase() * sineDepth : 0.0;
    const double w = walkRuns() ? clampValue (walkPosition - walkMean, -walkLimit, walkLimit) : 0.0;
    return s + offset + w;
}

double DriftGenerator::uniformDraw() noexcept
{
    // 53 random bits from two 32-bit draws, so the sequence is the same on every platform.
    const std::uint32_t d1 = twister();
    const std::uint32_t d2 = twister();
    const double unit = (static_cast<double> (d2) * 2097152.0 + static_cast<double> (d1 >> 11)) * 0x1p-53;
    return lower + (upper - lower) * unit;
}

// One step of the walk from its position and running mean; gives the mean-removed walk.
[[gnu::always_inline]] inline double DriftGenerator::walkOnce (double& position, double& mean) noexcept
{
    const double u = uniformDraw();
    const double step = u * walkStep * walkRateScale * (1.0 - damping);
    position = clampValue (position + step, -walkLimit, walkLimit);

    if (std::abs (position) < kWalkFloor)
        position = 0.0;

    mean = (1.0 - walkMeanCoefficient) * position + walkMeanCoefficient * mean;

    if (std::abs (mean) < kWalkFloor)
        mean = 0.0;

    return clampValue (position - mean, -walkLimit, walkLimit);
}

double DriftGenerator::next() noexcept
{
    if (! std::isfinite (sampleRate) || sampleRate < rates::kMinBlockHz<double>)
        setSampleRate (rates::kDefaultHz<double>);

    if (! std::isfinite (sinePhase) || ! std::isfinite (walkPosition) || ! std::isfinite (walkMean)
        || ! std::isfinite (continuity))
        restart();

    double s = 0.0;

    if (sineRuns())
    {
        s = sineOfPhase() * sineDepth;
        sinePhase += sineIncrement;

        if (sinePhase >= kTwoPi)
            sinePhase -= kTwoPi;
    }

    const double w = walkRuns() ? walkOnce (walkPosition, walkMean) : 0.0;

    const double out = s + offset + w + continuity;
    continuity *= continuityDecay;

    if (std::abs (continuity) < kContinuityFloor)
        continuity = 0.0;

    lastOutput = out;
    return out;
}

// next() for a block, in passes: the sine phases step one by one, their sines are computed side by side,
// then the walk and the continuity term run through the block. Every sample gets the same operations in the
// same order as from next(); a finite state stays finite under the sanitised settings, so the checks next()
// makes per sample are made once.
void DriftGenerator::render (double* out, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    if (! std::isfinite (sampleRate) || sampleRate < rates::kMinBlockHz<double>)
        setSampleRate (rates::kDefaultHz<double>);

    if (! std::isfinite (sinePhase) || ! std::isfinite (walkPosition) || ! std::isfinite (walkMean)
        || ! std::isfinite (continuity))
        restart();

    if (sineRuns())
    {
        double phase = sinePhase;

        for (int i = 0; i < numSamples; ++i)
        {
            out[i] = phase;
            phase += sineIncrement;

            if (phase >= kTwoPi)
                phase -= kTwoPi;
        }

        sinePhase = phase;

        wide::run<scaledSinesOfPhases> (out, numSamples, sineDepth);
    }
    else
    {
        std::fill_n (out, numSamples, 0.0);
    }

    const bool walking = walkRuns();
    const double decay = continuityDecay;
    double position = walkPosition;
    double mean = walkMean;
    double carried = continuity;

    for (int i = 0; i < numSamples; ++i)
    {
        const double w = walking ? walkOnce (position, mean) : 0.0;
        out[i] = out[i] + offset + w + carried;
        carried *= decay;

        if (std::abs (carried) < kContinuityFloor)
            carried = 0.0;
    }

    walkPosition = position;
    walkMean = mean;
    continuity = carried;
    lastOutput = out[numSamples - 1];
}

void DriftGenerator::configure (const Settings& requested) noexcept
{
    Settings s;
    s.offset = std::isfinite (requested.offset) ? requested.offset : 0.0;
    s.sineDepth = nonNegativeOrZero (requested.sineDepth);
    s.walkLimit = nonNegativeOrZero (requested.walkLimit);
    s.sineRateHz = std::min (nonNegativeOrZero (requested.sineRateHz), kMaxSineRateHz);
    s.walkEnabled = requested.walkEnabled;
    s.walkStep = nonNegativeOrZero (requested.walkStep);
    s.damping = clampValue (std::isfinite (requested.damping) ? requested.damping : 0.0, 0.0, kMaxDamping);

    // The engine re-sends its settings every sample; an unchanged record leaves the state as it is.
    if (s.offset == offset && s.sineDepth == sineDepth && s.walkLimit == walkLimit && s.sineRateHz == sineRateHz
        && s.walkEnabled == walkEnabled && s.walkStep == walkStep && s.damping == damping)
        return;

    const double before = outputWithoutContinuity() + continuity;

    offset = s.offset;
    sineDepth = s.sineDepth;
    walkLimit = s.walkLimit;
    sineRateHz = s.sineRateHz;
    walkEnabled = s.walkEnabled;
    walkStep = s.walkStep;
    damping = s.damping;

    recomputeSineIncrement();

    walkPosition = walkLimit > 0.0 ? clampValue (walkPosition, -walkLimit, walkLimit) : 0.0;
    walkMean = walkLimit > 0.0 ? clampValue (walkMean, -walkLimit, walkLimit) : 0.0;

    continuity = before - outputWithoutContinuity();

    if (! std::isfinite (continuity))
        restart();
}

void DriftGenerator::reset (double value) noexcept
{
    if (! std::isfinite (value))
        value = offset;

    twister.seed (seed);
    sinePhase = 0.0;
    walkPosition = 0.0;
    walkMean = 0.0;
    continuity = 0.0;
    lastOutput = value;
}

void DriftGenerator::reseed (std::uint32_t newSeed) noexcept
{
    const double before = outputWithoutContinuity() + continuity;

    seed = newSeed;
    twister.seed (seed);
    walkPosition = 0.0;
    walkMean = 0.0;
    continuity = before - outputWithoutContinuity();

    if (! std::isfinite (continuity))
    {
        lastOutput = offset;
        continuity = 0.0;
        sinePhase = 0.0;
    }
}

} // namespace pellingworth::quorvelle
