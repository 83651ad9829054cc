/*
 * Keeps two phase accumulators, left and right, that advance once per sample and writes each
 * sample's phase in cycles together with its frequency. The base frequency comes from the region:
 * 60 Hz for region 1, otherwise 50 Hz. render() only zeros its outputs until prepare() has
 * accepted a rate; prepare() sets the left phase to 0 and the right phase to the stored offset.
 * prepare() and setRegion() both reset the fixed frequency to the region's base with a zero
 * offset. With both deviation buffers null, render() advances at the fixed frequency; otherwise it
 * uses the base plus each sample's deviation, and falls back to the fixed frequency when that sum
 * is unusable.
 */
#include "engine/dsp/MainsPhaseSource.h"

#include <cmath>
#include <type_traits>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kEuropeHz = 50.0f;
    constexpr float kAmericasHz = 60.0f;

    // Any region other than 1 maps to 50 Hz.
    float mainsFrequencyFor (std::uint8_t region) noexcept
    {
        return region == 1 ? kAmericasHz : kEuropeHz;
    }

    // Null buffers are skipped, so render() zeros only the outputs it was given.
    void fillZero (float* buffer, int numSamples) noexcept
    {
        if (buffer != nullptr)
            for (int i = 0; i < numSamples; ++i)
                buffer[i] = 0.0f;
    }
}

// The usual overshoots from one advance (0..2 and -1..0) are folded with a single add or subtract,
// so the per-sample path avoids fmod; for example, 1.25 gives 0.25 and -0.25 gives 0.75.
double MainsPhaseSource::wrapToCycle (double x) noexcept
{
    if (! std::isfinite (x))
        return 0.0;

    if (x >= 0.0 && x < 1.0)
        return x;

    if (x >= 1.0 && x < 2.0)
        return x - 1.0;

    if (x > -1.0 && x < 0.0)
        return x + 1.0;

    // fmod keeps the sign of x, so -2.25 folds to -0.25, and the next step lifts it to 0.75.
    double folded = std::fmod (x, 1.0);

    if (folded < 0.0)
        folded += 1.0;

    // A tiny negative remainder plus 1 can round to exactly 1.0; mapping that to 0 keeps the
    // result below 1.
    return folded == 1.0 ? 0.0 : folded;
}

void MainsPhaseSource::prepare (double rate) noexcept
{
    // A rate that is not finite or not positive leaves the source unprepared, so render() writes
    // zeros instead of dividing by that rate.
    if (std::isfinite (rate) && rate > 0.0)
    {
        sampleRate = rate;
        prepared = true;
        phaseL = 0.0;
        // The right phase starts at the offset held before this call; setFrequency() below then
        // clears the offset to 0, so a later reset() starts both phases at 0 unless setFrequency()
        // is given a new offset.
        phaseR = wrapToCycle (phaseOffset);
    }
    else
    {
        sampleRate = 0.0;
        prepared = false;
    }

    // This runs even when the rate was rejected, so the fixed frequency follows the region either
    // way.
    f0 = mainsFrequencyFor (region);
    setFrequency (f0, 0.0f);
}

void MainsPhaseSource::setRegion (std::uint8_t newRegion) noexcept
{
    // Out-of-range regions fall back to region 0, which is 50 Hz.
    if (newRegion > 1)
        newRegion = 0;

    // An unchanged region returns early, so a frequency or offset set through setFrequency()
    // survives repeated calls with the same region.
    if (newRegion == region)
        return;

    region = newRegion;
    f0 = mainsFrequencyFor (region);
    setFrequency (f0, 0.0f);
}

void MainsPhaseSource::setFrequency (float hz, float offset) noexcept
{
    // The upper bound is exclusive: 0 Hz, NaN and 100000 Hz all give the 50 Hz default.
    const bool usable = std::isfinite (hz) && hz > 0.0f && static_cast<double> (hz) < kMaxFrequencyHz;
    frequency = usable ? hz : kDefaultFrequencyHz;
    phaseOffset = std::isfinite (offset) ? static_cast<float> (wrapToCycle (offset)) : 0.0f;
}

