#include "processor/QuorvelleAudioProcessor.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using pellingworth::quorvelle::SpectrumAnalyzer;

namespace
{
void processSine (QuorvelleAudioProcessor& processor, double rate, int blockSize, int blocks, double& phase)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const double step = juce::MathConstants<double>::twoPi * 1000.0 / rate;

    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i, phase += step)
        {
            const auto s = static_cast<float> (0.25 * std::sin (phase));
            buffer.setSample (0, i, s);
            buffer.setSample (1, i, s);
        }

        processor.processBlock (buffer, midi);
    }
}

/** Loudest input point of a lane's published spectrum, or the floor when nothing was published. */
float loudestInputDb (QuorvelleAudioProcessor& processor, int lane)
{
    const auto reader = processor.readAnalysers();
    const auto snapshot = reader.getSnapshot (lane);

    if (snapshot.publishCount == 0 || snapshot.channels == nullptr || snapshot.channels[0].db == nullptr)
        return SpectrumAnalyzer::kFloorDb;

    const auto* db = snapshot.channels[0].db;
    return *std::max_element (db, db + snapshot.pointCount);
}

void runAudio (QuorvelleAudioProcessor& processor, double rate, int blockSize)
{
    double phase = 0.0;
    const int blocksPerUpdate = juce::jmax (1, static_cast<int> (rate * 0.033) / blockSize);

    for (int tick = 0; tick < 30; ++tick)
    {
        processSine (processor, rate, blockSize, blocksPerUpdate, phase);
        processor.updateAnalysers();
    }
}
} // namespace

// A host may prepare the plug-in on its own thread while the window is open. The editor's reads of the
// analysers (drain, snapshot arrays) must never meet a prepare that is resizing them.
TEST (AnalyserGuard, PrepareOnAnotherThreadNeverMeetsTheEditorsReads)
{
    QuorvelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setAnalysersEnabled (true);

    std::atomic<bool> done { false };
    std::thread host ([&] {
        constexpr double rates[] { 44100.0, 96000.0, 48000.0, 192000.0 };
        constexpr int sizes[] { 64, 512, 8192, 1000 };
        double phase = 0.0;

        for (int round = 0; round < 60; ++round)
        {
            const auto rate = rates[round % 4];
            const auto size = sizes[round % 4];
            processor.prepareToPlay (rate, size);
            processSine (processor, rate, size, 8, phase);
        }

        done.store (true);
    });

    int reads = 0;
    double checksum = 0.0;

    while (! done.load())
    {
        processor.updateAnalysers();
        const auto reader = processor.readAnalysers();

        for (int lane = 0; lane < 2; ++lane)
        {
            const auto snapshot = reader.getSnapshot (lane);

            for (std::size_t c = 0; c < snapshot.channelCount; ++c)
                for (std::size_t i = 0; i < snapshot.pointCount; ++i)
                    checksum += snapshot.channels[c].db[i];
        }

        ++reads;
    }

    host.join();
    EXPECT_GT (reads, 0);
    EXPECT_TRUE (std::isfinite (checksum));
}

TEST (AnalyserGuard, AReadOnAnotherThreadMakesUpdateSkipInsteadOfWaiting)
{
    QuorvelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    std::atomic<bool> holding { false }, release { false };
    std::thread other ([&] {
        const auto reader = processor.readAnalysers();
        holding.store (reader.isHeld());

        while (! release.load())
            std::this_thread::yield();
    });

    while (! holding.load())
        std::this_thread::yield();

    const auto blocked = processor.readAnalysers();
    EXPECT_FALSE (blocked.isHeld());
    EXPECT_EQ (blocked.getSnapshot (0).pointCount, 0u); // nothing to read rather than a wait
    processor.updateAnalysers();                        // returns at once
    release.store (true);
    other.join();

    const auto reader = processor.readAnalysers();
    ASSERT_TRUE (reader.isHeld());
    EXPECT_TRUE (processor.readAnalysers().isHeld()); // a nested read on the same thread holds it again
    EXPECT_EQ (reader.getSnapshot (0).pointCount, 512u);
}

// Preparing the lanes switches their analysers off. While an editor wants them they come back on, so a
// host that changes the buffer size or the rate with the window open does not leave the charts blank.
TEST (AnalyserGuard, AnalysersComeBackAfterARePrepareWhileWanted)
{
    QuorvelleAudioProcessor processor;
    ProcessorHarness::setPlain (processor, "link", 0.0f); // both lanes run
    processor.prepareToPlay (48000.0, 512);
    processor.setAnalysersEnabled (true);
    runAudio (processor, 48000.0, 512);
    EXPECT_GT (loudestInputDb (processor, 0), -40.0f);

    struct Case
    {
        double rate;
        int blockSize;
    };

    for (const auto c : { Case { 48000.0, 256 }, Case { 96000.0, 256 }, Case { 44100.0, 2048 } })
    {
        processor.prepareToPlay (c.rate, c.blockSize);
        EXPECT_TRUE (processor.getCore().getLane (0).getAnalyser().isEnabled()) << c.rate << " / " << c.blockSize;
        runAudio (processor, c.rate, c.blockSize);
        EXPECT_GT (loudestInputDb (processor, 0), -40.0f) << c.rate << " / " << c.blockSize;
        EXPECT_GT (loudestInputDb (processor, 1), -40.0f) << c.rate << " / " << c.blockSize;
    }

    // Once no editor wants them, a prepare leaves them off.
    processor.setAnalysersEnabled (false);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_FALSE (processor.getCore().getLane (0).getAnalyser().isEnabled());
    EXPECT_FALSE (processor.getCore().getLane (1).getAnalyser().isEnabled());
}

TEST (AnalyserGuard, PointFrequenciesFollowTheRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        const auto nyquist = rate / 2.0;
        EXPECT_NEAR (SpectrumAnalyzer::pointFrequency (0, 512, rate), 20.0 * std::pow (nyquist / 20.0, 0.5 / 512.0), 1e-9);
        EXPECT_LT (SpectrumAnalyzer::pointFrequency (511, 512, rate), nyquist);
        EXPECT_GT (SpectrumAnalyzer::pointFrequency (511, 512, rate), nyquist * 0.98);
    }

    QuorvelleAudioProcessor processor;
    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (processor.readAnalysers().getSnapshot (1).sampleRate, 96000.0);
}
