/*
 * Turns a pair of position values in -1..1 into a left and a right gain. It uses either a decibel
 * law, where gain is the level plus depth times position in dB, or an equal-power law on a
 * quarter-circle angle. process() mixes the inputs by separation, scales and clamps them, smooths
 * the positions, recomputes the target gains only when a position changes, and then smooths the
 * gains. configure() decides whether the mirrored decibel case applies; in that case positions and
 * gains take their targets directly, and processLinkedBlock() fills whole blocks using a series in
 * place of std::exp. prepare() sets the rate, recomputes the coefficients and resets the state.
 */
#include "engine/dsp/PlacementPanCore.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"
#include "engine/dsp/WideVectors.h"

#include <cmath>
#include <tuple>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kMinLevelDb = -60.0f;
    constexpr float kMaxLevelDb = 12.0f;
    constexpr float kMaxDepthDb = 12.0f;
    constexpr float kMaxInputScale = 2.0f;
    constexpr float kMaxSmoothingMs = 200.0f;
    constexpr float kQuarterPi = 0.7853982f;

    double smoothingCoefficient (float ms, double rate) noexcept
    {
        // For example, 10 ms at 48000 Hz gives exp(-1/480), about 0.99792; 0 ms gives 0, which the
        // callers treat as no smoothing.
        return ms > 0.0f ? std::exp (-1.0 / (static_cast<double> (ms) * 0.001 * rate)) : 0.0;
    }

    constexpr float kNepersPerDb = 0.11512925f; // ln (10) / 20

    float dbToGain (float db) noexcept
    {
        // For example, 6 dB gives exp(0.6908), about 1.995.
        return std::exp (db * kNepersPerDb);
    }

    // e^x for |x| <= kMaxDepthDb * kNepersPerDb (1.39): Taylor terms to x^11, within a float step of std::exp.
    float expNearZero (float x) noexcept
    {
        return 1.0f + x * (1.0f + x * (0.5f + x * (1.0f / 6.0f + x * (1.0f / 24.0f + x * (1.0f / 120.0f
               + x * (1.0f / 720.0f + x * (1.0f / 5040.0f + x * (1.0f / 40320.0f + x * (1.0f / 362880.0f
               + x * (1.0f / 3628800.0f + x * (1.0f / 39916800.0f)))))))))));
    }

    double finiteOrZero (double x) noexcept
    {
        return std::isfinite (x) ? x : 0.0;
    }

    // A position input as the mirrored law takes it: clamped to -1..1, and 0 when not finite.
    float usablePosition (float p) noexcept
    {
        // The value is clamped first and then zeroed when not finite, so an infinite position
        // gives 0 rather than plus or minus 1.
        return keptOrZero (clampedNumber (p, -1.0f, 1.0f), hasFiniteBits (p));
    }

    // Left gain e^(depth p) and its mirror g2 / left for each position; positions may be either output.
    [[gnu::always_inline]] inline void mirroredDecibelGainsOf (const float* positions, float* gainsLeft, float* gainsRight,
                                                               int numSamples, float depthNepers, float g2) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float left = expNearZero (depthNepers * usablePosition (positions[i]));
            gainsLeft[i] = finiteNormalOrZero (left);
            // For example, with a depth of 6 dB, g2 of 1 and position 0.5, the left gain is
            // e^0.345, about 1.41, and the right gain is 1 / 1.41, about 0.71.
            gainsRight[i] = finiteNormalOrZero (g2 / left);
        }
    }

    double cleanGain (double g) noexcept
    {
        // Gains that are not finite, or that would be subnormal as floats, become 0; because
        // callers store the result back, the smoothed gain state is cleared too.
        return (std::isfinite (g) && ! isSubnormal (static_cast<float> (g))) ? g : 0.0;
    }
}

void PlacementPanCore::prepare (double rate) noexcept
{
    // Rates below the minimum block rate, or not finite, fall back to the default rate.
    sampleRate = (std::isfinite (rate) && rate >= rates::kMinBlockHz<double>) ? rate : rates::kDefaultHz<double>;
    recomputeCoefficients();
    // reset() sets the gains from baseGain, so they restart at the configured level.
    reset();
    prepared = true;
}

