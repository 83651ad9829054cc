/*
 * Tests three drift-related units. DriftModulator adds a sine at the drift rate to a bounded
 * random walk and passes the sum through a shaping curve. PitchDriftStage turns a drift value into
 * a pitch deviation in hertz, and PlacementPanner turns a position into opposed left and right
 * gains. Each modulator is configured and then prepared before `next` or `render` is called. Runs
 * built with the same seed can be compared sample for sample, which is what the repeatability,
 * continuity and block-equivalence tests depend on.
 */
#include "engine/dsp/DriftModulator.h"
#include "engine/dsp/PitchDriftStage.h"
#include "engine/dsp/PlacementPanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace pellingworth::quorvelle
{
namespace
{

// Sample rate shared by every unit here; kTwoPi builds the reference sine in double precision.
constexpr float kRate = 48000.0f;
constexpr double kTwoPi = 6.283185307179586;

// The lane's drift as the engine runs it: depth 0.15, 30 % random walk.
DriftModulator::Settings laneDrift (std::uint32_t seed, float walkShare = 0.3f, std::uint8_t shape = 0)
{
    DriftModulator::Settings s;
    s.active = true;
    s.depth = 0.15f;
    s.rateHz = 0.12f;
    s.shape = shape;
    // With depth 0.15 and walkShare 0.3, the walk is limited to 0.3 × 0.15 = 0.045, the margin the
    // bound tests add to the sine depth.
    s.walkShare = walkShare;
    s.seed = seed;
    return s;
}

// Each `next()` call advances the modulator, so consecutive runs on one object continue where the
// previous run stopped.
std::vector<float> run (DriftModulator& drift, int numSamples)
{
    std::vector<float> out (static_cast<size_t> (numSamples));

    for (auto& v : out)
        v = drift.next();

    return out;
}

TEST (DriftModulator, WithoutWalkItIsExactlyTheSineAtTheDriftRate)
{
    DriftModulator drift;
    drift.configure (laneDrift (42u, 0.0f));
    drift.prepare (kRate);

    // One full period at 0.12 Hz is 8.33 s.
    const auto out = run (drift, 400000);

    // 400000 samples at 48 kHz is exactly one 0.12 Hz period; checking every 97th sample against a
    // double-precision sine to 1e-7 shows that the phase does not drift over the period.
    for (size_t i = 0; i < out.size(); i += 97)
        ASSERT_NEAR (out[i], 0.15 * std::sin (kTwoPi * 0.12 * static_cast<double> (i) / kRate), 1.0e-7) << "sample " << i;
}

TEST (DriftModulator, StaysWithinSineDepthPlusWalkLimitForAMinuteWhileTheRateSweeps)
{
    DriftModulator drift;
    drift.configure (laneDrift (7u));
    drift.prepare (kRate);

    // 60 s at 48 kHz is 2,880,000 samples.
    const int n = static_cast<int> (60.0f * kRate);
    float peak = 0.0f;
    double largestWalk = 0.0;

    for (int i = 0; i < n; ++i)
    {
        // The rate sweeps linearly from 0.02 Hz toward 1.0 Hz, so the bound below must hold at
        // every rate the sweep passes through.
        drift.setRateHz (0.02f + 0.98f * static_cast<float> (i) / static_cast<float> (n));
        peak = std::max (peak, std::abs (drift.next()));
    }

    EXPECT_LE (peak, 0.15f + 0.045f + 1.0e-6f);

    // The walk must actually wander (its steps are tiny, so it stays far inside its limit): compare a
    // fixed-rate run against the pure sine.
    DriftModulator fixedRate;
    fixedRate.configure (laneDrift (7u));
    fixedRate.prepare (kRate);
    const auto out = run (fixedRate, n);

    for (size_t i = 0; i < out.size(); ++i)
        largestWalk = std::max (largestWalk, std::abs (out[i] - 0.15 * std::sin (kTwoPi * 0.12 * static_cast<double> (i) / kRate)));

    // With the same seed and a fixed 0.12 Hz rate, the difference from the pure sine is the walk
    // alone; it must be nonzero but stay inside 0.045.
    EXPECT_GT (largestWalk, 1.0e-5);
    EXPECT_LE (largestWalk, 0.045 + 1.0e-6);
}

TEST (DriftModulator, SameSeedRepeatsAfterResetAndAnotherSeedDiffers)
{
    DriftModulator drift;
    drift.configure (laneDrift (1234u));
    drift.prepare (kRate);

    const auto first = run (drift, 96000);
    // reset(0.0f) must restore the walk so that seed 1234 repeats 96000 samples exactly; a
    // different seed must give a different run.
    drift.reset (0.0f);
    const auto second = run (drift, 96000);
    EXPECT_EQ (first, second);

    DriftModulator other;
    other.configure (laneDrift (4321u));
    other.prepare (kRate);
    EXPECT_NE (first, run (other, 96000));
}

TEST (DriftModulator, ChangingOnlyTheSeedKeepsTheOutputContinuous)
{
    DriftModulator drift;
    drift.configure (laneDrift (1u));
    drift.prepare (kRate);
    const auto before = run (drift, 100000);

    // Reconfiguring with a new seed must not restart the phase; one sine step is at most 0.15 × 2π
    // × 0.12 / 48000 ≈ 2.4e-6, well under 1e-5.
    drift.configure (laneDrift (2u));
    const float after = drift.next();

    // One sample of the 0.12 Hz sine moves by at most 0.15 * 2 pi * 0.12 / 48000, the walk far less.
    EXPECT_LT (std::abs (after - before.back()), 1.0e-5f);
}

// The block path is the per-sample path restructured for speed: over every shape, uneven blocks (1 sample
// included) and a seed change between blocks, both give the same samples to the last bit.
TEST (DriftModulator, BlockRenderGivesExactlyTheSamplesOfNext)
{
    for (const std::uint8_t shape : { 0, 1, 2 })
    {
        DriftModulator perSample, perBlock;
        for (auto* drift : { &perSample, &perBlock })
        {
            drift->configure (laneDrift (7u, 0.3f, shape));
            drift->prepare (kRate);
        }

        std::vector<float> block (1000);
        int rendered = 0;

        // The blocks total 2678 samples. After the first four, `rendered` is 1550, so seed 8 is
        // applied before the 64, 65 and 999-sample blocks, once on each modulator.
        for (const int n : { 512, 1, 37, 1000, 64, 65, 999 })
        {
            if (rendered > 1500)
            {
                perSample.configure (laneDrift (8u, 0.3f, shape));
                perBlock.configure (laneDrift (8u, 0.3f, shape));
            }

            perBlock.render (block.data(), n);
            const auto expected = run (perSample, n);

            for (int i = 0; i < n; ++i)
                ASSERT_EQ (block[static_cast<size_t> (i)], expected[static_cast<size_t> (i)])
                    << "shape " << int (shape) << ", sample " << rendered + i;

            rendered += n;
        }
    }
}

struct ShapeCase
{
    std::uint8_t shape;
    float input;
    float expected;
};

class DriftShape : public ::testing::TestWithParam<ShapeCase> {};

// Without walk, a 1 Hz sine of depth v peaks at v a quarter second in; the shape maps that peak.
TEST_P (DriftShape, ShapingCurveMapsThePeak)
{
    const auto& c = GetParam();
    DriftModulator drift;
    DriftModulator::Settings s = laneDrift (5u, 0.0f, c.shape);
    // Depth is set to the case's input, so the unshaped peak equals that input.
    s.depth = c.input;
    s.rateHz = 1.0f;
    drift.configure (s);
    drift.prepare (kRate);

    const auto out = run (drift, static_cast<int> (kRate));
    // Index 12000 is a quarter period at 1 Hz, where the sine is 1; shape 0 leaves 0.5 unchanged,
    // shape 1 maps 0.5 to 1/3 and 1 to 1, and shape 2 maps 1 to 0.85.
    EXPECT_NEAR (out[static_cast<size_t> (kRate / 4)], c.expected, 1.0e-5);
}

INSTANTIATE_TEST_SUITE_P (Shapes, DriftShape,
                          ::testing::Values (ShapeCase { 0, 0.5f, 0.5f }, ShapeCase { 1, 1.0f, 1.0f },
                                             ShapeCase { 1, 0.5f, 1.0f / 3.0f }, ShapeCase { 2, 1.0f, 0.85f }));

struct PitchCase
{
    float input;
    float expectedHz;
};

class PitchDeviation : public ::testing::TestWithParam<PitchCase> {};

TEST_P (PitchDeviation, DeviationIsPointTwoHertzPerUnitAndBounded)
{
    const auto& c = GetParam();
    PitchDriftStage stage;
    stage.prepare (kRate);
    stage.configure ({ true, 0.2f, 0.0f, 1.0f, 0.0f, 0.0f });

    // Each output is 0.2 Hz per unit of input, clamped to ±0.2 Hz: 5 gives 0.2, −infinity gives
    // −0.2 and NaN gives 0.
    const auto [left, right] = stage.process (c.input, c.input);
    EXPECT_FLOAT_EQ (left, c.expectedHz);
    EXPECT_FLOAT_EQ (right, c.expectedHz);
}

INSTANTIATE_TEST_SUITE_P (Inputs, PitchDeviation,
                          ::testing::Values (PitchCase { 1.0f, 0.2f }, PitchCase { 0.5f, 0.1f }, PitchCase { -0.25f, -0.05f },
                                             PitchCase { 5.0f, 0.2f }, PitchCase { -std::numeric_limits<float>::infinity(), -0.2f },
                                             PitchCase { std::numeric_limits<float>::quiet_NaN(), 0.0f }));

struct PlacementCase
{
    float position;
    float expectedLeftDb;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P (Placement, ChannelsMoveInOppositeDirectionsByHalfADecibelAtMost)
{
    const auto& c = GetParam();
    PlacementPanner panner;
    panner.prepare (kRate);
    panner.configure ({ true, 0.5f, 1.0f, 0.0f, 0.0f });

    // The gains are linear and compared in dB: the left moves by 0.5 dB per unit of position (−0.4
    // gives −0.2 dB), the right mirrors it, positions past 1 clamp to 0.5 dB, and NaN gives 0 dB
    // on both sides.
    const auto [left, right] = panner.gainsFor (c.position);
    EXPECT_NEAR (20.0 * std::log10 (left), c.expectedLeftDb, 1.0e-5);
    EXPECT_NEAR (20.0 * std::log10 (right), -c.expectedLeftDb, 1.0e-5);
}

INSTANTIATE_TEST_SUITE_P (Positions, Placement,
                          ::testing::Values (PlacementCase { 0.0f, 0.0f }, PlacementCase { 1.0f, 0.5f },
                                             PlacementCase { -0.4f, -0.2f }, PlacementCase { 3.0f, 0.5f },
                                             PlacementCase { std::numeric_limits<float>::quiet_NaN(), 0.0f }));

} // namespace
} // namespace pellingworth::quorvelle
