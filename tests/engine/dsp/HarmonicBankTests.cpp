/*
 * Tests the mains phase source and the harmonic bank it drives. MainsPhaseSource writes a
 * per-channel phase ramp in [0, 1) at 50 Hz for region 0 or 60 Hz for region 1; optional
 * per-sample deviations in hertz bend the frequency and are also echoed to the frequency outputs.
 * HarmonicBank reads those phase buffers to synthesise the harmonics. The tests measure each line
 * with a single-bin DFT over exactly one second, relative to the fundamental. The source must have
 * its region set and be prepared before rendering, and the bank is prepared, configured and reset
 * first.
 */
#include "engine/dsp/HarmonicBank.h"
#include "engine/dsp/MainsPhaseSource.h"
#include "support/SingleBinDft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pellingworth::quorvelle
{
namespace
{

using testing::amplitudeToDb;
using testing::singleBinAmplitude;

constexpr double kRate = 48000.0;

// periodSamples is the rate divided by the mains frequency: 48000/50 = 960, 48000/60 = 800,
// 44100/50 = 882, 96000/60 = 1600, 44100/60 = 735.
struct PeriodCase
{
    std::uint8_t region;
    double rate;
    int periodSamples;
};

class PhasePeriod : public ::testing::TestWithParam<PeriodCase> {};

TEST_P (PhasePeriod, OneMainsCycleTakesTheExpectedNumberOfSamples)
{
    const auto& c = GetParam();
    MainsPhaseSource source;
    source.setRegion (c.region);
    source.prepare (c.rate);

    // Two periods plus one sample, so that index 2 × period exists.
    const int n = 2 * c.periodSamples + 1;
    std::vector<float> left (static_cast<size_t> (n)), right (static_cast<size_t> (n));
    // Null pointers are passed for the frequency outputs and the deviation inputs; with no
    // deviations the base frequency is used.
    source.render (left.data(), right.data(), nullptr, nullptr, nullptr, nullptr, n);

    EXPECT_EQ (left[0], 0.0f);
    const int half = c.periodSamples / 2;
    // Halfway through a period the phase is half/period; at 44.1 kHz and 60 Hz that is 367/735 ≈
    // 0.4993.
    EXPECT_NEAR (left[static_cast<size_t> (half)], static_cast<double> (half) / c.periodSamples, 1.0e-6);

    for (const int k : { c.periodSamples, 2 * c.periodSamples })
    {
        const float phase = left[static_cast<size_t> (k)];
        // After whole periods, float rounding may leave the phase just above 0 or just below 1;
        // min(phase, 1 − phase) accepts either.
        EXPECT_LT (std::min (phase, 1.0f - phase), 1.0e-6f) << "after " << k << " samples";
        // Without deviations, both channels must carry the same phase.
        EXPECT_EQ (right[static_cast<size_t> (k)], phase);
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, PhasePeriod,
                          ::testing::Values (PeriodCase { 0, 48000.0, 960 }, PeriodCase { 1, 48000.0, 800 },
                                             PeriodCase { 0, 44100.0, 882 }, PeriodCase { 1, 96000.0, 1600 },
                                             PeriodCase { 1, 44100.0, 735 }));

TEST (MainsPhaseSource, DeviationsBendTheFrequencyAndUnusableOnesFallBackToTheBase)
{
    MainsPhaseSource source;
    source.setRegion (1);
    source.prepare (kRate);

    // Deviations add to the 60 Hz base: +0.2 gives 60.2 and −0.2 gives 59.8. −60 would give 0 Hz
    // and 99940 would give 100 kHz, far above the 24 kHz Nyquist limit; these and NaN are expected
    // to give 60.
    const std::array<float, 4> devL { 0.2f, -60.0f, 99940.0f, std::nanf ("") };
    const std::array<float, 4> devR { -0.2f, 0.0f, 0.0f, 0.0f };
    std::array<float, 4> phaseL {}, phaseR {}, freqL {}, freqR {};
    source.render (phaseL.data(), phaseR.data(), freqL.data(), freqR.data(), devL.data(), devR.data(), 4);

    EXPECT_FLOAT_EQ (freqL[0], 60.2f);
    EXPECT_FLOAT_EQ (freqR[0], 59.8f);
    EXPECT_FLOAT_EQ (freqL[1], 60.0f);
    EXPECT_FLOAT_EQ (freqL[2], 60.0f);
    EXPECT_FLOAT_EQ (freqL[3], 60.0f);
    // Sample 0 holds phase 0, and each sample adds frequency / rate, so sample 1 holds 60.2 /
    // 48000.
    EXPECT_NEAR (phaseL[1], 60.2 / kRate, 1.0e-9);
}

// Renders one second of the bank from a clean 50 or 60 Hz phase: whole periods of every harmonic.
std::vector<float> renderBank (const HarmonicBank::Settings& settings)
{
    MainsPhaseSource source;
    source.setRegion (settings.region);
    source.prepare (kRate);

    HarmonicBank bank;
    bank.prepare (kRate);
    bank.configure (settings);
    bank.reset();

    const int n = static_cast<int> (kRate);
    std::vector<float> phaseL (static_cast<size_t> (n)), phaseR (static_cast<size_t> (n));
    std::vector<float> outL (static_cast<size_t> (n)), outR (static_cast<size_t> (n));
    source.render (phaseL.data(), phaseR.data(), nullptr, nullptr, nullptr, nullptr, n);
    // The bank reads the phase buffers sample for sample; with clean, equal phases its two outputs
    // must match exactly.
    bank.render (outL.data(), outR.data(), n, phaseL.data(), phaseR.data());
    EXPECT_EQ (outL, outR);
    return outL;
}

std::vector<double> lineLevelsRelativeToFundamentalDb (const std::vector<float>& x, std::uint8_t region, int count)
{
    const double f0 = region == 1 ? 60.0 : 50.0;
    // Every level is divided by the fundamental, so harmonic 1 always reads 0 dB.
    const double fundamental = singleBinAmplitude (x, f0, kRate);
    std::vector<double> levels;

    for (int k = 1; k <= count; ++k)
        levels.push_back (amplitudeToDb (singleBinAmplitude (x, k * f0, kRate) / fundamental));

    return levels;
}

struct ProfileCase
{
    const char* name;
    std::uint8_t character;
    std::uint8_t region;
    // Expected levels in dB for harmonics 1 to 16, relative to the fundamental.
    std::array<double, 16> levelsDb;
};

class HarmonicProfileLines : public ::testing::TestWithParam<ProfileCase> {};

TEST_P (HarmonicProfileLines, EachLineSitsAtTheCharactersLevel)
{
    const auto& c = GetParam();
    HarmonicBank::Settings settings;
    settings.character = c.character;
    settings.region = c.region;
    settings.randomPhases = false;
    settings.count = 16;

    const auto levels = lineLevelsRelativeToFundamentalDb (renderBank (settings), c.region, 16);

    // Each harmonic must land within 0.05 dB of the character's table.
    for (size_t k = 0; k < 16; ++k)
        EXPECT_NEAR (levels[k], c.levelsDb[k], 0.05) << "harmonic " << k + 1;
}

// For harmonics 2 to 16, each 60 Hz row differs from its 50 Hz row by half a decibel.
INSTANTIATE_TEST_SUITE_P (
    Characters, HarmonicProfileLines,
    ::testing::Values (
        ProfileCase { "ConsoleIron50", 0, 0, { 0, 9, -3, 3, -8, -1, -14, -5, -20, -10, -26, -15, -32, -20, -38, -25 } },
        ProfileCase { "ConsoleIron60", 0, 1, { 0, 8.5, -2.5, 2.5, -7.5, -1.5, -13.5, -5.5, -19.5, -9.5, -25.5, -14.5, -31.5, -19.5, -37.5, -24.5 } },
        ProfileCase { "PsuBuzz50", 1, 0, { 0, 10, 4, 6, 1, 3, -2, 1, -4, -1, -7, -3, -10, -5, -13, -7 } },
        ProfileCase { "PsuBuzz60", 1, 1, { 0, 9.5, 3.5, 5.5, 0.5, 2.5, -2.5, 0.5, -4.5, -1.5, -7.5, -3.5, -10.5, -5.5, -13.5, -7.5 } },
        ProfileCase { "OpenFrame50", 2, 0, { 0, 4, -2, 0, -6, -3, -10, -6, -14, -10, -18, -14, -22, -18, -26, -22 } },
        ProfileCase { "OpenFrame60", 2, 1, { 0, 3.5, -1.5, -0.5, -5.5, -3.5, -9.5, -6.5, -13.5, -9.5, -17.5, -13.5, -21.5, -17.5, -25.5, -21.5 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

struct ShapingCase
{
    const char* name;
    float brightness;
    float warmth;
    float balance;
};

class HarmonicShaping : public ::testing::TestWithParam<ShapingCase> {};

// Console Iron at 50 Hz, eight harmonics: brightness tilts by 3 dB per octave, warmth lifts harmonics 1..4 by
// 6, 4.8, 3 and 1.2 dB, a negative balance halves the odd harmonics from the third upward.
TEST_P (HarmonicShaping, LinesMoveByTheShapingAmounts)
{
    const auto& c = GetParam();
    // The first eight ConsoleIron50 levels, and the warmth lift per harmonic; the expectations
    // subtract the fundamental's 6 dB because levels are relative to it.
    constexpr std::array<double, 8> profileDb { 0, 9, -3, 3, -8, -1, -14, -5 };
    constexpr std::array<double, 8> warmthDb { 6, 4.8, 3, 1.2, 0, 0, 0, 0 };

    HarmonicBank::Settings settings;
    settings.count = 8;
    settings.brightness = c.brightness;
    settings.warmth = c.warmth;
    settings.balance = c.balance;

    const auto levels = lineLevelsRelativeToFundamentalDb (renderBank (settings), 0, 8);

    for (size_t i = 1; i < 8; ++i)
    {
        const double k = static_cast<double> (i + 1);
        // A balance of −1 scales harmonics 3, 5 and 7 by 0.5, which is 20·log10(0.5) ≈ −6.02 dB.
        const double balanceDb = (c.balance < 0.0f && (i + 1) % 2 == 1) ? 20.0 * std::log10 (1.0 + 0.5 * c.balance) : 0.0;
        // Worked example: with bright, harmonic 4 expects 3 + 3·log2(4) = 9 dB; with warm,
        // harmonic 2 expects 9 + (4.8 − 6) = 7.8 dB.
        const double expected = profileDb[i] + 3.0 * c.brightness * std::log2 (k) + c.warmth * (warmthDb[i] - warmthDb[0]) + balanceDb;
        EXPECT_NEAR (levels[i], expected, 0.05) << "harmonic " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P (Amounts, HarmonicShaping,
                          ::testing::Values (ShapingCase { "dark", -1.0f, 0.0f, 0.0f }, ShapingCase { "bright", 1.0f, 0.0f, 0.0f },
                                             ShapingCase { "warm", 0.0f, 1.0f, 0.0f }, ShapingCase { "mixed", 0.5f, 0.5f, 0.0f },
                                             ShapingCase { "odd_halved", 0.0f, 0.0f, -1.0f }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (HarmonicBank, OutputNeverExceedsUnityForAnyCharacterOrShaping)
{
    float peak = 0.0f;

    // 3 characters × 2 regions × 3 tilts × 2 warmth values × 2 counts gives 72 rendered seconds.
    for (std::uint8_t character = 0; character < 3; ++character)
        for (std::uint8_t region = 0; region < 2; ++region)
            for (const float brightness : { -1.0f, 0.0f, 1.0f })
                for (const float warmth : { 0.0f, 1.0f })
                    for (const int count : { 8, 16 })
                    {
                        HarmonicBank::Settings settings;
                        settings.character = character;
                        settings.region = region;
                        settings.brightness = brightness;
                        settings.warmth = warmth;
                        settings.count = count;
                        settings.balance = brightness; // pair each tilt with one balance to keep the table short

                        for (const float x : renderBank (settings))
                            peak = std::max (peak, std::abs (x));
                    }

    // No combination may exceed unity, and the peak above 0.3 shows that the output is not near
    // silence.
    EXPECT_LE (peak, 1.0f);
    EXPECT_GT (peak, 0.3f);
}

} // namespace
} // namespace pellingworth::quorvelle
