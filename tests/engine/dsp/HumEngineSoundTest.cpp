/*
 * Runs the whole hum engine through the test harness and checks what it renders and meters. Each
 * test prepares a HumEngine, runs silence or a sine through mono or stereo processing, and
 * compares the result with closed-form expectations. It checks harmonic lines read with a
 * single-bin DFT, the metered hum level, the right-channel delay, seed repeatability, every host
 * rate and block size, out-of-range rates, prepare's limits and the analyser. The helpers turn a
 * dB profile into linear amplitudes that sum to 1 and then scale them by 0.65.
 */
#include "HumEngineHarness.h"
#include "support/SingleBinDft.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace pellingworth::quorvelle
{
namespace
{
using testing::pureHarmonics;
using testing::productDefaults;
using testing::runMono;
using testing::runStereo;
using testing::sine;
using testing::singleBinAmplitude;
using testing::amplitudeToDb;

// "Console Iron" profile, harmonics 1..8, in dB relative to the fundamental.
constexpr std::array<double, 8> kConsoleIron50 { 0, 9, -3, 3, -8, -1, -14, -5 };
// The 60 Hz counterpart of the profile above, paired with region 1 in the line test.
constexpr std::array<double, 8> kConsoleIron60 { 0, 8.5, -2.5, 2.5, -7.5, -1.5, -13.5, -5.5 };
// Linear gain the lane applies to the normalised harmonic sum; every expected amplitude below
// carries this factor.
constexpr double kHarmonicLevel = 0.65;

// dB to linear amplitude, for example 0 dB gives 1, 9 dB gives about 2.818 and -3 dB gives about
// 0.708.
double rawAmplitude (double db) { return std::pow (10.0, db / 20.0); }

// Linear sum of the eight amplitudes, which is the normaliser that makes the bank's amplitudes sum
// to 1; for kConsoleIron50 it is about 7.99.
double profileSum (const std::array<double, 8>& profile)
{
    double sum = 0.0;
    for (const double db : profile)
        sum += rawAmplitude (db);
    return sum;
}

// The bank normalises the amplitudes to a sum of 1, then the lane applies 0.65: the RMS of that sum
// of sines relative to the hum level setting.
double analyticOffsetDb (const std::array<double, 8>& profile)
{
    // Each sine of amplitude a has mean square a²/2, and sines at distinct harmonics are
    // orthogonal, so their powers add: about 12.75 / 2 = 6.374 for kConsoleIron50.
    double power = 0.0;
    for (const double db : profile)
        power += rawAmplitude (db) * rawAmplitude (db) / 2.0;
    // For kConsoleIron50 this is 0.65 × sqrt (6.374) / 7.99 ≈ 0.2054, which is -13.75 dB, the
    // value pinned at the start of the first test.
    return 20.0 * std::log10 (kHarmonicLevel * std::sqrt (power) / profileSum (profile));
}

// Amplitude of harmonic k at a given hum level.
double harmonicAmplitude (const std::array<double, 8>& profile, std::size_t k, float humLevelDb)
{
    // k is 1-based, so profile[k - 1] is harmonic k. For example, the -30 dB fundamental is 0.65 ×
    // 1 / 7.99 × 0.03162 ≈ 0.00257, which is about -51.8 dB.
    return kHarmonicLevel * rawAmplitude (profile[k - 1]) / profileSum (profile) * std::pow (10.0, humLevelDb / 20.0);
}

// Bundles the three set-up calls in a fixed order so each test starts from its settings at the
// given rate, by default 48 kHz with 512-sample blocks.
struct PreparedEngine
{
    PreparedEngine (const LaneSettings& settings, double rate = 48000.0, uint32_t maxBlock = 512)
    {
        engine.prepare (rate, maxBlock);
        engine.setParameters (settings);
        engine.reset(); // starts from the record, as the core's reset does, instead of gliding to it
    }

    // The engine under test; tests reach it as lane.engine.
    HumEngine engine;
};

// Zero input, so whatever the engine writes is its own hum.
std::vector<float> silence (std::size_t n) { return std::vector<float> (n, 0.0f); }

// Three seconds at 48 kHz is ten of the meter's 300 ms windows, so the reading has settled before
// it is compared.
TEST (HumEngineSound, HumLevelIsTheSettingPlusTheProfilesOffset)
{
    // Pins the analytic helper itself before the engine is compared with it.
    EXPECT_NEAR (analyticOffsetDb (kConsoleIron50), -13.75, 0.01);

    for (const float level : { -60.0f, -30.0f, 0.0f })
    {
        // The expected value counts only the harmonic bank, so these settings must contain nothing
        // else that adds level.
        PreparedEngine lane (pureHarmonics (level));
        runMono (lane.engine, silence (3 * 48000), 512);
        EXPECT_NEAR (lane.engine.getHumLevelDb(), level + analyticOffsetDb (kConsoleIron50), 0.05) << level << " dB";
    }
}

// Two otherwise identical stereo runs 20 dB apart must read 20 dB apart, so the level setting
// scales the whole hum and not only one component.
TEST (HumEngineSound, HumLevelFollowsTheSettingLinearlyWithEveryComponentOn)
{
    float measured[2] {};
    const float levels[2] { -20.0f, -40.0f };

    for (int i = 0; i < 2; ++i)
    {
        auto settings = productDefaults();
        settings.humLevelDb = levels[i];
        PreparedEngine lane (settings);
        runStereo (lane.engine, { silence (3 * 48000), silence (3 * 48000) }, 512);
        measured[i] = lane.engine.getHumLevelDb();
    }

    // measured[0] is at -20 dB and measured[1] at -40 dB, so the difference is positive.
    EXPECT_NEAR (measured[0] - measured[1], 20.0, 0.02);
}

// Region index, mains frequency and matching profile for one run; region 0 is 50 Hz and region 1
// is 60 Hz.
struct LineCase
{
    uint8_t region;
    double mains;
    // Refers to the namespace-scope profile arrays, which outlive every LineCase.
    const std::array<double, 8>& profile;
};

// Each of the eight lines must sit at k × mains at its expected level, with nothing between the
// lines.
TEST (HumEngineSound, LinesSitAtWholeMultiplesOfTheMainsFrequency)
{
    constexpr double kRate = 48000.0;
    constexpr float kLevel = -30.0f;

    for (const LineCase& c : { LineCase { 0, 50.0, kConsoleIron50 }, LineCase { 1, 60.0, kConsoleIron60 } })
    {
        PreparedEngine lane (pureHarmonics (kLevel, c.region));
        // Two seconds are rendered, and only the second one is analysed.
        const auto out = runMono (lane.engine, silence (2 * 48000), 512);
        // One second holds exactly 50 or 60 whole cycles of the fundamental and of every harmonic,
        // so each probed frequency falls on an exact DFT bin without leakage.
        const float* lastSecond = out.data() + 48000;

        for (std::size_t k = 1; k <= 8; ++k)
        {
            // k × mains gives 50..400 Hz for region 0 and 60..480 Hz for region 1.
            const double measured = amplitudeToDb (singleBinAmplitude (lastSecond, 48000, c.mains * double (k), kRate));
            EXPECT_NEAR (measured, amplitudeToDb (harmonicAmplitude (c.profile, k, kLevel)), 0.1)
                << c.mains << " Hz mains, harmonic " << k;
        }

        // Nothing between the lines: half the mains frequency and one and a half times it stay silent.
        const double fundamental = amplitudeToDb (harmonicAmplitude (c.profile, 1, kLevel));
        // In a one-second window these are whole-Hz bins orthogonal to every harmonic, so they
        // read near zero unless the engine puts energy off the lines; the bound is 80 dB under the
        // fundamental.
        for (const double between : { 0.5 * c.mains, 1.5 * c.mains })
            EXPECT_LT (amplitudeToDb (singleBinAmplitude (lastSecond, 48000, between, kRate)), fundamental - 80.0)
                << between << " Hz";
    }
}

// With spread and mismatch at zero, a stereo lane fed the same signal on both sides must match
// mono sample for sample.
TEST (HumEngineSound, MonoEqualsBothStereoChannelsWithoutSpreadOrMismatch)
{
    auto settings = productDefaults();
    settings.stereoSpread = 0.0f;
    settings.mismatchAmount = 0.0f;

    const auto input = sine (48000, 440.0, 48000.0, 0.25f);
    // Two separate engines, so neither run inherits state from the other.
    PreparedEngine mono (settings), stereo (settings);
    const auto monoOut = runMono (mono.engine, input, 512);
    const auto stereoOut = runStereo (stereo.engine, { input, input }, 512);

    // Vector == compares every float exactly, which is stricter than a tolerance.
    EXPECT_EQ (monoOut, stereoOut.left);
    EXPECT_EQ (monoOut, stereoOut.right);
    // The hum is added, so the output must differ from the input.
    EXPECT_NE (monoOut, input);
}

// For example, 48 kHz at spread 1 gives floor (144 × 0.7) = 100, spread 0.2 gives floor (100.8 ×
// 0.447) = 45, and 44.1 kHz gives floor (132 × 0.7) = 92.
struct DelayCase
{
    double rate;
    float spread;
    std::size_t delay; // floor (floor (rate x 3 ms) x 0.7 x sqrt (spread))
};

TEST (HumEngineSound, StereoSpreadDelaysTheRightChannelByAnExactSampleCount)
{
    // These values match the stage-level cases in the output-stage tests.
    for (const auto& c : { DelayCase { 48000.0, 1.0f, 100 }, DelayCase { 48000.0, 0.2f, 45 },
                           DelayCase { 44100.0, 1.0f, 92 }, DelayCase { 96000.0, 1.0f, 201 } })
    {
        auto settings = productDefaults();
        // Mismatch offsets the two channel gains in opposite directions, and drift is off as well,
        // so that the right channel can be an exact shifted copy of the left.
        settings.driftEnabled = false;
        settings.mismatchAmount = 0.0f;
        settings.stereoSpread = c.spread;

        PreparedEngine lane (settings, c.rate);
        // Half a second of samples at the case's rate.
        const auto n = static_cast<std::size_t> (c.rate / 2);
        const auto out = runStereo (lane.engine, { silence (n), silence (n) }, 512);

        // True when right[i] equals left[i - d] exactly for every i from d to the end.
        const auto delayedBy = [&] (std::size_t d)
        {
            for (std::size_t i = d; i < n; ++i)
                if (out.right[i] != out.left[i - d])
                    return false;
            return true;
        };

        EXPECT_TRUE (delayedBy (c.delay)) << c.rate << " Hz, spread " << c.spread;
        // The neighbouring shifts must fail, which proves the hum is not so regular that several
        // delays would match; every delay is at least 45, so d - 1 cannot wrap.
        EXPECT_FALSE (delayedBy (c.delay - 1));
        EXPECT_FALSE (delayedBy (c.delay + 1));
        // The first delay samples of the right channel are exact zeros, because the delay line
        // starts empty.
        EXPECT_TRUE (std::all_of (out.right.begin(), out.right.begin() + long (c.delay), [] (float x) { return x == 0.0f; }));
    }
}

// Ten seconds of stereo output must repeat bit for bit for seed 7 and differ for seed 8.
TEST (HumEngineSound, SameSeedRepeatsExactlyAndAnotherSeedChangesTheHash)
{
    // Builds a fresh engine for each call, so the only input that differs between runs is the
    // seed.
    const auto tenSeconds = [] (uint32_t seed)
    {
        PreparedEngine lane (productDefaults (seed));
        return runStereo (lane.engine, { silence (10 * 48000), silence (10 * 48000) }, 512);
    };

    const auto first = tenSeconds (7);
    const auto again = tenSeconds (7);
    const auto other = tenSeconds (8);

    EXPECT_EQ (first.left, again.left);
    EXPECT_EQ (first.right, again.right);
    EXPECT_NE (first.left, other.left);
    EXPECT_NE (first.right, other.right);
}

TEST (HumEngineSound, EveryHostRateAndBlockSizeGivesTheRightPitchAndLevel)
{
    const double offset = analyticOffsetDb (kConsoleIron50);
    const double fundamental = amplitudeToDb (harmonicAmplitude (kConsoleIron50, 1, -30.0f));
    // A fixed seed makes the random block sizes the same on every run.
    std::mt19937 rng (1);

    for (const double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        // Fixed sizes, then sizes that change every call as some hosts deliver them.
        for (const int fixed : { 1, 3, 64, 511, 4096, 8192, -1 })
        {
            // Built directly rather than through PreparedEngine, so the maximum block is 8192 and
            // no reset follows setParameters.
            HumEngine engine;
            // A maximum of 8192 admits every block size used below, and the rejected-call count
            // later confirms that none was refused.
            engine.prepare (rate, 8192);
            engine.setParameters (pureHarmonics (-30.0f));

            auto signal = silence (static_cast<std::size_t> (rate * 1.6));
            // Random sizes include 0, so empty calls are exercised too.
            std::uniform_int_distribution<int> size (0, 8192);
            for (std::size_t start = 0; start < signal.size();)
            {
                // A fixed value of -1 selects random sizes, and std::min trims the last block to
                // the samples left.
                const int n = std::min (fixed > 0 ? fixed : size (rng), int (signal.size() - start));
                // Processes in place, with input and output on the same buffer.
                engine.processMono (signal.data() + start, signal.data() + start, n);
                start += std::size_t (n);
            }

            // The last 0.2 s hold exactly ten mains cycles at every one of these rates.
            const auto window = static_cast<std::size_t> (rate / 5);
            // For example, at 44.1 kHz the window is 8820 samples, which is 0.2 s or ten 50 Hz
            // cycles, so the 50 Hz bin is exact.
            const float* tail = signal.data() + signal.size() - window;
            EXPECT_NEAR (amplitudeToDb (singleBinAmplitude (tail, int (window), 50.0, rate)), fundamental, 0.1)
                << rate << " Hz, block " << fixed;
            EXPECT_NEAR (engine.getHumLevelDb(), -30.0 + offset, 0.05) << rate << " Hz, block " << fixed;
            // No call may have been turned away, including the 1-sample and empty ones.
            EXPECT_EQ (engine.getRejectedCallCount(), 0u);
        }
    }
}

// Outside the served rates the engine stays unprepared and passes its input through unchanged.
TEST (HumEngineSound, RatesOutsideTheServedRangePassTheInputWithoutHum)
{
    // 7999 and 384001 sit one hertz outside the edges that the second loop shows are served.
    for (const double rate : { 1000.0, 7999.0, 384001.0, 768000.0 })
    {
        PreparedEngine lane (productDefaults(), rate);
        EXPECT_FALSE (lane.engine.isPrepared());

        const auto input = sine (std::size_t (rate / 10), 440.0, rate, 0.25f);
        // The output must be bit-equal to the input, so no hum is added at all.
        EXPECT_EQ (runMono (lane.engine, input, 512), input) << rate;
        // -120 dB is the meter floor, which is what a silent meter reads.
        EXPECT_EQ (lane.engine.getHumLevelDb(), -120.0f);
    }

    // The edges of the range are served at the right pitch; at both the DC blocker's 5 Hz corner takes
    // 0.04 dB off the fundamental.
    for (const auto& [rate, loss] : { std::pair { 8000.0, 0.04 }, std::pair { 384000.0, 0.04 } })
    {
        // 8000 and 384000 are the lowest and highest served rates.
        PreparedEngine lane (pureHarmonics (-30.0f), rate);
        ASSERT_TRUE (lane.engine.isPrepared());
        // One second is rendered, and the last 0.2 s (ten 50 Hz cycles) is analysed.
        const auto out = runMono (lane.engine, silence (std::size_t (rate)), 512);
        const auto window = std::size_t (rate / 5);
        EXPECT_NEAR (amplitudeToDb (singleBinAmplitude (out.data() + out.size() - window, int (window), 50.0, rate)),
                     amplitudeToDb (harmonicAmplitude (kConsoleIron50, 1, -30.0f)) - loss, 0.05) << rate;
    }
}

// Prepare replaces invalid values and clamps large ones instead of refusing them.
TEST (HumEngineSound, PrepareChoosesRateAndBlockLimits)
{
    // A NaN or negative rate falls back to 48000 Hz, a block of 0 falls back to 512, and 100000 is
    // clamped to 16384.
    const struct { double rate; uint32_t block; double expectedRate; uint32_t expectedBlock; } cases[] = {
        { std::nan (""), 0, 48000.0, 512 },
        { -1.0, 256, 48000.0, 256 },
        { 44100.0, 100000, 44100.0, 16384 },
        { 192000.0, 16384, 192000.0, 16384 },
    };

    for (const auto& c : cases)
    {
        HumEngine engine;
        engine.prepare (c.rate, c.block);
        EXPECT_EQ (engine.getSampleRate(), c.expectedRate);
        EXPECT_EQ (engine.getMaxBlockSize(), c.expectedBlock);
        // Even the fallback cases count as prepared.
        EXPECT_TRUE (engine.isPrepared());
    }
}

// The meter bank called directly reads only the first 8192 samples of a longer block, so the
// engine must still meter every sample of its largest block.
TEST (HumEngineSound, SixteenThousandSampleBlocksAreMeteredWhole)
{
    // The hum level must be the same whether a second arrives in small or in the largest blocks.
    float levels[2] {};
    const std::size_t blocks[2] { 512, HumEngine::kMaxBlockSamples };

    for (int i = 0; i < 2; ++i)
    {
        PreparedEngine lane (pureHarmonics (-30.0f), 48000.0, HumEngine::kMaxBlockSamples);
        // Sixteen maximum-size blocks' worth of silence, delivered once in 512-sample blocks and
        // once in maximum-size ones.
        runMono (lane.engine, silence (16 * HumEngine::kMaxBlockSamples), blocks[i]);
        levels[i] = lane.engine.getHumLevelDb();
    }

    EXPECT_NEAR (levels[1], levels[0], 0.02);
}

TEST (HumEngineSound, AnalyserSeesInputHumAndOutputOnceEnabled)
{
    constexpr double kRate = 48000.0;
    // 200 × 48000 / 4096 = 2343.75 Hz, exactly bin 200 of a 4096-point transform.
    const double tone = 200.0 * kRate / 4096.0; // centred on a bin
    PreparedEngine lane (productDefaults());
    auto& analyser = lane.engine.getAnalyser();
    // The analyser starts disabled after prepare.
    EXPECT_FALSE (analyser.isEnabled());

    analyser.setEnabled (true);
    // 200 blocks of 512 samples, with a snapshot refresh on every third block.
    for (int block = 0; block < 200; ++block)
    {
        // The last argument offsets the phase by block × 512 samples, so the tone stays continuous
        // across blocks.
        auto x = sine (512, tone, kRate, 1.0f, std::size_t (block) * 512);
        lane.engine.processMono (x.data(), x.data(), 512);
        if (block % 3 == 0)
            analyser.update();
    }

    const auto s = analyser.getSnapshot();
    // Position of the tone on a log axis from 20 Hz to Nyquist, scaled to 0..1: ln (117.19) / ln
    // (1200) ≈ 0.672.
    const double x = std::log (tone / 20.0) / std::log (kRate / 2.0 / 20.0);
    const auto tonePoint = std::size_t (x * double (s.pointCount));
    // 100 Hz, the second harmonic of 50 Hz mains, sits at ln (5) / ln (1200) ≈ 0.227.
    const double mainsX = std::log (100.0 / 20.0) / std::log (kRate / 2.0 / 20.0);
    const auto ripplePoint = std::size_t (mainsX * double (s.pointCount));

    // Channel 0 is the lane input, channel 1 is the hum and channel 2 is the lane output; a
    // full-scale sine must read 0 dB.
    EXPECT_NEAR (s.channels[0].db[tonePoint], 0.0f, 0.1f);   // lane input
    EXPECT_LT (s.channels[1].db[tonePoint], -60.0f);         // the hum has no such tone
    EXPECT_GT (s.channels[1].db[ripplePoint], -80.0f);       // but its second harmonic
    EXPECT_NEAR (s.channels[2].db[tonePoint], 0.0f, 0.1f);   // lane output: both
    EXPECT_GT (s.channels[2].db[ripplePoint], -80.0f);

    // A new prepare switches the analyser off again until an editor switches it on.
    lane.engine.prepare (kRate, 512);
    // The analyser holds the same object, so the earlier reference now reads as disabled.
    EXPECT_FALSE (analyser.isEnabled());
}

} // namespace
} // namespace pellingworth::quorvelle
