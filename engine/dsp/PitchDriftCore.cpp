/*
 * Runs two control inputs through two pairs of one-pole low-pass filters. The first pair smooths
 * the gained inputs; the second pair smooths the chosen depth times the left first-stage output
 * for the left channel, and times a blend of both first-stage outputs for the right. configure()
 * keeps a sanitised copy of the settings and reapplies the filter times only when they change,
 * while prepare() sets the rate on all four filters. When both times are 0, every filter is
 * transparent and process() goes through processBlock(), whose block path computes the same values
 * without calling the filters and then stores the last sample's values as their state.
 */
#include "engine/dsp/PitchDriftCore.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <cmath>
#include <tuple>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kPi = 3.14159265f;
    constexpr float kMaxDepthMode1 = 2.0f;
    constexpr float kMaxInputGain = 2.0f;
    constexpr float kMaxSmoothingMs = 200.0f;

    float finiteOrZero (float x) noexcept
    {
        // NaN and infinity become 0; any finite value, including subnormals, passes unchanged to
        // the filters.
        return keptOrZero (x, hasFiniteBits (x));
    }

    // What leaves the core: 0 for anything not finite and for subnormals.
    float clean (float x) noexcept
    {
        return finiteNormalOrZero (x);
    }

    // What a transparent filter makes of its input: subnormals and -0 become 0.
    float passed (float x) noexcept
    {
        return keptOrZero (x, ! isZeroOrSubnormal (x));
    }
}

void PitchDriftCore::prepare (double rate) noexcept
{
    // Rates below the minimum block rate, or not finite, fall back to the default rate.
    sampleRate = (std::isfinite (rate) && rate >= rates::kMinBlockHz<double>) ? rate : rates::kDefaultHz<double>;

    for (auto* filter : { &firstLeft, &firstRight, &secondLeft, &secondRight })
        filter->setSampleRate (sampleRate);

    // The filter times are applied after the rate is set, so their coefficients use the new rate.
    applyFilterTimes();
    prepared = true;
}

void PitchDriftCore::applyFilterTimes() noexcept
{
    firstLeft.setTimeMs (current.smoothing1Ms);
    firstRight.setTimeMs (current.smoothing1Ms);
    secondLeft.setTimeMs (current.smoothing2Ms);
    secondRight.setTimeMs (current.smoothing2Ms);
    filtersTransparent = firstLeft.isTransparent() && firstRight.isTransparent()
                         && secondLeft.isTransparent() && secondRight.isTransparent();
}

void PitchDriftCore::configure (const Settings& s) noexcept
{
    // Linking is detected against the previous settings before they are overwritten, so the right
    // filters are synced only on the call that switches linking on.
    const bool linking = s.linked && ! current.linked;

    current.enabled = s.enabled;
    // Modes above 1 fall back to mode 0.
    current.mode = s.mode < 2 ? s.mode : 0;
    current.depthMode0 = sanitised (s.depthMode0, 0.0f, 0.0f, kPi);
    current.depthMode1 = sanitised (s.depthMode1, 0.0f, 0.0f, kMaxDepthMode1);
    current.blend = sanitised (s.blend, 0.0f, 0.0f, 1.0f);
    current.inputGain = sanitised (s.inputGain, 0.0f, 0.0f, kMaxInputGain);

    const float newSmoothing1 = sanitised (s.smoothing1Ms, 0.0f, 0.0f, kMaxSmoothingMs);
    const float newSmoothing2 = sanitised (s.smoothing2Ms, 0.0f, 0.0f, kMaxSmoothingMs);
    // The comparison is made after sanitising, so repeating the same out-of-range value does not
    // count as a change and the coefficients are left alone.
    const bool timesChanged = newSmoothing1 != current.smoothing1Ms || newSmoothing2 != current.smoothing2Ms;
    current.smoothing1Ms = newSmoothing1;
    current.smoothing2Ms = newSmoothing2;
    current.linked = s.linked;

    if (timesChanged)
        applyFilterTimes();

    if (linking)
    {
        // The right filters start from the left filters' states at the moment of linking.
        firstRight.setState (firstLeft.getState());
        secondRight.setState (secondLeft.getState());
    }
}