void MainsPhaseSource::render (float* outPhaseL, float* outPhaseR, float* freqL, float* freqR,
                               const float* devL, const float* devR, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    if (! prepared)
    {
        fillZero (outPhaseL, numSamples);
        fillZero (outPhaseR, numSamples);
        fillZero (freqL, numSamples);
        fillZero (freqR, numSamples);
        return;
    }

    const auto fixed = static_cast<double> (frequency);

    // Without deviations, both channels advance by one shared increment. Each phase is written
    // before it advances, so the first sample shows the starting phase.
    if (devL == nullptr && devR == nullptr)
    {
        const double increment = fixed / sampleRate;

        for (int i = 0; i < numSamples; ++i)
        {
            if (outPhaseL != nullptr) outPhaseL[i] = static_cast<float> (phaseL);
            if (outPhaseR != nullptr) outPhaseR[i] = static_cast<float> (phaseR);
            if (freqL != nullptr) freqL[i] = frequency;
            if (freqR != nullptr) freqR[i] = frequency;
            phaseL = wrapToCycle (phaseL + increment);
            phaseR = wrapToCycle (phaseR + increment);
        }

        return;
    }

    // Deviations are added to the region base f0, not to the frequency given by setFrequency();
    // that frequency serves only as the fallback.
    const auto base = static_cast<double> (f0);

    // For example, a 50 Hz base with a deviation of -60 gives -10 Hz, which is unusable, so that
    // sample takes the fixed frequency.
    const auto usable = [fixed] (double hz) noexcept
    {
        return (std::isfinite (hz) && hz > 0.0 && hz < kMaxFrequencyHz) ? hz : fixed;
    };

    // With every buffer present (the engine's case) the loop is compiled without the per-sample checks.
    const auto run = [&] (auto everyBuffer) noexcept
    {
        // all is a compile-time constant, so with every buffer present the null tests fold away;
        // devR is compared with devL only in that case, because only then is devR known to be
        // readable.
        constexpr bool all = decltype (everyBuffer)::value;

        for (int i = 0; i < numSamples; ++i)
        {
            const double hzL = usable (((all || devL != nullptr) ? static_cast<double> (devL[i]) : 0.0) + base);
            const double hzR = (all && devR[i] == devL[i])
                                   ? hzL
                                   : usable (((all || devR != nullptr) ? static_cast<double> (devR[i]) : 0.0) + base);

            if (all || freqL != nullptr) freqL[i] = static_cast<float> (hzL);
            if (all || freqR != nullptr) freqR[i] = static_cast<float> (hzR);
            if (all || outPhaseL != nullptr) outPhaseL[i] = static_cast<float> (phaseL);
            if (all || outPhaseR != nullptr) outPhaseR[i] = static_cast<float> (phaseR);

            // Equal phases advanced by equal frequencies stay equal (the usual case): one advance serves both.
            const bool together = phaseR == phaseL && hzR == hzL;
            // The increment is divided out per sample, because the frequency can change from one
            // sample to the next.
            phaseL = wrapToCycle (phaseL + hzL / sampleRate);
            phaseR = together ? phaseL : wrapToCycle (phaseR + hzR / sampleRate);
        }
    };

    // The unchecked variant may run only when all six pointers are non-null.
    if (devL != nullptr && devR != nullptr && freqL != nullptr && freqR != nullptr && outPhaseL != nullptr
        && outPhaseR != nullptr)
        run (std::true_type {});
    else
        run (std::false_type {});
}

void MainsPhaseSource::reset() noexcept
{
    // Gives the same starting phases as prepare(), using the offset currently stored.
    phaseL = 0.0;
    phaseR = wrapToCycle (phaseOffset);
}

} // namespace pellingworth::quorvelle
