/*
 * Turns one or two modulation inputs into a left and a right gain, one pair per call to process.
 * configure sanitises the settings and rebuilds the smoothing coefficients. process then blends
 * and scales the inputs into positions, smooths them, maps them to target gains through
 * targetGains and smooths the gains toward those targets. Targets are cached against the last
 * positions, so a steady position costs no exp or trig calls. prepare sets the rate the
 * coefficients depend on.
 */
#include "PlacementPanCore.h"

#include "FloatSafety.h"

#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr double kDefaultRateHz = 48000.0;
    constexpr double kMinRateHz = 1000.0;
    constexpr float kMinLevelDb = -60.0f;
    constexpr float kMaxLevelDb = 12.0f;
    constexpr float kMaxDepthDb = 12.0f;
    constexpr float kMaxInputScale = 2.0f;
    constexpr float kMaxSmoothingMs = 200.0f;
    constexpr float kQuarterPi = 0.7853982f;

    // Returns the one-pole pole: each step moves a fraction 1 − coefficient toward the target. For
    // 10 ms at 48000 Hz the time constant is 480 samples, so the result is exp (−1 / 480) ≈
    // 0.99792. Zero, negative or NaN times give 0, which process treats as an instant jump.
    double smoothingCoefficient (float ms, double rate) noexcept
    {
        return ms > 0.0f ? std::exp (-1.0 / (static_cast<double> (ms) * 0.001 * rate)) : 0.0;
    }

    constexpr float kNepersPerDb = 0.11512925f; // ln (10) / 20

    float dbToGain (float db) noexcept
    {
        // exp (dB · ln 10 / 20) equals 10^(dB / 20); −6 dB gives about 0.501.
        return std::exp (db * kNepersPerDb);
    }

    double finiteOrZero (double x) noexcept
    {
        return std::isfinite (x) ? x : 0.0;
    }

    double cleanGain (double g) noexcept
    {
        // A decaying gain ends at exactly 0 instead of lingering as a value isSubnormal reports.
        return (std::isfinite (g) && ! isSubnormal (static_cast<float> (g))) ? g : 0.0;
    }
}

void PlacementPanCore::prepare (double rate) noexcept
{
    sampleRate = (std::isfinite (rate) && rate >= kMinRateHz) ? rate : kDefaultRateHz;
    recomputeCoefficients();
    reset();
    prepared = true;
}

void PlacementPanCore::recomputeCoefficients() noexcept
{
    positionCoefficient = smoothingCoefficient (positionSmoothingMs, sampleRate);
    gainCoefficient = smoothingCoefficient (gainSmoothingMs, sampleRate);
}

void PlacementPanCore::configure (const Settings& s) noexcept
{
    // True only on the switch from unlinked to linked, so the right state is copied from the left
    // once, at the end.
    const bool linking = s.linkedInputs && ! linkedInputs;

    enabled = s.enabled;
    law = s.law < 2 ? s.law : static_cast<std::uint8_t> (decibelLaw);
    levelDb = sanitised (s.levelDb, 0.0f, kMinLevelDb, kMaxLevelDb);
    baseGain = dbToGain (levelDb);
    depthDb = sanitised (s.depthDb, 0.0f, 0.0f, kMaxDepthDb);
    opposite = s.opposite;
    width = sanitised (s.width, 0.0f, 0.0f, 1.0f);
    separation = sanitised (s.separation, 1.0f, 0.0f, 1.0f);
    inputScale = sanitised (s.inputScale, 1.0f, 0.0f, kMaxInputScale);
    positionSmoothingMs = sanitised (s.positionSmoothingMs, 0.0f, 0.0f, kMaxSmoothingMs);
    gainSmoothingMs = sanitised (s.gainSmoothingMs, 0.0f, 0.0f, kMaxSmoothingMs);
    linkedInputs = s.linkedInputs;
    recomputeCoefficients();
    // Level, depth, width or law may have changed while the positions did not, so the cached
    // targets must be rebuilt.
    lastTargetsValid = false;
    // This is exactly the case where process reduces to clamping the left input. Separation 1
    // removes blending, the input scale is 1, the inputs are linked, and zero coefficients make
    // positions and gains jump to their targets.
    mirroredDecibel = enabled && law == decibelLaw && depthDb != 0.0f && opposite && separation == 1.0f
                      && inputScale == 1.0f && linkedInputs && positionCoefficient == 0.0 && gainCoefficient == 0.0;

    if (linking)
    {
        positionRight = positionLeft;
        gainRight = gainLeft;
    }
}

