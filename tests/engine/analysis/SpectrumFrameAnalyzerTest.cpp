/*
 * Tests SpectrumFrameAnalyzer, the stage that turns one time-domain frame into per-bin levels.
 * Window, smoothing and peak-hold times are set first, prepare fixes the rate and frame size, and
 * each processFrame call refreshes the raw, smoothed and peak-held dB arrays. The checks cover
 * amplitude calibration per window, the -120 dB floor, non-finite samples, setter limits, the
 * one-pole smoothing constant, peak hold followed by a linear fall, and a failed prepare.
 */
#include "engine/analysis/SpectrumFrameAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using pellingworth::quorvelle::SpectrumFrameAnalyzer;
using pellingworth::quorvelle::SpectrumWindow;

namespace
{
    constexpr double kRate = 48000.0;
    constexpr std::size_t kSize = 1024;

    std::vector<float> binCentredSine (std::size_t n, std::size_t bin, float amplitude)
    {
        std::vector<float> frame (n);
        for (std::size_t i = 0; i < n; ++i)
            frame[i] = amplitude * static_cast<float> (std::sin (2.0 * M_PI * double (bin) * double (i) / double (n)));
        return frame;
    }

    // Settings are applied before prepare, so each test sees them in effect from the first frame.
    SpectrumFrameAnalyzer preparedStage (SpectrumWindow window, float smoothingMs = 0.0f, float peakHoldMs = 0.0f)
    {
        SpectrumFrameAnalyzer stage;
        stage.setSmoothingMs (smoothingMs);
        stage.setPeakHoldMs (peakHoldMs);
        stage.setWindow (window);
        EXPECT_TRUE (stage.prepare (kRate, kSize));
        return stage;
    }
}

TEST (SpectrumFrameAnalyzer, BinCentredSineReadsItsAmplitudeInEveryWindow)
{
    // -6.0206 dB is 20 log10 0.5.
    const struct { float amplitude; float db; } levels[] = { { 1.0f, 0.0f }, { 0.5f, -6.0206f } };

    for (const auto window : { SpectrumWindow::Rectangular, SpectrumWindow::Hann, SpectrumWindow::BlackmanHarris4 })
        for (const auto& level : levels)
        {
            auto stage = preparedStage (window);
            const auto frame = binCentredSine (kSize, 64, level.amplitude);
            stage.processFrame (frame.data());
            // Every window must read the same level, so each window's gain is compensated in the
            // dB figure.
            EXPECT_NEAR (stage.getDb()[64], level.db, 0.01) << "window " << int (window);
        }
}

