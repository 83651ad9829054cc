/*
 * Exercises SpectrumAnalyzer end to end. Samples enter per channel, and update turns each
 * completed hop into a frame, moves every log-spaced display point between 20 Hz and Nyquist
 * toward the new level, and publishes a Snapshot that getSnapshot returns. Levels run from a -120
 * dB floor to 0 dB for a full-scale sine, rising 35 % and falling 8 % of the remaining distance
 * per update. Reset acts at once on the thread that calls update and otherwise waits for the next
 * update, and a race test pushes and resets on one thread while another drains.
 */
#include "engine/analysis/SpectrumAnalyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using pellingworth::quorvelle::SpectrumAnalyzer;

namespace
{
    constexpr double kRate = 48000.0;
    constexpr std::size_t kSize = 4096;
    constexpr std::size_t kBin = 200; // 2343.75 Hz, centred on a bin

    std::vector<float> sineBlock (std::size_t n, std::size_t startSample, double frequencyHz, float amplitude = 1.0f)
    {
        std::vector<float> block (n);
        for (std::size_t i = 0; i < n; ++i)
            block[i] = amplitude * static_cast<float> (std::sin (2.0 * M_PI * frequencyHz * double (startSample + i) / kRate));
        return block;
    }

    double binFrequency (std::size_t bin) { return double (bin) * kRate / double (kSize); }

    // The display point whose bin range holds the given frequency.
    std::size_t pointFor (double frequencyHz, std::size_t points)
    {
        // The fraction is log(f / 20) over log(Nyquist / 20): 2343.75 Hz gives about 0.672, which
        // at 512 points is point 344.
        const double x = std::log (frequencyHz / 20.0) / std::log (kRate * 0.5 / 20.0);
        return static_cast<std::size_t> (x * double (points));
    }

    float peakOf (const SpectrumAnalyzer::Snapshot& s, std::size_t channel)
    {
        return *std::max_element (s.channels[channel].db, s.channels[channel].db + s.pointCount);
    }

    struct PreparedAnalyzer
    {
        explicit PreparedAnalyzer (std::size_t channels = 3, std::size_t hop = 1024)
            : analyzer (channels)
        {
            // Fixes an FFT size of 4096 and 512 display points, so only the channel count and hop
            // vary between tests.
            EXPECT_TRUE (analyzer.prepare (kRate, kSize, hop, 512));
        }

        // Feeds a steady sine, one 33 ms tick's worth per update.
        void feedSine (std::size_t channel, int updates, double frequencyHz)
        {
            // 1584 samples is 33 ms at 48 kHz, so two ticks (3168 samples) fall short of a
            // 4096-sample frame and the third tick (4752) completes it.
            constexpr std::size_t kTick = 1584;
            for (int u = 0; u < updates; ++u, position += kTick)
            {
                const auto block = sineBlock (kTick, position, frequencyHz);
                analyzer.pushSamples (channel, block.data(), block.size());
                analyzer.update();
            }
        }

        SpectrumAnalyzer analyzer;
        std::size_t position = 0;
    };
}

TEST (SpectrumAnalyzer, ClampsChannelCountsSizesHopsAndPoints)
{
    // Channel counts are held between 1 and 8.
    EXPECT_EQ (SpectrumAnalyzer (0).getChannelCount(), 1u);
    EXPECT_EQ (SpectrumAnalyzer (12).getChannelCount(), 8u);

    // A hop of 0 becomes a quarter of the FFT size, and a hop above the size is cut to the size.
    // Sizes round up to a power of two no smaller than 256 and no larger than 65536. Point counts
    // stay between 64 and 2048.
    const struct { std::size_t size, hop, points, expectedSize, expectedHop, expectedPoints; } cases[] = {
        { 0, 0, 0, 4096, 1024, 64 },
        { 100, 0, 5000, 256, 64, 2048 },
        { 3000, 8000, 512, 4096, 4096, 512 },
        { 65537, 1, 64, 65536, 1, 64 },
    };

    for (const auto& c : cases)
    {
        SpectrumAnalyzer analyzer (3);
        ASSERT_TRUE (analyzer.prepare (44100.0, c.size, c.hop, c.points));
        EXPECT_EQ (analyzer.getFftSize(), c.expectedSize);
        EXPECT_EQ (analyzer.getHopSize(), c.expectedHop);
        EXPECT_EQ (analyzer.getPointCount(), c.expectedPoints);
        EXPECT_EQ (analyzer.getBinCount(), c.expectedSize / 2 + 1);
    }
}