void PlacementPanCore::recomputeCoefficients() noexcept
{
    positionCoefficient = smoothingCoefficient (current.positionSmoothingMs, sampleRate);
    gainCoefficient = smoothingCoefficient (current.gainSmoothingMs, sampleRate);
}

void PlacementPanCore::configure (const Settings& s) noexcept
{
    // Linking is detected against the previous settings before they are overwritten, so it takes
    // effect only on the call that switches it on.
    const bool linking = s.linkedInputs && ! current.linkedInputs;

    current.enabled = s.enabled;
    // An out-of-range law falls back to the decibel law.
    current.law = s.law < 2 ? s.law : static_cast<std::uint8_t> (decibelLaw);
    current.levelDb = sanitised (s.levelDb, 0.0f, kMinLevelDb, kMaxLevelDb);
    // baseGain is refreshed here, so reset() and targetGains() see the new level immediately.
    baseGain = dbToGain (current.levelDb);
    current.depthDb = sanitised (s.depthDb, 0.0f, 0.0f, kMaxDepthDb);
    current.opposite = s.opposite;
    current.width = sanitised (s.width, 0.0f, 0.0f, 1.0f);
    current.separation = sanitised (s.separation, 1.0f, 0.0f, 1.0f);
    current.inputScale = sanitised (s.inputScale, 1.0f, 0.0f, kMaxInputScale);
    current.positionSmoothingMs = sanitised (s.positionSmoothingMs, 0.0f, 0.0f, kMaxSmoothingMs);
    current.gainSmoothingMs = sanitised (s.gainSmoothingMs, 0.0f, 0.0f, kMaxSmoothingMs);
    current.linkedInputs = s.linkedInputs;
    recomputeCoefficients();
    // Any settings change invalidates the cached targets, even when the positions stay the same.
    lastTargetsValid = false;
    // Only when all of these hold does process() reduce to mirroredDecibelGains(): enabled,
    // decibel law, non-zero depth, opposite movement, full separation, unit scale, linked inputs
    // and no smoothing on either stage.
    mirroredDecibel = current.enabled && current.law == decibelLaw && current.depthDb != 0.0f && current.opposite && current.separation == 1.0f
                      && current.inputScale == 1.0f && current.linkedInputs && positionCoefficient == 0.0 && gainCoefficient == 0.0;

    if (linking)
    {
        positionRight = positionLeft;
        // The right smoothers continue from the left ones at the moment of linking.
        gainRight = gainLeft;
    }
}

std::pair<float, float> PlacementPanCore::targetGains (float posL, float posR) const noexcept
{
    const float g = baseGain;
    // With no depth under the decibel law, or no width under the equal-power law, both gains are
    // just the base gain.
    const bool panning = current.enabled && ((current.law == decibelLaw && current.depthDb != 0.0f) || (current.law == equalPowerLaw && current.width != 0.0f));

    if (! panning)
        return { g, g };

    if (current.law == equalPowerLaw)
    {
        // For example, width 1 and position 0 give an angle of pi/4, so both gains are g times
        // about 0.707; position 1 gives pi/2, so the left gain is 0 and the right gain is g.
        const float angleL = (current.width * posL + 1.0f) * kQuarterPi;
        const float angleR = current.linkedInputs ? angleL : (current.width * posR + 1.0f) * kQuarterPi;
        // The clamp holds each gain within 0..g, so a cosine that rounds just below zero at the
        // edge gives 0.
        return { clampValue (std::cos (angleL) * g, 0.0f, g), clampValue (std::sin (angleR) * g, 0.0f, g) };
    }

    const float left = dbToGain (current.depthDb * posL + current.levelDb);

    // Opposite movement of one shared position mirrors the left gain around the base gain.
    if (current.opposite && posR == posL && left > 0.0f)
        return { left, g * g / left };

    // Otherwise the right gain uses its own position, negated when opposite; for example, level 0
    // dB, depth 6 dB and a right position of 0.5 with opposite set give -3 dB, about 0.708.
    return { left, dbToGain (current.depthDb * (current.opposite ? -posR : posR) + current.levelDb) };
}

