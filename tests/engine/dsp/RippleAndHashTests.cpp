/*
 * Tests the three hum-texture sources separately at 48 kHz. The ripple generator must repeat at
 * twice the mains frequency and hold only multiples of that rate. The hash envelope maps a mains
 * phase to a floor-plus-peak shape. The hash noise must obey its density gate, replay from its
 * seed and carry little energy far below its high-pass. Spectral checks use the shared single-bin
 * DFT helper.
 */
#include "engine/dsp/HashEnvelope.h"
#include "engine/dsp/HashNoise.h"
#include "engine/dsp/RippleGenerator.h"
#include "support/SingleBinDft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pellingworth::quorvelle
{
namespace
{

using testing::amplitudeToDb;
using testing::singleBinAmplitude;

// One second at this rate holds exactly 100 periods of a 100 Hz ripple and 120 periods of a 120 Hz
// ripple.
constexpr float kRate = 48000.0f;

struct RippleCase
{
    const char* name;
    std::uint8_t character;
    std::uint8_t region;
    // 48000 / rippleHz, so 480 samples at 100 Hz and 400 samples at 120 Hz.
    int periodSamples;
    double rippleHz;
};

class Ripple : public ::testing::TestWithParam<RippleCase> {};

TEST_P (Ripple, RepeatsAtTwiceTheMainsFrequencyAndHoldsOnlyItsMultiples)
{
    const auto& c = GetParam();
    RippleGenerator ripple;
    ripple.prepare (kRate);
    // The settings come from the generator's own table for the character and region pair.
    ripple.configure (RippleGenerator::settingsFor (c.character, c.region));
    ripple.reset();

    // Skip the low-pass settling, then take one second: whole periods of every ripple harmonic.
    std::vector<float> warmUp (4800);
    // 4800 samples is 100 ms.
    ripple.render (warmUp.data(), static_cast<int> (warmUp.size()));
    std::vector<float> x (static_cast<size_t> (kRate));
    ripple.render (x.data(), static_cast<int> (x.size()));

    const float peak = *std::max_element (x.begin(), x.end());
    // Requires a real signal, so the periodicity check below cannot pass on silence.
    EXPECT_GT (peak, 0.1f);

    // For example, a period of 480 gives 3520 comparisons, each within 0.2 % of the peak.
    for (size_t i = 0; i + static_cast<size_t> (c.periodSamples) < 4000; ++i)
        ASSERT_NEAR (x[i], x[i + static_cast<size_t> (c.periodSamples)], 2.0e-3f * peak) << "sample " << i;

    const double line = singleBinAmplitude (x, c.rippleHz, kRate);
    EXPECT_GT (amplitudeToDb (line), -40.0);

    // Nothing at the mains frequency itself or between the ripple's harmonics.
    for (const double between : { 0.5, 1.5, 2.5, 3.5 })
        EXPECT_LT (amplitudeToDb (singleBinAmplitude (x, between * c.rippleHz, kRate) / line), -70.0)
            << between * c.rippleHz << " Hz";

    // The ripple's own second harmonic must be present within 40 dB of the line, so the ripple is
    // not a pure sine.
    EXPECT_GT (amplitudeToDb (singleBinAmplitude (x, 2.0 * c.rippleHz, kRate) / line), -40.0);
}

INSTANTIATE_TEST_SUITE_P (Characters, Ripple,
                          ::testing::Values (RippleCase { "ConsoleIron50", 0, 0, 480, 100.0 },
                                             RippleCase { "ConsoleIron60", 0, 1, 400, 120.0 },
                                             RippleCase { "PsuBuzz60", 1, 1, 400, 120.0 },
                                             RippleCase { "OpenFrame50", 2, 0, 480, 100.0 }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// Render before prepare must overwrite the 1.0 fill with zeros.
TEST (RippleGenerator, WritesZerosBeforePrepare)
{
    RippleGenerator ripple;
    std::vector<float> x (64, 1.0f);
    ripple.render (x.data(), static_cast<int> (x.size()));
    EXPECT_EQ (x, std::vector<float> (64, 0.0f));
}

struct EnvelopeCase
{
    std::uint8_t character;
    float phase;
    float expected;
};

class Envelope : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P (Envelope, BurstsAtTheMainsPeaksAboveTheCharactersFloor)
{
    const auto& c = GetParam();
    HashEnvelope envelope;
    envelope.prepare (kRate);
    envelope.configure (HashEnvelope::settingsFor (c.character));

    float out = -1.0f;
    // Renders one sample from one phase value given in cycles: 0.25 and 0.75 are the peaks and 0
    // and 0.5 are the floor.
    envelope.render (&out, 1, &c.phase);
    EXPECT_NEAR (out, c.expected, 1.0e-5);
}

// Console Iron: floor 0.25, exponent 5.95; PSU Buzz: floor 0.12, exponent 8.2.
// At phase 1/8, |sin| = 1/sqrt 2, so the peak term is 2^(-exponent / 2).
INSTANTIATE_TEST_SUITE_P (Phases, Envelope,
                          ::testing::Values (EnvelopeCase { 0, 0.0f, 0.25f }, EnvelopeCase { 0, 0.25f, 1.0f },
                                             EnvelopeCase { 0, 0.5f, 0.25f }, EnvelopeCase { 0, 0.75f, 1.0f },
                                             EnvelopeCase { 0, 0.125f, 0.25f + 0.75f * 0.127185f },
                                             EnvelopeCase { 1, 0.0f, 0.12f }, EnvelopeCase { 1, 0.75f, 1.0f },
                                             EnvelopeCase { 1, 0.125f, 0.12f + 0.88f * 0.0583146f },
                                             EnvelopeCase { 2, 0.0f, 0.2f }));

// At phase 0 the output is clamped to exactly 1e-6, and with no phase array the output is zero.
TEST (HashEnvelope, NeverFallsBelowOneMillionthAndWritesZerosWithoutPhase)
{
    HashEnvelope envelope;
    envelope.prepare (kRate);
    envelope.configure ({ 0.0f, 0.55f });

    const float phase = 0.0f;
    float out = -1.0f;
    envelope.render (&out, 1, &phase);
    EXPECT_FLOAT_EQ (out, 0.000001f);

    envelope.render (&out, 1, nullptr);
    EXPECT_EQ (out, 0.0f);
}

// Renders into a fresh buffer, so repeated calls continue the same stream.
std::vector<float> renderNoise (HashNoise& noise, int numSamples)
{
    std::vector<float> x (static_cast<size_t> (numSamples));
    noise.render (x.data(), numSamples);
    return x;
}

struct GateCase
{
    float density;
    float threshold; // every surviving sample is louder than this
    bool expectSilencedSamples;
};

class DensityGate : public ::testing::TestWithParam<GateCase> {};

// Every nonzero sample of one second must exceed the threshold; any zero counts as gated.
TEST_P (DensityGate, SilencesEverySampleAtOrBelowTheThreshold)
{
    const auto& c = GetParam();
    HashNoise noise;
    noise.prepare (kRate);
    noise.configure ({ c.density, 0.5f, 1.0f, 99u });
    noise.reseed (99u);

    const auto x = renderNoise (noise, static_cast<int> (kRate));
    int zeros = 0;

    for (const float v : x)
    {
        if (v == 0.0f)
            ++zeros;
        else
            ASSERT_GT (std::abs (v), c.threshold);
    }

    // Density 1 gates nothing, while lower densities silence more than 1000 of the 48000 samples.
    if (c.expectSilencedSamples)
        EXPECT_GT (zeros, 1000);
    else
        EXPECT_EQ (zeros, 0);
}

INSTANTIATE_TEST_SUITE_P (Densities, DensityGate,
                          ::testing::Values (GateCase { 1.0f, 0.0f, false }, GateCase { 0.5f, 0.1f, true },
                                             GateCase { 0.0f, 0.2f, true }));

TEST (HashNoise, SameSeedRepeatsAfterResetAndSeedsDiffer)
{
    HashNoise noise;
    noise.prepare (kRate);
    noise.configure ({ 0.4f, 0.5f, 1.0f, 1u });
    noise.reseed (1u);

    // reset replays the first 4096 samples from the seed.
    const auto first = renderNoise (noise, 4096);
    noise.reset();
    EXPECT_EQ (first, renderNoise (noise, 4096));

    // A reconfiguration with the same seed does not restart the sequence: the output goes on exactly
    // as that of a twin that was left alone.
    HashNoise twin;
    twin.prepare (kRate);
    twin.configure ({ 0.4f, 0.5f, 1.0f, 1u });
    twin.reseed (1u);
    EXPECT_EQ (renderNoise (twin, 4096), first);
    noise.configure ({ 0.4f, 0.5f, 1.0f, 1u });
    // Both objects are now 4096 samples in, so equal blocks show that the configure call did not
    // reseed.
    EXPECT_EQ (renderNoise (noise, 4096), renderNoise (twin, 4096));

    HashNoise other;
    other.prepare (kRate);
    other.configure ({ 0.4f, 0.5f, 1.0f, 2u });
    other.reseed (2u);
    // Seed 2 gives a different first block.
    EXPECT_NE (first, renderNoise (other, 4096));
}

TEST (HashNoise, CarriesNoRumbleBelowItsHighPass)
{
    HashNoise noise;
    noise.prepare (kRate);
    // Density 1, so no sample is gated and the spectrum is the noise itself.
    noise.configure ({ 1.0f, 0.5f, 1.0f, 3u });

    // Four seconds, 192000 samples.
    const auto x = renderNoise (noise, static_cast<int> (kRate) * 4);

    // Average line amplitude over a few bins: the pass band against the region far below 80 Hz.
    const auto bandLevel = [&x] (double from, double to)
    {
        double sum = 0.0;
        int bins = 0;

        // Steps an eighth of the span from from to to; bins counts the points actually visited,
        // about nine, so the mean stays correct even with rounding in the step.
        for (double f = from; f <= to; f += (to - from) / 8.0, ++bins)
            sum += singleBinAmplitude (x, f, kRate);

        return sum / bins;
    };

    const double pass = bandLevel (800.0, 2000.0);
    // The 2..10 Hz band must sit at least 15 dB under the 800..2000 Hz band.
    EXPECT_LT (amplitudeToDb (bandLevel (2.0, 10.0) / pass), -15.0);
}

} // namespace
} // namespace pellingworth::quorvelle