std::pair<float, float> PitchDriftCore::process (float a, float b) noexcept
{
    if (filtersTransparent)
    {
        std::pair<float, float> out;
        processBlock (&a, &b, &out.first, &out.second, 1);
        return out;
    }

    // A disabled core feeds its filters zeros, so their states decay towards 0 instead of
    // freezing.
    if (! current.enabled)
        a = b = 0.0f;

    const float l = firstLeft.process (finiteOrZero (current.inputGain * a));
    const float m = current.linked ? l : firstRight.process (finiteOrZero (current.inputGain * b));
    // For example, blend 0.25 with l = 0.4 and m = 0.8 gives o = 0.75 * 0.4 + 0.25 * 0.8 = 0.5.
    const float o = current.linked ? l : (1.0f - current.blend) * l + current.blend * m;
    const float depth = current.mode == 1 ? current.depthMode1 : current.depthMode0;

    // The left output uses only the left first-stage output; blend affects only the right channel.
    const float left = clean (secondLeft.process (depth * l));
    const float right = current.linked ? left : clean (secondRight.process (depth * o));
    return { left, right };
}

void PitchDriftCore::processBlock (const float* a, const float* b, float* left, float* right, int numSamples) noexcept
{
    // Filters that are not transparent need their state updated each sample, so the block falls
    // back to process() for every sample; a count of zero or less also lands here and does
    // nothing.
    if (! filtersTransparent || numSamples <= 0)
    {
        for (int i = 0; i < numSamples; ++i)
            std::tie (left[i], right[i]) = process (a[i], b[i]);
        return;
    }

    // Every filter transparent: each passes its input on (subnormals and -0 as 0) and keeps it as its state,
    // so a later change of time starts the filters from where they would have been. A disabled core sees zeros.
    const float gain = current.enabled ? current.inputGain : 0.0f;
    const float blend = current.blend;
    const float depth = current.mode == 1 ? current.depthMode1 : current.depthMode0;

    struct Step
    {
        float l, m, secondL, secondR;
    };

    // Mirrors process() for transparent filters: each call to passed() stands in for one filter's
    // output.
    const auto step = [=] (float x, float y, auto isLinked) noexcept
    {
        constexpr bool linked = decltype (isLinked)::value;
        Step s {};
        s.l = passed (finiteOrZero (gain * x));
        s.m = linked ? s.l : passed (finiteOrZero (gain * y));
        s.secondL = passed (depth * s.l);
        s.secondR = linked ? s.secondL : passed (depth * ((1.0f - blend) * s.l + blend * s.m));
        return s;
    };

    const auto run = [&] (auto isLinked) noexcept
    {
        const Step last = step (a[numSamples - 1], b[numSamples - 1], isLinked); // read before the outputs may overwrite it

        for (int i = 0; i < numSamples; ++i)
        {
            const Step s = step (a[i], b[i], isLinked);
            left[i] = clean (s.secondL);
            right[i] = clean (s.secondR);
        }

        // Each filter's state becomes its last input, as passOn() would have left it after the
        // final sample.
        firstLeft.setState (last.l);
        secondLeft.setState (last.secondL);

        // When linked, the right filters are left untouched, because process() does not run them
        // in that case either.
        if (! decltype (isLinked)::value)
        {
            firstRight.setState (last.m);
            secondRight.setState (last.secondR);
        }
    };

    if (current.linked)
        run (std::true_type {});
    else
        run (std::false_type {});
}

void PitchDriftCore::reset() noexcept
{
    for (auto* filter : { &firstLeft, &firstRight, &secondLeft, &secondRight })
        filter->clear();
}

} // namespace pellingworth::quorvelle
