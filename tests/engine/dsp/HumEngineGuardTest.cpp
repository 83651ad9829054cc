/*
 * Tests the engine's output guard. A NaN, an infinity or a sample that is too loud starts a
 * 64-sample linear fade and mutes the lane. The mute holds until ten clean blocks have passed, and
 * the hum meter stays frozen while muted. GuardedPair runs two identically set-up engines, one fed
 * the faulty input and one the clean input, so the faulty output can be compared sample for sample
 * against a reference. Further tests cover stereo faults, bypass, zero mix, refused calls and
 * subnormal flushing.
 */
#include "HumEngineHarness.h"

#include <gtest/gtest.h>

#include <limits>

namespace pellingworth::quorvelle
{
namespace
{
using testing::productDefaults;
using testing::sine;

constexpr double kRate = 48000.0;
// Both the prepared maximum block size and the block size every test processes.
constexpr int kBlock = 512;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Two lanes with the same record: one gets the faulty input, its twin the clean one.
struct GuardedPair
{
    // Both engines get the same rate, block size and settings, so their outputs agree exactly
    // until the fault.
    explicit GuardedPair (LaneSettings settings = productDefaults())
    {
        for (auto* e : { &faulty, &twin })
        {
            e->prepare (kRate, kBlock);
            e->setParameters (settings);
        }
    }

    // Block b of a steady tone, so the dry signal shows whether the lane is silent.
    static std::vector<float> input (int block)
    {
        // The start offset block × 512 keeps the tone continuous across blocks.
        return sine (kBlock, 440.0, kRate, 0.25f, std::size_t (block) * kBlock);
    }

    std::pair<std::vector<float>, std::vector<float>> process (int block, int faultIndex = -1, float faultValue = 0.0f)
    {
        auto clean = input (block);
        auto dirty = clean;
        // The fault is written into the dirty copy only; processing is in place, so the returned
        // vectors hold the outputs.
        if (faultIndex >= 0)
            dirty[std::size_t (faultIndex)] = faultValue;

        faulty.processMono (dirty.data(), dirty.data(), kBlock);
        twin.processMono (clean.data(), clean.data(), kBlock);
        return { dirty, clean };
    }

