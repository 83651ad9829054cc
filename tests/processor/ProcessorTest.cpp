/*
 * Tests the Quorvelle processor through its public interface: the fixed answers it gives a host,
 * which bus layouts it accepts, how preparing and releasing decide whether blocks get processed,
 * how a load figure becomes the footer's CPU percentage, and whether output stays finite while
 * another thread changes parameters. Each test builds its own processor, so no state carries from
 * one test to the next. Whether a block was processed is judged by feeding it silence and looking
 * for any nonzero sample afterwards.
 */
#include "processor/QuorvelleAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <limits>

TEST (Processor, FixedAnswers)
{
    QuorvelleAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Quorvelle");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.is_clap);
    // The expected count has to change whenever a parameter is added to or removed from the
    // processor.
    EXPECT_EQ (processor.getParameters().size(), 29);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

TEST (Processor, BusLayoutRule)
{
    using Set = juce::AudioChannelSet;
    struct Row { const char* name; Set in; Set out; bool supported; };
    // Only matching input and output layouts of mono, stereo or disabled are expected to pass;
    // mixed widths and 5.1 are expected to fail.
    const Row rows[] {
        { "stereo/stereo", Set::stereo(), Set::stereo(), true },
        { "mono/mono", Set::mono(), Set::mono(), true },
        { "disabled/disabled", Set::disabled(), Set::disabled(), true },
        { "stereo/mono", Set::stereo(), Set::mono(), false },
        { "mono/stereo", Set::mono(), Set::stereo(), false },
        { "5.1/5.1", Set::create5point1(), Set::create5point1(), false },
    };

    QuorvelleAudioProcessor processor;
    for (const auto& row : rows)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (row.in);
        layout.outputBuses.add (row.out);
        // Streaming the row name labels which layout failed.
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), row.supported) << row.name;
    }
}

TEST (Processor, PrepareRules)
{
    QuorvelleAudioProcessor processor;
    auto& core = processor.getCore();
    juce::MidiBuffer midi;

    // Silence in: a block that is processed comes out with hum in it; one that is not stays silent.
    const auto humIn = [&] (int numSamples)
    {
        juce::AudioBuffer<float> block (2, numSamples);
        block.clear();
        processor.processBlock (block, midi);
        // The three-argument getMagnitude measures channel 0 only, and any nonzero peak counts as
        // processed.
        return block.getMagnitude (0, 0, numSamples) > 0.0f;
    };

    processor.prepareToPlay (44100.0, 512);
    EXPECT_TRUE (core.isPrepared());

    // Twenty processed blocks give the load measurer readings, so the figure taken next is above
    // zero.
    for (int i = 0; i < 20; ++i)
        humIn (512);

    const auto loadBefore = processor.getLoadProportion();
    EXPECT_GT (loadBefore, 0.0);

    // Block size 0 is ignored: the 512-sample preparation stands, and the load figure is kept.
    processor.prepareToPlay (48000.0, 0);
    EXPECT_TRUE (core.isPrepared());
    EXPECT_EQ (processor.getLoadProportion(), loadBefore);
    EXPECT_TRUE (humIn (512));
    EXPECT_FALSE (humIn (513)) << "larger than prepared: passed untouched";

    // A bad rate leaves the core unprepared, yet resets the load measurer and the latency.
    processor.prepareToPlay (std::numeric_limits<double>::quiet_NaN(), 512);
    EXPECT_FALSE (core.isPrepared());
    EXPECT_EQ (processor.getLoadProportion(), 0.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (humIn (512));

    // A valid preparation after the failed one makes blocks processed again, and releaseResources
    // undoes it.
    processor.prepareToPlay (96000.0, 256);
    EXPECT_TRUE (core.isPrepared());
    EXPECT_TRUE (humIn (256));
    processor.releaseResources();
    EXPECT_FALSE (core.isPrepared());
    EXPECT_FALSE (humIn (256));
}

TEST (Processor, FooterTelemetry)
{
    struct Row { double load; float percent; };
    // Each row traces the clamp to 0..100 of load times 100: 1.7 gives 100, -0.2 gives 0, 0.25
    // gives 25.
    constexpr Row rows[] { { 1.7, 100.0f }, { -0.2, 0.0f }, { 0.25, 25.0f }, { 0.0, 0.0f } };

    for (const auto& row : rows)
        EXPECT_FLOAT_EQ (QuorvelleAudioProcessor::cpuPercentForLoad (row.load), row.percent) << row.load;

    // NaN is not clamped away; it comes out as NaN.
    EXPECT_TRUE (std::isnan (QuorvelleAudioProcessor::cpuPercentForLoad (std::numeric_limits<double>::quiet_NaN())));

    QuorvelleAudioProcessor processor;
    // Sets the rate and block size before preparing, in the order a host calls them, so the
    // telemetry below has a rate to report.
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    const auto telemetry = processor.getFooterTelemetry();
    EXPECT_EQ (telemetry.latencySamples, 0);
    EXPECT_EQ (telemetry.oversamplingFactor, 1);
    EXPECT_EQ (telemetry.sampleRate, 48000.0);
}

TEST (Processor, EmptyBlocksKeepTheLoadFigureFinite)
{
    QuorvelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;

    // A zero-sample block gives the load measurer no duration to compare its time with; the
    // percentage read after a real block must still be finite and within 0..100.
    for (int i = 0; i < 100; ++i)
    {
        juce::AudioBuffer<float> empty (2, 0);
        processor.processBlock (empty, midi);
    }

    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    processor.processBlock (block, midi);

    const auto cpu = processor.getFooterTelemetry().cpuPercent;
    EXPECT_TRUE (std::isfinite (cpu));
    EXPECT_GE (cpu, 0.0f);
    EXPECT_LE (cpu, 100.0f);
}

TEST (Processor, ParametersChangeFromAnotherThreadWhileAudioRuns)
{
    QuorvelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto& parameters = processor.getParameters();
    std::atomic<bool> running { true };

    std::thread automation ([&]
    {
        // Walks every parameter in turn until the audio loop ends, and sets values of (i * 37) %
        // 101 / 100, so every value lies in 0..1; for example, i = 3 gives 111 % 101 = 10, which
        // is 0.10.
        for (int i = 0; running.load(); ++i)
        {
            auto* parameter = parameters[i % parameters.size()];
            parameter->setValueNotifyingHost (static_cast<float> ((i * 37) % 101) / 100.0f);
        }
    });

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    bool allFinite = true;

    for (int block = 0; block < 2000; ++block)
    {
        // The input is refilled before each block because processBlock works in place; the sine's
        // phase moves by one sample per block.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (c, i, 0.1f * std::sin (0.05f * static_cast<float> (i + block)));

        processor.processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            allFinite = allFinite && std::isfinite (buffer.getMagnitude (c, 0, 256));
    }

    running = false;
    // The automation thread is stopped and joined before the expectation, so it never outlives the
    // processor or the flag it reads.
    automation.join();
    EXPECT_TRUE (allFinite);
}