TEST (SpectrumFrameAnalyzer, WindowGainIsTheWindowsMean)
{
    // A Hann window averages 0.5, and the four-term Blackman-Harris window averages its constant
    // term, 0.35875.
    const struct { SpectrumWindow window; float gain; } cases[] = {
        { SpectrumWindow::Rectangular, 1.0f }, { SpectrumWindow::Hann, 0.5f }, { SpectrumWindow::BlackmanHarris4, 0.35875f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (preparedStage (c.window).getWindowGain(), c.gain, 1.0e-6f);
}

TEST (SpectrumFrameAnalyzer, SilenceReadsTheFloorAndANonFiniteSampleCountsAsZero)
{
    auto stage = preparedStage (SpectrumWindow::Hann);
    const std::vector<float> silence (kSize, 0.0f);
    stage.processFrame (silence.data());
    // Silence reads exactly -120 in every bin, never a lower value.
    for (std::size_t k = 0; k < stage.getBinCount(); ++k)
        ASSERT_EQ (stage.getDb()[k], -120.0f);

    auto frame = binCentredSine (kSize, 10, 0.25f);
    auto withNaN = frame;
    // The NaN frame must match the frame with a zero at the same index, bin for bin and exactly.
    frame[300] = 0.0f;
    withNaN[300] = std::numeric_limits<float>::quiet_NaN();

    stage.processFrame (frame.data());
    const std::vector<float> expected (stage.getDb(), stage.getDb() + stage.getBinCount());
    stage.processFrame (withNaN.data());
    EXPECT_EQ (std::vector<float> (stage.getDb(), stage.getDb() + stage.getBinCount()), expected);
}

TEST (SpectrumFrameAnalyzer, TimeSettersSanitiseTheirInput)
{
    // Smoothing is capped at 1000 ms and peak hold at 5000 ms, and negative times become 0. NaN
    // gives 50 ms and 1000 ms, and an infinite smoothing time also gives 50 ms.
    const struct { float smoothing, peak, storedSmoothing, storedPeak; } cases[] = {
        { 2000.0f, 9000.0f, 1000.0f, 5000.0f },
        { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 50.0f, 1000.0f },
        { -5.0f, -5.0f, 0.0f, 0.0f },
        { std::numeric_limits<float>::infinity(), 250.0f, 50.0f, 250.0f },
    };

    for (const auto& c : cases)
    {
        SpectrumFrameAnalyzer stage;
        stage.setSmoothingMs (c.smoothing);
        stage.setPeakHoldMs (c.peak);
        EXPECT_EQ (stage.getSmoothingMs(), c.storedSmoothing);
        EXPECT_EQ (stage.getPeakHoldMs(), c.storedPeak);
    }
}

TEST (SpectrumFrameAnalyzer, SmoothingFollowsAOnePoleOverFramesOfTheFrameLength)
{
    auto stage = preparedStage (SpectrumWindow::Hann, 100.0f, 0.0f);

    const auto loud = binCentredSine (kSize, 64, 1.0f);
    // Frames arrive at 48000 / 1024 = 46.875 per second, so a 100 ms time gives c = exp(-1 /
    // 4.6875), about 0.808.
    const double c = std::exp (-1.0 / ((kRate / double (kSize)) * 0.1));
    double expected = -120.0;

    for (int frame = 0; frame < 5; ++frame)
    {
        stage.processFrame (loud.data());
        // The expected value starts from the floor and blends in each frame's raw dB.
        expected = (1.0 - c) * stage.getDb()[64] + c * expected;
        EXPECT_NEAR (stage.getSmoothedDb()[64], expected, 1.0e-3) << "frame " << frame;
    }
}

TEST (SpectrumFrameAnalyzer, PeakHoldsThenFallsTwentyDbPerSecond)
{
    auto stage = preparedStage (SpectrumWindow::Hann, 0.0f, 1000.0f);

    const auto loud = binCentredSine (kSize, 64, 1.0f);
    const std::vector<float> silence (kSize, 0.0f);
    const double framesPerSecond = kRate / double (kSize);        // 46.875
    // 46 frames include the loud one, so the peak holds through frames 1 to 45.
    const auto holdFrames = static_cast<int> (framesPerSecond);   // 46
    // 20 dB per second at 46.875 frames per second is about 0.427 dB per frame.
    const double decayPerFrame = 20.0 / framesPerSecond;

    stage.processFrame (loud.data());
    const float peak = stage.getPeakDb()[64];
    EXPECT_NEAR (peak, 0.0f, 0.01f);

    for (int frame = 1; frame < holdFrames; ++frame)
    {
        stage.processFrame (silence.data());
        ASSERT_EQ (stage.getPeakDb()[64], peak) << "held frame " << frame;
    }

    for (int fall = 1; fall <= 10; ++fall)
    {
        stage.processFrame (silence.data());
        // The fall is linear in dB, a fixed amount per frame.
        EXPECT_NEAR (stage.getPeakDb()[64], peak - fall * decayPerFrame, 1.0e-3) << "falling frame " << fall;
    }
}

TEST (SpectrumFrameAnalyzer, FailedPrepareLeavesTheStageReleased)
{
    SpectrumFrameAnalyzer stage;
    stage.setWindow (SpectrumWindow::Rectangular);
    EXPECT_FALSE (stage.prepare (std::numeric_limits<double>::quiet_NaN(), kSize));
    EXPECT_FALSE (stage.isPrepared());
    EXPECT_EQ (stage.getDb(), nullptr);
    // A failed prepare also resets the window to Hann and the gain to 1, undoing the earlier
    // setWindow.
    EXPECT_EQ (stage.getWindow(), SpectrumWindow::Hann);
    EXPECT_EQ (stage.getWindowGain(), 1.0f);

    // A size of 0 is not refused; it becomes 1024.
    EXPECT_TRUE (stage.prepare (kRate, 0));
    EXPECT_EQ (stage.getSize(), 1024u);
}