    HumEngine faulty, twin;
};

bool silent (const std::vector<float>& x)
{
    // Silence means exact zeros, not merely small values.
    return std::all_of (x.begin(), x.end(), [] (float v) { return v == 0.0f; });
}

struct FaultCase
{
    const char* name;
    int index;
    float value;
};

TEST (HumEngineGuard, FaultFadesOutOverSixtyFourSamplesAndTenCleanBlocksRelease)
{
    for (const auto& c : { FaultCase { "NaN at 100", 100, kNaN }, FaultCase { "NaN at 500", 500, kNaN },
                           FaultCase { "+inf at 100", 100, kInf }, FaultCase { "loud 9.0 at 100", 100, 9.0f } })
    {
        SCOPED_TRACE (c.name);
        GuardedPair pair;
        // Both lanes run 20 identical blocks before block 20 carries the fault.
        for (int b = 0; b < 20; ++b)
            pair.process (b);

        const auto [out, reference] = pair.process (20, c.index, c.value);

        // Up to the fault, the faulty lane must match its twin bit for bit.
        for (int i = 0; i < c.index; ++i)
            ASSERT_EQ (out[std::size_t (i)], reference[std::size_t (i)]) << "before the fault, sample " << i;

        // A finite loud sample such as 9.0 passes at full gain, while NaN and infinity are
        // replaced by 0.
        if (std::isfinite (c.value))
            EXPECT_GT (out[std::size_t (c.index)], 8.0f); // the tripping sample itself is not attenuated
        else
            EXPECT_EQ (out[std::size_t (c.index)], 0.0f);

        // Gain 63/64 down to 1/64 after the fault, continuing into the next block when it runs out.
        int faded = 1;
        // For the fault at 500, samples 501 to 511 get 63/64 down to 53/64; the next block
        // continues from 52/64 and reaches 0 after its first 52 samples.
        for (int i = c.index + 1; i < kBlock; ++i, ++faded)
        {
            const float gain = faded < 64 ? 1.0f - float (faded) / 64.0f : 0.0f;
            ASSERT_EQ (out[std::size_t (i)], gain * reference[std::size_t (i)]) << "sample " << i;
        }

        const auto next = pair.process (21);
        const auto dry = GuardedPair::input (21);
        for (int i = 0; i < kBlock; ++i, ++faded)
        {
            const float gain = faded < 64 ? 1.0f - float (faded) / 64.0f : 0.0f;
            ASSERT_EQ (next.first[std::size_t (i)], gain * dry[std::size_t (i)]) << "next block, sample " << i;
        }

        // While muted, the hum meter must stay frozen at its value from the fault.
        const float frozenLevel = pair.faulty.getHumLevelDb();
        // Blocks 21 to 30 are the ten clean blocks; the tenth releases the mute but its output is
        // still silent.
        for (int b = 22; b < 30; ++b)
            ASSERT_TRUE (silent (pair.process (b).first)) << "block " << b;
        ASSERT_TRUE (silent (pair.process (30).first)) << "the tenth clean block releases but stays silent";
        EXPECT_EQ (pair.faulty.getHumLevelDb(), frozenLevel);
        EXPECT_TRUE (pair.faulty.isMuted() == false);

        const auto [resumed, twinBlock] = pair.process (31);
        // Block 31 resumes within 0.5 dB of the twin, and the meter moves again.
        EXPECT_NEAR (testing::rmsDb (resumed.data(), kBlock), testing::rmsDb (twinBlock.data(), kBlock), 0.5);
        EXPECT_NE (pair.faulty.getHumLevelDb(), frozenLevel);
    }
}

TEST (HumEngineGuard, AFaultInEitherStereoChannelSilencesBoth)
{
    HumEngine engine;
    engine.prepare (kRate, kBlock);
    engine.setParameters (productDefaults());

    HumEngine twin;
    twin.prepare (kRate, kBlock);
    twin.setParameters (productDefaults());
    auto reference = sine (kBlock, 440.0, kRate, 0.25f);
    auto referenceRight = reference;
    twin.processStereo (reference.data(), referenceRight.data(), reference.data(), referenceRight.data(), kBlock);

    auto left = sine (kBlock, 440.0, kRate, 0.25f);
    auto right = left;
    // The fault is in the right channel only, yet the left channel must fade in step with it.
    right[100] = kNaN;
    engine.processStereo (left.data(), right.data(), left.data(), right.data(), kBlock);

    EXPECT_EQ (left[99], reference[99]);
    EXPECT_EQ (left[100], reference[100]); // the fade starts at the fault with gain 1
    EXPECT_EQ (right[100], 0.0f);          // the NaN itself becomes 0
    EXPECT_EQ (left[101], reference[101] * 63.0f / 64.0f);
    EXPECT_EQ (left[164], 0.0f);
    EXPECT_EQ (right[164], 0.0f);
    // The mute stays set after the block, because no clean blocks have followed yet.
    EXPECT_TRUE (engine.isMuted());
}

TEST (HumEngineGuard, ALoudInputThatStaysLoudKeepsTheLaneMuted)
{
    GuardedPair pair;
    // The loud sample recurs at index 10 in every block, so no block is clean, the count of clean
    // blocks never reaches ten, and the lane stays silent.
    pair.process (0, 10, 9.0f);
    for (int b = 1; b < 40; ++b)
        ASSERT_TRUE (silent (pair.process (b, 10, 9.0f).first)) << "block " << b;
}

TEST (HumEngineGuard, BypassedLanePassesLoudAudioButNotNaN)
{
    auto settings = productDefaults();
    settings.bypassed = true;
    HumEngine engine;
    engine.prepare (kRate, kBlock);
    engine.setParameters (settings);

    // When bypassed, even 20.0 passes unchanged and both meters read their −120 dB floor.
    std::vector<float> loud (kBlock, 20.0f);
    engine.processMono (loud.data(), loud.data(), kBlock);
    EXPECT_EQ (loud, std::vector<float> (kBlock, 20.0f));
    EXPECT_EQ (engine.getHumLevelDb(), -120.0f);
    EXPECT_EQ (engine.getOutputLevelDb(), -120.0f);

    // The guard still runs when bypassed: the NaN becomes 0 and the fade ends at 100 + 64 = 164.
    loud[100] = kNaN;
    engine.processMono (loud.data(), loud.data(), kBlock);
    EXPECT_EQ (loud[99], 20.0f);
    EXPECT_EQ (loud[100], 0.0f);
    EXPECT_EQ (loud[101], 20.0f * 63.0f / 64.0f);
    EXPECT_EQ (loud[164], 0.0f);
}

TEST (HumEngineGuard, ZeroMixPassesTheInputAndMetersOnlyTheOutput)
{
    auto settings = productDefaults();
    settings.humMix = 0.0f;
    HumEngine engine;
    engine.prepare (kRate, kBlock);
    engine.setParameters (settings);

    // With zero mix, the output must equal the input bit for bit over 200 blocks.
    for (int b = 0; b < 200; ++b)
    {
        auto x = GuardedPair::input (b);
        const auto dry = x;
        engine.processMono (x.data(), x.data(), kBlock);
        ASSERT_EQ (x, dry);
    }

    EXPECT_EQ (engine.getHumLevelDb(), -120.0f);
    // The output meter reads the RMS of a sine of amplitude 0.25, which is 20·log10(0.25/√2) ≈
    // −15.05 dB.
    EXPECT_NEAR (engine.getOutputLevelDb(), 20.0 * std::log10 (0.25 / std::sqrt (2.0)), 0.05);

    auto x = GuardedPair::input (200);
    // A loud −8.5 still trips the guard at zero mix; 5 + 64 = 69 is where the gain reaches 0.
    x[5] = -8.5f;
    engine.processMono (x.data(), x.data(), kBlock);
    EXPECT_TRUE (engine.isMuted());
    EXPECT_EQ (x[69], 0.0f);
}

TEST (HumEngineGuard, RefusedCallsLeaveTheSynthesisAloneAndStillDeliverAudio)
{
    HumEngine engine;
    const auto input = sine (600, 440.0, kRate, 0.25f);

    // Unprepared: the input passes.
    auto x = input;
    // An unprepared engine passes its input through unchanged.
    engine.processMono (x.data(), x.data(), 600);
    EXPECT_EQ (x, input);

    engine.prepare (kRate, kBlock);
    engine.setParameters (productDefaults());
    const auto refusedBefore = engine.getRejectedCallCount();

    std::vector<float> untouched (8, 3.0f);
    // Counts of 0 and −1 leave the output untouched.
    engine.processMono (input.data(), untouched.data(), 0);
    engine.processMono (input.data(), untouched.data(), -1);
    EXPECT_EQ (untouched, std::vector<float> (8, 3.0f));

    // A null input zeros the output.
    engine.processMono (nullptr, untouched.data(), 8);
    EXPECT_EQ (untouched, std::vector<float> (8, 0.0f));

    std::vector<float> shared (8, 3.0f), other (8, 3.0f);
    // Stereo calls are refused when both outputs share one buffer, or when an output aliases the
    // other channel's input, and the refused output is zeroed.
    engine.processStereo (input.data(), input.data(), shared.data(), shared.data(), 8);
    EXPECT_EQ (shared, std::vector<float> (8, 0.0f));
    engine.processStereo (other.data(), input.data(), shared.data(), other.data(), 8);
    EXPECT_EQ (other, std::vector<float> (8, 0.0f));

    // One sample more than prepared: the first maxBlock samples pass, the last one is zero.
    x = input;
    x.resize (kBlock + 1);
    engine.processMono (x.data(), x.data(), kBlock + 1);
    EXPECT_TRUE (std::equal (x.begin(), x.begin() + kBlock, input.begin()));
    EXPECT_EQ (x[kBlock], 0.0f);

    // Five refused calls: 0, −1, null, and the two stereo calls. The oversized call is handled and
    // is not counted.
    EXPECT_EQ (engine.getRejectedCallCount(), refusedBefore + 5);

    // In place on both channels is accepted.
    auto left = input, right = input;
    // In-place stereo is accepted, and the added hum makes the output differ from the input.
    engine.processStereo (left.data(), right.data(), left.data(), right.data(), kBlock);
    EXPECT_EQ (engine.getRejectedCallCount(), refusedBefore + 5);
    EXPECT_NE (left, input);
}

TEST (HumEngineGuard, LongSilenceLeavesNoSubnormalsInTheOutput)
{
    auto settings = productDefaults();
    settings.humLevelDb = -60.0f;
    HumEngine engine;
    engine.prepare (kRate, kBlock);
    engine.setParameters (settings);

    // 1e-39 is below the smallest normal float (about 1.18e-38), so the input is subnormal.
    std::vector<float> tiny (kBlock, 1.0e-39f);
    for (int b = 0; b < 100; ++b)
    {
        auto x = tiny;
        auto y = tiny;
        engine.processStereo (x.data(), y.data(), x.data(), y.data(), kBlock);
        for (int i = 0; i < kBlock; ++i)
            ASSERT_FALSE (std::fpclassify (x[std::size_t (i)]) == FP_SUBNORMAL || std::fpclassify (y[std::size_t (i)]) == FP_SUBNORMAL);
    }

    settings.bypassed = true;
    engine.setParameters (settings);
    engine.processMono (tiny.data(), tiny.data(), kBlock);
    // On the bypass path, the subnormal input also comes out as exact zeros.
    EXPECT_EQ (tiny, std::vector<float> (kBlock, 0.0f));
}

} // namespace
} // namespace pellingworth::quorvelle
