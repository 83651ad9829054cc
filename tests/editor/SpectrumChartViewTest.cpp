/*
 * Checks SpectrumChartView's static helpers and its drawing. FakeSnapshot builds an analyser
 * snapshot from hand-written dB levels for the input, hum and output channels, in that order, so
 * the hum and difference traces can be checked value by value. Other tests check the plot-area
 * insets and that each point is placed at the frequency the analyser gives it at several sample
 * rates. A real processor fed a tone then takes the view from its waiting state to live spectra,
 * and the legend clicks toggle traces.
 */
#include "EditorTestKit.h"
#include "ui/UiTestKit.h"

#include "editor/SpectrumChartView.h"
#include "ui/controls/SpectrumChartComponent.h"

#include <gtest/gtest.h>

#include <cmath>

using pellingworth::quorvelle::SpectrumAnalyzer;
using pellingworth::quorvelle::SpectrumChartView;

namespace
{
/** A hand-made analyser snapshot of four points per channel. */
struct FakeSnapshot
{
    // Owns the level data; channels holds raw pointers into these inner vectors.
    std::vector<std::vector<float>> levels;
    std::vector<SpectrumAnalyzer::ChannelData> channels;

    // levels is filled before channels takes pointers into it. Moving the outer vector in does not
    // move the inner buffers.
    explicit FakeSnapshot (std::vector<std::vector<float>> channelLevels) : levels (std::move (channelLevels))
    {
        // Iterates by reference, so the pointers point at the stored levels rather than at copies.
        for (auto& l : levels)
            channels.push_back ({ l.data(), true });
    }

    SpectrumAnalyzer::Snapshot get (uint32_t publishCount = 1) const
    {
        // The point count comes from the first channel, and a publish count of 0 stands for
        // nothing published yet. The rate is fixed at 48 kHz.
        return { publishCount, levels.empty() ? 0 : levels[0].size(), channels.size(), channels.data(), 48000.0 };
    }
};
} // namespace

TEST (SpectrumChartView, PlotAreaGeometry)
{
    // At 1112x193 the plot is inset 36 on the left and 46 at the top. The other insets follow:
    // 1112 - 36 - 1040 = 36 on the right and 193 - 46 - 115 = 32 at the bottom. Sizes too small
    // for the plot keep the origin and clamp the size to zero.
    EXPECT_EQ (SpectrumChartView::getPlotArea (1112, 193), juce::Rectangle<int> (36, 46, 1040, 115));
    EXPECT_EQ (SpectrumChartView::getPlotArea (72, 78), juce::Rectangle<int> (36, 46, 0, 0));
    EXPECT_EQ (SpectrumChartView::getPlotArea (10, 10), juce::Rectangle<int> (36, 46, 0, 0));
}

TEST (SpectrumChartView, HumAndDiffTracesFromTheSnapshot)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    //                        input                          hum                           output
    const FakeSnapshot data ({ { -40.0f, -90.0f, -20.0f, nan }, { -30.0f, -78.0f, 40.0f, nan }, { -20.0f, -80.0f, -20.0f, -10.0f } });
    std::array<float, SpectrumChartView::kMaxPoints> hum {}, diff {};

    // The hum values are mapped, not copied: -78 and NaN both come out at -84, and 40 comes out at
    // 24.
    ASSERT_EQ (SpectrumChartView::buildHumTrace (data.get(), hum), 4u);
    EXPECT_EQ (std::vector<float> (hum.begin(), hum.begin() + 4), (std::vector<float> { -30.0f, -84.0f, 24.0f, -84.0f }));

    ASSERT_EQ (SpectrumChartView::buildDiffTrace (data.get(), diff), 4u);
    // Levels are turned into amplitudes and the input is taken from the output: -20 dB is 0.1 and
    // -40 dB is 0.01, leaving 0.09.
    EXPECT_NEAR (diff[0], 20.0f * std::log10 (0.1f - 0.01f), 0.01f); // -20 dB over -40 dB: about -20.9 dB
    EXPECT_EQ (diff[1], -84.0f);                                       // both below -78 dB
    EXPECT_EQ (diff[2], -84.0f);                                       // the output carries nothing more
    EXPECT_NEAR (diff[3], -10.0f, 0.01f);                              // a non-finite input counts as the floor

    // Waiting (nothing published) or too few channels: no values.
    EXPECT_EQ (SpectrumChartView::buildHumTrace (data.get (0), hum), 0u);
    EXPECT_EQ (SpectrumChartView::buildDiffTrace (data.get (0), diff), 0u);
    // Two channels are enough for the hum trace, which reads the second channel, but not for the
    // difference trace, which needs the third (output) channel.
    const FakeSnapshot twoChannels ({ { -40.0f, -40.0f }, { -30.0f, -30.0f } });
    EXPECT_EQ (SpectrumChartView::buildHumTrace (twoChannels.get(), hum), 2u);
    EXPECT_EQ (SpectrumChartView::buildDiffTrace (twoChannels.get(), diff), 0u);
    EXPECT_FALSE (SpectrumChartView::makeChartSnapshot (data.get (0)).valid);
    EXPECT_TRUE (SpectrumChartView::makeChartSnapshot (twoChannels.get()).valid);
    // The snapshot is still valid with two channels, but it has no output channel to point at.
    EXPECT_EQ (SpectrumChartView::makeChartSnapshot (twoChannels.get()).outputDb, nullptr);
}

