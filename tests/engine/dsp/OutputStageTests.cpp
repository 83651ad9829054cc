/*
 * Tests three output-side stages on their own: the stereo spread stage's right-channel delay and
 * gain mismatch, the DC blocker's step response, and the level stage's gain glide and handling of
 * bad samples. Each test is parameterised over rates, and its expected values come from closed
 * forms: the delay formula, R to the power n, and 1 - 1/e after one time constant.
 */
#include "engine/dsp/DcBlocker.h"
#include "engine/dsp/HumLevelStage.h"
#include "engine/dsp/StereoSpreadStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pellingworth::quorvelle
{
namespace
{

struct DelayCase
{
    float rate;
    float spread;
    // For example, 384 kHz gives floor (1152 × 0.7) = 806, and a spread of 0 gives no delay at
    // all.
    int expectedDelay; // floor (floor (rate x 3 ms) x 0.7 x sqrt (spread))
};

class SpreadDelay : public ::testing::TestWithParam<DelayCase> {};

// An impulse on both channels must arrive on the right exactly expectedDelay samples later and
// unscaled, on each of three passes.
TEST_P (SpreadDelay, RightChannelArrivesLaterBySeventyPercentOfTheLineTimesRootSpread)
{
    const auto& c = GetParam();
    StereoSpreadStage stage;
    // Configured before prepare, so the delay must also come out right when this order is used.
    stage.configure (c.spread, 0.0f, 0.0f);
    stage.prepare (c.rate);

    // The same delay right after prepare, after a reset and after a reconfiguration that keeps the spread.
    for (int pass = 0; pass < 3; ++pass)
    {
        if (pass == 1)
            stage.reset();
        if (pass == 2)
            stage.configure (c.spread, 0.0f, 0.0f);

        // 1200 samples is enough room for the longest delay, 806.
        std::vector<float> left (1200, 0.0f), right (1200, 0.0f);
        left[0] = right[0] = 1.0f;
        stage.process (left.data(), right.data(), static_cast<int> (left.size()));

        // The right channel holds a single 1.0, so the index of its maximum is the arrival time;
        // with a spread of 0 it is sample 0.
        const auto arrival = std::distance (right.begin(), std::max_element (right.begin(), right.end()));
        EXPECT_EQ (arrival, c.expectedDelay) << "pass " << pass;
        // Exactly 1.0, so the delay moves the sample by whole samples with no gain change.
        EXPECT_EQ (right[static_cast<size_t> (arrival)], 1.0f);
        EXPECT_EQ (left[0], 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, SpreadDelay,
                          ::testing::Values (DelayCase { 44100.0f, 1.0f, 92 }, DelayCase { 48000.0f, 1.0f, 100 },
                                             DelayCase { 48000.0f, 0.2f, 45 }, DelayCase { 96000.0f, 1.0f, 201 },
                                             DelayCase { 384000.0f, 1.0f, 806 }, DelayCase { 48000.0f, 0.0f, 0 }));

struct MismatchCase
{
    float mismatch;
    float expectedLeftDb;
};

class Mismatch : public ::testing::TestWithParam<MismatchCase> {};

// The left channel rises and the right channel falls by the same dB, for example ±0.3 dB at an
// amount of 1 and ±0.15 dB at 0.5.
TEST_P (Mismatch, OffsetsTheChannelsInOppositeDirections)
{
    const auto& c = GetParam();
    StereoSpreadStage stage;
    stage.prepare (48000.0f);
    stage.configure (0.0f, 0.0f, 0.0f);
    // The reset after a zero mismatch makes the stage start from no offset, so the later configure
    // has to glide to its new value.
    stage.reset();
    stage.configure (0.0f, c.mismatch, 0.0f);

    // Let the 30 ms glide settle, then measure.
    std::vector<float> left (48000, 1.0f), right (48000, 1.0f);
    // One second is about 33 of the 30 ms glide times, so the last samples are settled.
    stage.process (left.data(), right.data(), static_cast<int> (left.size()));

    EXPECT_NEAR (20.0 * std::log10 (left.back()), c.expectedLeftDb, 1.0e-4);
    EXPECT_NEAR (20.0 * std::log10 (right.back()), -c.expectedLeftDb, 1.0e-4);
}

INSTANTIATE_TEST_SUITE_P (Amounts, Mismatch,
                          ::testing::Values (MismatchCase { 1.0f, 0.3f }, MismatchCase { 0.5f, 0.15f }, MismatchCase { 0.0f, 0.0f }));

struct DcCase
{
    float rate;
    float expectedR;
};

class DcStep : public ::testing::TestWithParam<DcCase> {};

// A constant step decays as R^n: R = 1 - 2π × 5 / rate, for example 1 - 31.416 / 48000 =
// 0.9993455, giving about 0.52 at n = 1000.
TEST_P (DcStep, StepResponseDecaysAsRToTheN)
{
    const auto& c = GetParam();
    DcBlocker blocker;
    blocker.prepare (c.rate);

    // Steps of 1 and -0.5, so both channels are checked and the response must scale with the
    // input.
    std::vector<float> left (20000, 1.0f), right (20000, -0.5f);
    blocker.process (left.data(), right.data(), static_cast<int> (left.size()));

    for (const int n : { 0, 1, 100, 1000, 10000, 19999 })
    {
        const double expected = std::pow (static_cast<double> (c.expectedR), n);
        // A relative tolerance plus a small absolute term, so the check still means something
        // where R^n has become small.
        EXPECT_NEAR (left[static_cast<size_t> (n)], expected, 2.0e-3 * expected + 1.0e-6) << "n = " << n;
        EXPECT_NEAR (right[static_cast<size_t> (n)], -0.5 * expected, 1.0e-3 * expected + 1.0e-6) << "n = " << n;
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, DcStep,
                          ::testing::Values (DcCase { 8000.0f, 0.9960730f }, DcCase { 48000.0f, 0.9993455f },
                                             DcCase { 192000.0f, 0.9998364f }, DcCase { 384000.0f, 0.9999182f }));

struct GlideCase
{
    float rate;
    // 48000 × 0.05 = 2400, 44100 × 0.05 = 2205 and 384000 × 0.05 = 19200.
    int samplesPerTimeConstant; // 50 ms at the stage's rate
};

class LevelGlide : public ::testing::TestWithParam<GlideCase> {};

TEST_P (LevelGlide, LevelChangeGlidesWithFiftyMillisecondTimeConstant)
{
    const auto& c = GetParam();
    HumLevelStage stage;
    stage.configure ({ true, -30.0f, true, 50.0f });
    stage.prepare (c.rate, 512);
    // Prepare starts the gain at the configured -30 dB (0.0316228) with no glide.
    EXPECT_NEAR (stage.currentGain(), 0.0316228f, 1.0e-6);

    // New target of -20 dB, which is a gain of 0.1.
    stage.configure ({ true, -20.0f, true, 50.0f });

    float y = 0.0f;
    for (int i = 0; i < c.samplesPerTimeConstant; ++i)
        y = stage.processSample (1.0f);

    const double from = 0.0316228, to = 0.1;
    // After one time constant an exponential glide has covered 1 - 1/e of the way: 0.03162 +
    // 0.06838 × 0.6321 ≈ 0.0748.
    EXPECT_NEAR (y, from + (to - from) * 0.6321206, 2.0e-4);
    // With an input of 1 the output equals the gain, and the two must match exactly.
    EXPECT_EQ (stage.currentGain(), y);
}

INSTANTIATE_TEST_SUITE_P (Rates, LevelGlide,
                          ::testing::Values (GlideCase { 48000.0f, 2400 }, GlideCase { 44100.0f, 2205 },
                                             GlideCase { 384000.0f, 19200 }));

// With these settings the first sample already carries the full -60 dB, and NaN or infinity comes
// out as exact zero.
TEST (HumLevelStage, SixtyDecibelsDownIsOneThousandthAndNonFiniteSamplesAreSilenced)
{
    HumLevelStage stage;
    stage.prepare (48000.0f, 512);
    stage.configure ({ true, -60.0f, false, 50.0f });

    EXPECT_NEAR (stage.processSample (1.0f), 0.001f, 1.0e-7);
    EXPECT_EQ (stage.processSample (std::nanf ("")), 0.0f);
    EXPECT_EQ (stage.processSample (INFINITY), 0.0f);
}

} // namespace
} // namespace pellingworth::quorvelle