TEST (SpectrumAnalyzer, RefusesRatesAtOrBelowFortyHertzAndThenReportsNothing)
{
    for (const double rate : { 40.0, 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        PreparedAnalyzer prepared;
        // A refused rate also undoes the earlier successful prepare, so the snapshot comes back
        // empty with no channel array.
        EXPECT_FALSE (prepared.analyzer.prepare (rate, kSize, 1024, 512)) << rate;

        const auto snapshot = prepared.analyzer.getSnapshot();
        EXPECT_EQ (snapshot.publishCount, 0u);
        EXPECT_EQ (snapshot.pointCount, 0u);
        EXPECT_EQ (snapshot.channelCount, 0u);
        EXPECT_EQ (snapshot.channels, nullptr);
    }
}

TEST (SpectrumAnalyzer, FullScaleSineConvergesToZeroDbAndSilenceStaysAtTheFloor)
{
    PreparedAnalyzer prepared;
    // Forty ticks feed 63360 samples, enough updates for the 35 % rise to close to within 0.05 dB
    // of 0 dB.
    prepared.feedSine (1, 40, binFrequency (kBin));

    const auto snapshot = prepared.analyzer.getSnapshot();
    ASSERT_EQ (snapshot.channelCount, 3u);
    EXPECT_NEAR (snapshot.channels[1].db[pointFor (binFrequency (kBin), 512)], 0.0f, 0.05f);
    EXPECT_NEAR (peakOf (snapshot, 1), 0.0f, 0.05f);
    // Channels 0 and 2 never receive samples and read exactly the -120 floor.
    EXPECT_EQ (peakOf (snapshot, 0), -120.0f);
    EXPECT_EQ (peakOf (snapshot, 2), -120.0f);
    EXPECT_TRUE (snapshot.channels[1].active);
}

TEST (SpectrumAnalyzer, LowestPointsInterpolateBetweenBins)
{
    // At 48 kHz with 4096 bins the lowest points span fewer than three bins. A sine centred on bin 3
    // reads 0 dB there and the interpolated display point nearest to it must come close.
    PreparedAnalyzer prepared;
    // Bin 3 is 35.16 Hz, which maps to display point 40.
    prepared.feedSine (0, 40, binFrequency (3));

    const auto snapshot = prepared.analyzer.getSnapshot();
    const auto point = pointFor (binFrequency (3), 512);
    EXPECT_GT (snapshot.channels[0].db[point], -12.0f);
    EXPECT_LE (snapshot.channels[0].db[point], 0.0f);
}

TEST (SpectrumAnalyzer, DisplayRisesThirtyFivePercentAndFallsEightPercentPerUpdate)
{
    PreparedAnalyzer prepared;
    const auto point = pointFor (binFrequency (kBin), 512);

    prepared.feedSine (1, 3, binFrequency (kBin)); // first frame completes in the third tick
    const float first = prepared.analyzer.getSnapshot().channels[1].db[point];
    // From the floor, one 35 % step toward 0 dB gives -120 + 42 = -78 dB.
    EXPECT_NEAR (first, -120.0f + 120.0f * 0.35f, 0.1f);

    prepared.feedSine (1, 40, binFrequency (kBin));
    const float settled = prepared.analyzer.getSnapshot().channels[1].db[point];

    prepared.analyzer.update(); // no samples arrived: falls toward the floor
    const float fallen = prepared.analyzer.getSnapshot().channels[1].db[point];
    // With no new frame the point moves 8 % of its distance to -120, so a reading of -1 dB becomes
    // -1 - 9.52 = -10.52 dB.
    EXPECT_NEAR (fallen, settled + (-120.0f - settled) * 0.08f, 1.0e-3f);
}

TEST (SpectrumAnalyzer, InactiveChannelTakesNoSamplesAndFallsToTheFloor)
{
    PreparedAnalyzer prepared;
    prepared.feedSine (2, 40, binFrequency (kBin));
    const auto before = prepared.analyzer.getSnapshot().publishCount;

    prepared.analyzer.setChannelActive (2, false);
    prepared.analyzer.setChannelActive (7, false); // ignored
    // The tick still pushes samples to channel 2, and the expectations below show that none of
    // them are taken.
    prepared.feedSine (2, 1, binFrequency (kBin));

    auto snapshot = prepared.analyzer.getSnapshot();
    EXPECT_FALSE (snapshot.channels[2].active);
    EXPECT_EQ (snapshot.publishCount, before + 1);
    // From a settled 0 dB, one update without samples falls 8 % of 120, to -9.6 dB.
    EXPECT_NEAR (peakOf (snapshot, 2), -120.0f * 0.08f, 0.05f);

    // An 8 % fall per update alone would still leave about 7e-6 dB above the floor after 200
    // updates, yet the reading must equal -120 exactly.
    for (int u = 0; u < 200; ++u)
        prepared.feedSine (2, 1, binFrequency (kBin));
    EXPECT_EQ (peakOf (prepared.analyzer.getSnapshot(), 2), -120.0f);
}

TEST (SpectrumAnalyzer, DisablingShowsTheFloorAndPublishesOnce)
{
    PreparedAnalyzer prepared;
    prepared.feedSine (0, 40, binFrequency (kBin));
    const auto before = prepared.analyzer.getSnapshot().publishCount;

    // Disabling publishes one floor-level snapshot at the next update, and later updates publish
    // nothing.
    prepared.analyzer.setEnabled (false);
    prepared.feedSine (0, 1, binFrequency (kBin));
    auto snapshot = prepared.analyzer.getSnapshot();
    EXPECT_EQ (snapshot.publishCount, before + 1);
    EXPECT_EQ (peakOf (snapshot, 0), -120.0f);

    prepared.feedSine (0, 5, binFrequency (kBin));
    EXPECT_EQ (prepared.analyzer.getSnapshot().publishCount, before + 1);
}

TEST (SpectrumAnalyzer, FullRingKeepsFourFramesLessOneSample)
{
    // Frames without overlap: 16383 stored samples complete three frames and leave 4095 waiting.
    // The loud part starts with the fourth frame, so it shows only once one more sample completes it.
    SpectrumAnalyzer analyzer (1);
    // A hop equal to the FFT size places frames back to back, with no overlap.
    ASSERT_TRUE (analyzer.prepare (kRate, kSize, kSize, 512));

    auto block = sineBlock (20000, 0, binFrequency (kBin));
    // Samples 0 to 12287 are silent, so the first three frames see nothing.
    std::fill (block.begin(), block.begin() + 3 * kSize, 0.0f);
    // Of the 20000 pushed samples the ring keeps 16383, which is why sample 16383 is pushed again
    // below to finish the fourth frame.
    analyzer.pushSamples (0, block.data(), block.size());
    analyzer.update();
    EXPECT_EQ (analyzer.getSnapshot().publishCount, 0u);
    EXPECT_EQ (peakOf (analyzer.getSnapshot(), 0), -120.0f);

    analyzer.pushSamples (0, block.data() + 16383, 1);
    analyzer.update();
    // One 35 % rise from the floor toward 0 dB reaches -78 dB, and the bar sits 1 dB lower at -79
    // dB.
    EXPECT_GT (peakOf (analyzer.getSnapshot(), 0), -120.0f * 0.65f - 1.0f);
}

TEST (SpectrumAnalyzer, ResetOnTheDrainingThreadClearsAtOnceAndElsewhereAtTheNextUpdate)
{
    PreparedAnalyzer prepared;
    prepared.feedSine (1, 40, binFrequency (kBin));

    prepared.analyzer.reset(); // this thread drains
    auto snapshot = prepared.analyzer.getSnapshot();
    // A reset on the thread that calls update zeroes the publish count and drops every point to
    // the floor immediately.
    EXPECT_EQ (snapshot.publishCount, 0u);
    EXPECT_EQ (peakOf (snapshot, 1), -120.0f);

    prepared.feedSine (1, 40, binFrequency (kBin));
    // A reset from another thread leaves the snapshot reading 0 dB until the next update, which
    // then clears it.
    std::thread other ([&] { prepared.analyzer.reset(); });
    other.join();
    EXPECT_NEAR (peakOf (prepared.analyzer.getSnapshot(), 1), 0.0f, 0.05f);

    prepared.analyzer.update();
    snapshot = prepared.analyzer.getSnapshot();
    EXPECT_EQ (snapshot.publishCount, 0u);
    EXPECT_EQ (peakOf (snapshot, 1), -120.0f);
}

TEST (SpectrumAnalyzer, ResetsRacedAgainstTheDrainNeverCorruptIt)
{
    // The host's audio thread pushes and resets while the editor's timer drains.
    PreparedAnalyzer prepared (3, 256);
    std::atomic<bool> stop { false };

    // With a 256-sample hop, each 512-sample block completes two frames per channel, and every
    // third block resets in the middle of the stream.
    std::thread audio ([&] {
        std::size_t position = 0;
        for (int block = 0; block < 20000; ++block, position += 512)
        {
            const auto samples = sineBlock (512, position, binFrequency (kBin));
            for (std::size_t c = 0; c < 3; ++c)
                prepared.analyzer.pushSamples (c, samples.data(), samples.size());
            if (block % 3 == 0)
                prepared.analyzer.reset();
        }
        stop.store (true);
    });

    while (! stop.load())
    {
        prepared.analyzer.update();
        const auto snapshot = prepared.analyzer.getSnapshot();
        // Every point must stay between the floor and 0 dB while resets land between pushes and
        // drains.
        for (std::size_t c = 0; c < snapshot.channelCount; ++c)
            for (std::size_t i = 0; i < snapshot.pointCount; ++i)
                ASSERT_TRUE (snapshot.channels[c].db[i] >= -120.0f && snapshot.channels[c].db[i] <= 0.0f);
    }
    audio.join();

    // Still a working analyser afterwards.
    prepared.analyzer.update();
    // The update just before this drains whatever the last reset left, and 60 ticks then settle
    // the sine.
    prepared.feedSine (0, 60, binFrequency (kBin));
    EXPECT_NEAR (peakOf (prepared.analyzer.getSnapshot(), 0), 0.0f, 0.05f);
}

TEST (SpectrumAnalyzer, UnpreparedAnalyzerIgnoresEverything)
{
    SpectrumAnalyzer analyzer (3);
    const auto block = sineBlock (512, 0, 1000.0);
    analyzer.pushSamples (0, block.data(), block.size());
    analyzer.update();
    analyzer.reset();

    // Without prepare, pushes, updates and resets change nothing and the snapshot has no channel
    // array, yet the analyser still reports itself enabled.
    const auto snapshot = analyzer.getSnapshot();
    EXPECT_EQ (snapshot.channels, nullptr);
    EXPECT_EQ (snapshot.pointCount, 0u);
    EXPECT_TRUE (analyzer.isEnabled());
}
