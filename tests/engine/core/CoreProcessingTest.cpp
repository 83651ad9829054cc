/*
 * Drives the plug-in's processing core directly on juce::AudioBuffer blocks. Parameters are set in
 * plain units through ProcessorHarness, and mostly both lanes are turned off so that only routing
 * and gain stages act. Tables of settings check linked, left/right and mid/side gains, the auto
 * gains, bypass and mono buffers sample by sample. Separate tests cover float-limit input, the
 * output-gain glide and where it starts after prepare or restore, blocks the core must leave
 * alone, and hum through long blocks. Each test builds its own processor, so no state carries
 * between tests.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pellingworth::quorvelle;

namespace
{
constexpr double kRate = 48000.0;

// Converts dB to linear amplitude: +6 dB is about 1.995 and -12 dB about 0.251.
float dbGain (float db) { return std::pow (10.0f, db / 20.0f); }

float inputLeft (int i) { return 0.5f * std::sin (0.013f * static_cast<float> (i)); }
// The right channel differs in frequency and amplitude and carries a -0.1 offset, so left, right,
// mid and side all differ and a swapped or mixed channel shows up.
float inputRight (int i) { return 0.25f * std::cos (0.007f * static_cast<float> (i)) - 0.1f; }

juce::AudioBuffer<float> makeInput (int channels, int numSamples)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        buffer.setSample (0, i, inputLeft (i));
        if (channels > 1)
            buffer.setSample (1, i, inputRight (i));
    }
    return buffer;
}

void run (QuorvelleAudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    // Processes the buffer in place, so results are read back from the same buffer.
    processor.getCore().process (buffer);
}
} // namespace

// With both lanes switched off the lanes pass their input through exactly, so every figure here is exact.
TEST (CoreProcessing, RoutingAndGainTableWithLanesOff)
{
    using Settings = std::vector<std::pair<const char*, float>>;
    // One case names the parameters to set and gives a function that returns the expected left and
    // right output for a pair of input samples.
    struct Row
    {
        const char* name;
        int channels;
        Settings settings;
        std::function<std::pair<float, float> (float, float)> expected;
    };

    const float g6 = dbGain (6.0f);
    // Settings a row leaves out keep their defaults. The first row relies on the default link, so
    // inGain1 moves both channels. The auto-gain row expects -12 dB in and +12 dB out to leave the
    // input unchanged.
    const Row rows[] {
        { "linked +6 dB in", 2, { { "inGain1", 6.0f } },
          [=] (float l, float r) { return std::pair { l * g6, r * g6 }; } },
        { "left/right +6/0 dB in", 2, { { "link", 0.0f }, { "inGainLink", 0.0f }, { "inGain1", 6.0f }, { "inGain2", 0.0f } },
          [=] (float l, float r) { return std::pair { l * g6, r }; } },
        { "mid/side +6/0 dB in", 2,
          { { "link", 0.0f }, { "msMode", 1.0f }, { "inGainLink", 0.0f }, { "inGain1", 6.0f }, { "inGain2", 0.0f } },
          [=] (float l, float r)
          {
              // Only the mid is raised, and decoding as m + s and m - s restores left and right.
              // For example, l = 0.5 and r = 0.25 give m = 0.748 and s = 0.125, so the outputs are
              // 0.873 and 0.623.
              const auto m = (l + r) * 0.5f * g6, s = (l - r) * 0.5f;
              return std::pair { m + s, m - s };
          } },
        { "auto gains hold unity", 2, { { "inGain1", -12.0f }, { "outGain1", 12.0f }, { "inAutoGain", 1.0f }, { "outAutoGain", 1.0f } },
          [] (float l, float r) { return std::pair { l, r }; } },
        { "master bypass skips both gains", 2, { { "inGain1", 12.0f }, { "outGain1", -12.0f }, { "bypass", 1.0f } },
          [] (float l, float r) { return std::pair { l, r }; } },
        { "mono buffer uses lane 1 gains", 1, { { "link", 0.0f }, { "inGainLink", 0.0f }, { "inGain1", 6.0f }, { "inGain2", -12.0f } },
          [=] (float l, float) { return std::pair { l * g6, 0.0f }; } },
        { "linked lanes ignore the second gains", 2,
          { { "inGainLink", 0.0f }, { "outGainLink", 0.0f }, { "inGain2", -12.0f }, { "outGain2", -12.0f } },
          [] (float l, float r) { return std::pair { l, r }; } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        QuorvelleAudioProcessor processor;
        // A block size of 4800 lets the 100 ms settle run in one call.
        processor.prepareToPlay (kRate, 4800);
        for (const auto& [id, value] : row.settings)
            ProcessorHarness::setPlain (processor, id, value);
        ProcessorHarness::setPlain (processor, "laneEnable1", 0.0f);
        ProcessorHarness::setPlain (processor, "laneEnable2", 0.0f);

        // 100 ms lets the output gain settle on its target, ten time constants deep.
        auto settle = makeInput (row.channels, 4800);
        run (processor, settle);

        auto buffer = makeInput (row.channels, 512);
        run (processor, buffer);

        for (int i = 0; i < 512; ++i)
        {
            const auto [l, r] = row.expected (inputLeft (i), inputRight (i));
            // The tolerance is near float rounding for these sub-unity samples, so any leftover
            // glide or cross-talk fails.
            ASSERT_NEAR (buffer.getSample (0, i), l, 1e-6f) << "sample " << i;
            if (row.channels > 1)
            {
                ASSERT_NEAR (buffer.getSample (1, i), r, 1e-6f) << "sample " << i;
            }
        }
    }
}

// Lanes that are off pass a host's samples at any size; what the gains and the mid/side sums make of
// one near the float limit must still leave the plug-in finite.
TEST (CoreProcessing, SamplesNearTheFloatLimitNeverLeaveNonFinite)
{
    using Settings = std::vector<std::pair<const char*, float>>;
    const Settings rows[] {
        { { "outGain1", 12.0f } },
        { { "link", 0.0f }, { "msMode", 1.0f }, { "outGainLink", 0.0f }, { "outGain1", 12.0f }, { "outGain2", 12.0f } },
        { { "link", 0.0f }, { "msMode", 1.0f }, { "bypass", 1.0f } },
    };
    // kHuge is the largest finite float, so l + r for kHuge and 0.75 kHuge already exceeds the
    // float range before any halving, as does a +12 dB gain of about 3.98.
    constexpr auto kHuge = std::numeric_limits<float>::max();

    for (const auto& settings : rows)
    {
        // Rows are told apart in failure output by their number of settings: 1, 5 and 3.
        SCOPED_TRACE (settings.size());
        QuorvelleAudioProcessor processor;
        processor.prepareToPlay (kRate, 512);
        for (const auto& [id, value] : settings)
            ProcessorHarness::setPlain (processor, id, value);
        ProcessorHarness::setPlain (processor, "laneEnable1", 0.0f);
        ProcessorHarness::setPlain (processor, "laneEnable2", 0.0f);

        juce::AudioBuffer<float> buffer (2, 512);
        for (int i = 0; i < 512; ++i)
        {
            // Left alternates between kHuge and 0.5 kHuge, while right takes -kHuge every third
            // sample and 0.75 kHuge otherwise, so sums and differences of both signs reach past
            // the float range.
            buffer.setSample (0, i, i % 2 == 0 ? kHuge : 0.5f * kHuge);
            buffer.setSample (1, i, i % 3 == 0 ? -kHuge : 0.75f * kHuge);
        }
        run (processor, buffer);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << "channel " << channel << ", sample " << i;
    }
}

TEST (CoreProcessing, OutputGainStartsAtTargetThenGlidesWithTenMillisecondConstant)
{
    QuorvelleAudioProcessor processor;
    // Parameters are set before prepareToPlay, so prepare starts the output gain on its -6 dB
    // target.
    ProcessorHarness::setPlain (processor, "laneEnable1", 0.0f);
    ProcessorHarness::setPlain (processor, "outGain1", -6.0f);
    processor.prepareToPlay (kRate, 4096);

    juce::AudioBuffer<float> ones (2, 480);
    ones.clear();
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (ones.getWritePointer (c), 1.0f, 480);
    run (processor, ones);
    // The first sample already carries -6 dB, about 0.501.
    EXPECT_FLOAT_EQ (ones.getSample (0, 0), dbGain (-6.0f)) << "no ramp after prepare";

    ProcessorHarness::setPlain (processor, "outGain1", 0.0f);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (ones.getWritePointer (c), 1.0f, 480);
    run (processor, ones);

    const auto start = dbGain (-6.0f);
    // Sample 479 comes 10 ms after the step at 48 kHz, and dividing by the step from 0.501 to 1
    // gives the fraction of the step covered.
    const auto reached = (ones.getSample (0, 479) - start) / (1.0f - start);
    EXPECT_NEAR (reached, 1.0f - std::exp (-1.0f), 0.002f) << "63.2 % of the step after 10 ms";
}

TEST (CoreProcessing, RestoreJumpsChannelOneAndGlidesChannelTwo)
{
    QuorvelleAudioProcessor processor;
    // Unlinking the lanes and the output gains lets channels 1 and 2 follow separate gains.
    for (const auto* id : { "link", "outGainLink", "laneEnable1", "laneEnable2" })
        ProcessorHarness::setPlain (processor, id, 0.0f);
    processor.prepareToPlay (kRate, 512);

    QuorvelleAudioProcessor other;
    for (const auto* id : { "link", "outGainLink", "laneEnable1", "laneEnable2" })
        ProcessorHarness::setPlain (other, id, 0.0f);
    ProcessorHarness::setPlain (other, "outGain1", -12.0f);
    ProcessorHarness::setPlain (other, "outGain2", -12.0f);
    // The saved state differs from the running processor only in the -12 dB on both output gains.
    const auto state = ProcessorHarness::saveState (other);
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    juce::AudioBuffer<float> ones (2, 64);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (ones.getWritePointer (c), 1.0f, 64);
    run (processor, ones);

    // Channel 1 starts exactly at -12 dB (0.251), while channel 2 starts above 0.9 and falls
    // across the 64 samples as it glides down from unity.
    EXPECT_FLOAT_EQ (ones.getSample (0, 0), dbGain (-12.0f));
    EXPECT_GT (ones.getSample (1, 0), 0.9f);
    EXPECT_LT (ones.getSample (1, 63), ones.getSample (1, 0));
}

TEST (CoreProcessing, UnfitBlocksPassUntouchedAndEmptyBlocksConsumeTheSnap)
{
    QuorvelleAudioProcessor processor;
    auto& core = processor.getCore();

    auto unprepared = makeInput (2, 64);
    run (processor, unprepared);
    // Before prepare, the core leaves the block untouched, bit for bit.
    EXPECT_EQ (unprepared.getSample (0, 10), inputLeft (10));

    processor.prepareToPlay (kRate, 64);
    auto tooLong = makeInput (2, 65);
    // 65 samples exceed the 64 given to prepareToPlay, so the block passes through unchanged.
    run (processor, tooLong);
    EXPECT_EQ (tooLong.getSample (1, 64), inputRight (64));

    juce::AudioBuffer<float> threeChannels (3, 16);
    threeChannels.clear();
    run (processor, threeChannels);
    // Three channels are not processed, so the silent block stays silent, whereas processed
    // silence gains hum, as the last test shows.
    EXPECT_EQ (threeChannels.getMagnitude (0, 16), 0.0f);

    juce::AudioBuffer<float> empty (2, 0);
    run (processor, empty);
    // An empty block keeps the core prepared.
    EXPECT_TRUE (core.isPrepared());

    // A restore raises the snap; an empty block consumes it without touching a sample.
    ProcessorHarness::setPlain (processor, "outGain1", 6.0f);
    const auto state = ProcessorHarness::saveState (processor);
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_TRUE (core.isOutputSnapPending());
    run (processor, empty);
    EXPECT_FALSE (core.isOutputSnapPending());

    // Output gain 1 now sits at +6 dB: the next block starts there instead of gliding up from 0 dB.
    juce::AudioBuffer<float> ones (2, 1);
    ones.setSample (0, 0, 1.0f);
    ones.setSample (1, 0, 1.0f);
    ProcessorHarness::setPlain (processor, "humLevel1", -60.0f);
    ProcessorHarness::setPlain (processor, "bypass", 0.0f);
    run (processor, ones);
    // Applying +6 dB at once gives about 1.995, while a glide starting from 1.0 would be far below
    // 1.9 on the first sample.
    EXPECT_GT (ones.getSample (0, 0), 1.9f);
}

TEST (CoreProcessing, LongBlocksGetHumAllTheWayThrough)
{
    QuorvelleAudioProcessor processor;
    // The prepared maximum of 32768 admits the 20000-sample block in one call.
    processor.prepareToPlay (kRate, 32768);

    juce::AudioBuffer<float> silence (2, 20000);
    silence.clear();
    // Each stretch checked below must have an RMS above 1e-4, about -80 dBFS, so hum has to reach
    // the final samples of this single call.
    run (processor, silence);

    // Every 1000-sample stretch (20 ms, a whole 50 Hz cycle) carries hum, the tail included.
    for (int start = 0; start + 1000 <= 20000; start += 1000)
        EXPECT_GT (silence.getRMSLevel (0, start, 1000), 1e-4f) << "stretch at " << start;
}