std::pair<float, float> PlacementPanCore::targetGains (float posL, float posR) const noexcept
{
    const float g = baseGain;
    const bool panning = enabled && ((law == decibelLaw && depthDb != 0.0f) || (law == equalPowerLaw && width != 0.0f));

    if (! panning)
        return { g, g };

    if (law == equalPowerLaw)
    {
        // Positions −1..1 scaled by width map to angles 0..π/2. At position 0 both sides get cos
        // (π/4) ≈ 0.707 of g. The clamp keeps rounding inside 0..g.
        const float angleL = (width * posL + 1.0f) * kQuarterPi;
        const float angleR = linkedInputs ? angleL : (width * posR + 1.0f) * kQuarterPi;
        return { clampValue (std::cos (angleL) * g, 0.0f, g), clampValue (std::sin (angleR) * g, 0.0f, g) };
    }

    // Each side moves depthDb per unit of position around levelDb. With depth 6, level 0 and
    // position 0.5, the left gain is +3 dB ≈ 1.413 and an opposite right gain is −3 dB ≈ 0.708.
    const float left = dbToGain (depthDb * posL + levelDb);

    // Opposite movement of one shared position mirrors the left gain around the base gain.
    if (opposite && posR == posL && left > 0.0f)
        return { left, g * g / left };

    return { left, dbToGain (depthDb * (opposite ? -posR : posR) + levelDb) };
}

std::pair<float, float> PlacementPanCore::process (float mL, float mR) noexcept
{
    if (mirroredDecibel)
        return mirroredDecibelGains (static_cast<float> (clampValue (finiteOrZero (mL), -1.0, 1.0)));

    const double inL = finiteOrZero (mL);
    const double inR = linkedInputs ? inL : finiteOrZero (mR);

    // Each input is blended toward the mean of both. With inputs 1 and 0 and separation 0.5, t is
    // 0.125, so the positions become 0.625 and 0.125 before scaling and clamping.
    const double t = (inL + inR) * 0.5 * (1.0 - separation);
    const double uL = clampValue ((inL * separation + t) * inputScale, -1.0, 1.0);
    const double uR = clampValue ((inR * separation + t) * inputScale, -1.0, 1.0);

    if (positionCoefficient > 0.0)
    {
        positionLeft += (uL - positionLeft) * (1.0 - positionCoefficient);
        positionRight += (uR - positionRight) * (1.0 - positionCoefficient);
    }
    else
    {
        positionLeft = uL;
        positionRight = uR;
    }

    // The comparison is exact, so targetGains reruns only when a smoothed position really moved or
    // the cache was invalidated.
    if (! lastTargetsValid || positionLeft != lastPositionLeft || positionRight != lastPositionRight)
    {
        lastTargets = targetGains (static_cast<float> (positionLeft), static_cast<float> (positionRight));
        lastPositionLeft = positionLeft;
        lastPositionRight = positionRight;
        lastTargetsValid = true;
    }

    if (gainCoefficient > 0.0)
    {
        gainLeft += (lastTargets.first - gainLeft) * (1.0 - gainCoefficient);
        gainRight += (lastTargets.second - gainRight) * (1.0 - gainCoefficient);
    }
    else
    {
        gainLeft = lastTargets.first;
        gainRight = lastTargets.second;
    }

    gainLeft = cleanGain (gainLeft);
    gainRight = cleanGain (gainRight);
    return { static_cast<float> (gainLeft), static_cast<float> (gainRight) };
}

// process() for the mirrored decibel case, step for step: positions and gains take their targets directly.
std::pair<float, float> PlacementPanCore::mirroredDecibelGains (float position) noexcept
{
    const auto p = static_cast<double> (position);

    if (! lastTargetsValid || p != lastPositionLeft || p != lastPositionRight)
    {
        const float left = dbToGain (depthDb * position + levelDb);
        // g² / left equals the gain at levelDb − depthDb · position; the direct formula covers a
        // left gain of zero.
        lastTargets = { left, left > 0.0f ? baseGain * baseGain / left : dbToGain (depthDb * -position + levelDb) };
        lastPositionLeft = lastPositionRight = p;
        lastTargetsValid = true;
    }

    // Storing positions and gains lets process continue from this state once configure leaves the
    // fast path.
    positionLeft = positionRight = p;
    gainLeft = cleanGain (lastTargets.first);
    gainRight = cleanGain (lastTargets.second);
    return { static_cast<float> (gainLeft), static_cast<float> (gainRight) };
}

void PlacementPanCore::reset() noexcept
{
    positionLeft = positionRight = 0.0;
    gainLeft = gainRight = baseGain;
    lastTargetsValid = false;
}

} // namespace pellingworth::quorvelle