std::pair<float, float> PlacementPanCore::process (float mL, float mR) noexcept
{
    // The position is clamped here because this case has no input scaling to apply.
    if (mirroredDecibel)
        return mirroredDecibelGains (static_cast<float> (clampValue (finiteOrZero (mL), -1.0, 1.0)));

    const double inL = finiteOrZero (mL);
    const double inR = current.linkedInputs ? inL : finiteOrZero (mR);

    // Separation blends each input with the mean of both: at 0 both become the mean, at 1 each
    // keeps its own value. For example, inL 1, inR 0 and separation 0.5 give t = 0.25, uL = 0.75
    // and uR = 0.25.
    const double t = (inL + inR) * 0.5 * (1.0 - current.separation);
    const double uL = clampValue ((inL * current.separation + t) * current.inputScale, -1.0, 1.0);
    const double uR = clampValue ((inR * current.separation + t) * current.inputScale, -1.0, 1.0);

    if (positionCoefficient > 0.0)
    {
        // Each step moves the smoothed position a (1 - coefficient) fraction of the way to its
        // target.
        positionLeft += (uL - positionLeft) * (1.0 - positionCoefficient);
        positionRight += (uR - positionRight) * (1.0 - positionCoefficient);
    }
    else
    {
        positionLeft = uL;
        positionRight = uR;
    }

    // Targets need std::exp or trigonometric calls, so they are recomputed only when a smoothed
    // position changes or after configure() or reset().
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

    // Cleaning writes back into the smoothing state, so a NaN cannot stay in the smoother.
    gainLeft = cleanGain (gainLeft);
    gainRight = cleanGain (gainRight);
    return { static_cast<float> (gainLeft), static_cast<float> (gainRight) };
}

void PlacementPanCore::processLinkedBlock (const float* positions, float* gainsLeft, float* gainsRight,
                                           int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    // The mirrored decibel law without an offset keeps its exponent within +-kMaxDepthDb dB, where a short
    // series agrees with std::exp to float rounding and, unlike the library call, vectorises.
    if (! mirroredDecibel || current.levelDb != 0.0f)
    {
        // Each sample feeds the same position to both inputs.
        for (int i = 0; i < numSamples; ++i)
            std::tie (gainsLeft[i], gainsRight[i]) = process (positions[i], positions[i]);
        return;
    }

    // For example, a depth of 12 dB is about 1.3816 nepers, the largest exponent the series has to
    // cover.
    const float depthNepers = current.depthDb * kNepersPerDb;
    // The level is 0 dB on this path, so baseGain is 1 and g2 is 1.
    const float g2 = baseGain * baseGain;
    const float position = usablePosition (positions[numSamples - 1]); // read before gainsLeft may overwrite it
    wide::run<mirroredDecibelGainsOf> (positions, gainsLeft, gainsRight, numSamples, depthNepers, g2);

    // Left as the per-sample path would leave it.
    positionLeft = positionRight = lastPositionLeft = lastPositionRight = static_cast<double> (position);
    // The cache then holds the block's last gains, so a following process() call with the same
    // position reuses them.
    lastTargets = { gainsLeft[numSamples - 1], gainsRight[numSamples - 1] };
    lastTargetsValid = true;
    gainLeft = lastTargets.first;
    gainRight = lastTargets.second;
}

// process() for the mirrored decibel case, step for step: positions and gains take their targets directly.
std::pair<float, float> PlacementPanCore::mirroredDecibelGains (float position) noexcept
{
    const auto p = static_cast<double> (position);

    // Both cached positions must match, because the general path may have left them different.
    if (! lastTargetsValid || p != lastPositionLeft || p != lastPositionRight)
    {
        const float left = dbToGain (current.depthDb * position + current.levelDb);
        // The mirror needs a positive left gain; otherwise the right gain is computed directly
        // from the negated position.
        lastTargets = { left, left > 0.0f ? baseGain * baseGain / left : dbToGain (current.depthDb * -position + current.levelDb) };
        lastPositionLeft = lastPositionRight = p;
        lastTargetsValid = true;
    }

    positionLeft = positionRight = p;
    gainLeft = cleanGain (lastTargets.first);
    gainRight = cleanGain (lastTargets.second);
    return { static_cast<float> (gainLeft), static_cast<float> (gainRight) };
}

void PlacementPanCore::reset() noexcept
{
    positionLeft = positionRight = 0.0;
    // Gains restart at the base gain rather than 0, so a freshly reset pan applies the level at
    // once.
    gainLeft = gainRight = baseGain;
    lastTargetsValid = false;
}

} // namespace pellingworth::quorvelle