// At 96 kHz the analyser's points reach 48 kHz; a line drawn by point index would put 50 Hz near 45 Hz.
TEST (SpectrumChartView, PointsSitAtTheirFrequencyAtEveryRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        // 512 equal levels, so only the mapping from point to frequency is under test.
        const std::vector<float> levels (512, -60.0f);
        SpectrumAnalyzer::ChannelData channel { levels.data(), true };
        const SpectrumAnalyzer::Snapshot snapshot { 1, 512, 1, &channel, rate };
        const auto chart = SpectrumChartView::makeChartSnapshot (snapshot);
        ASSERT_TRUE (chart.binToFrequency);

        // The point the analyser centres nearest to 50 Hz is drawn at 50 Hz, within the point spacing.
        const auto ratio = std::pow (rate / 2.0 / 20.0, 1.0 / 512.0);
        // Counts the steps from 20 Hz to 50 Hz, moved half a step down before rounding. At 48 kHz:
        // ln 2.5 / ln 1.0139 ≈ 66.2, minus 0.5 is 65.7, which rounds to point 66.
        const auto nearest = static_cast<size_t> (std::lround (std::log (50.0 / 20.0) / std::log (ratio) - 0.5));
        // The tolerance is one point spacing at 50 Hz.
        EXPECT_NEAR (chart.binToFrequency (nearest), 50.0f, 50.0f * static_cast<float> (ratio - 1.0)) << rate;
        // The chart's mapping must agree with the analyser's own pointFrequency.
        EXPECT_FLOAT_EQ (chart.binToFrequency (nearest), static_cast<float> (SpectrumAnalyzer::pointFrequency (nearest, 512, rate)));
    }
}

TEST (SpectrumChartView, WaitsThenDrawsTheLanesSpectraAndLegendClicksToggleTraces)
{
    QuorvelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    // The analysers are switched on so that processing gives the view spectra to read.
    processor.setAnalysersEnabled (true);

    SpectrumChartView view;
    view.setBounds (0, 0, 1112, 549);
    const auto empty = quorvelle_ui_test::renderComponent (view); // no processor: backdrop only
    view.setProcessor (&processor);
    const auto waiting = quorvelle_ui_test::renderComponent (view);
    quorvelle_ui_test::saveRender ("chart-view-waiting", waiting);
    EXPECT_FALSE (quorvelle_ui_test::imagesEqual (empty, waiting)); // "WAITING FOR AUDIO" and the legend

    // Twenty rounds of tone, each followed by updateAnalysers, so that a snapshot has been
    // published by the time the view is rendered.
    for (int tick = 0; tick < 20; ++tick)
    {
        quorvelle_editor_test::processTone (processor, 3);
        processor.updateAnalysers();
    }

    const auto live = quorvelle_ui_test::renderComponent (view);
    quorvelle_ui_test::saveRender ("chart-view-live", live);
    EXPECT_FALSE (quorvelle_ui_test::imagesEqual (waiting, live));

    // The HUM chip is the third of IN, OUT, HUM, DIFF, right-aligned on the plot's top edge + 28.
    const auto plot = SpectrumChartView::getPlotArea (view.getWidth(), view.getHeight()).toFloat();
    using Chart = pellingworth::ui_pro::controls::SpectrumChartComponent;
    // The HUM chip's left edge sits this far left of the plot's right edge: the widths of the HUM
    // and DIFF chips plus a 4 gap. Adding 10 to x lands inside HUM, and y is plot top + 36, which
    // is 8 below the legend's +28.
    const auto widths = Chart::legendChipWidth ("HUM") + Chart::legendChipWidth ("DIFF") + 4;
    const juce::Point<float> humChip (plot.getRight() - static_cast<float> (widths) + 10.0f, plot.getY() + 36.0f);

    EXPECT_TRUE (view.isShowingHum());
    view.mouseDown (quorvelle_ui_test::mouseAt (view, humChip, humChip));
    // A click on HUM switches off only the hum trace.
    EXPECT_FALSE (view.isShowingHum());
    EXPECT_TRUE (view.isShowingIn());
    EXPECT_TRUE (view.isShowingDiff());
    view.mouseDown (quorvelle_ui_test::mouseAt (view, humChip, humChip));
    EXPECT_TRUE (view.isShowingHum());

    const juce::Point<float> plotMiddle (plot.getCentreX(), plot.getCentreY());
    // A click in the plot away from the legend changes no trace.
    view.mouseDown (quorvelle_ui_test::mouseAt (view, plotMiddle, plotMiddle));
    EXPECT_TRUE (view.isShowingHum() && view.isShowingIn() && view.isShowingOut() && view.isShowingDiff());
}
