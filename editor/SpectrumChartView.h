#pragma once

#include "engine/analysis/SpectrumAnalyzer.h"
#include "ui/controls/SpectrumChartData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class QuorvelleAudioProcessor;

namespace pellingworth::quorvelle
{
/** One lane's spectrum display: background, a log frequency grid (20 Hz to 20 kHz) and a dB grid
    (+24 to -84 dB) with labels, and inside the plot the lane's input, output, generated hum and the
    level the output adds over the input. It reads the lane's analyser on every paint and keeps no
    copy of the spectra between paints. */
class SpectrumChartView : public juce::Component
{
public:
    static constexpr std::size_t kMaxPoints = 2048;
    static constexpr float kTopDb = 24.0f;
    static constexpr float kBottomDb = -84.0f;

    SpectrumChartView();
    ~SpectrumChartView() override;

    void setProcessor (QuorvelleAudioProcessor* newProcessor);
    /** false reads the first lane's analyser, true the second's. */
    void setLane (bool secondLane);
    void setAccentRole (int newRole);

    std::size_t getLaneIndex() const noexcept { return laneIndex; }
    int getAccentRole() const noexcept { return accentRole; }
    bool isShowingIn() const noexcept { return showIn; }
    bool isShowingOut() const noexcept { return showOut; }
    bool isShowingHum() const noexcept { return showHum; }
    bool isShowingDiff() const noexcept { return showDiffTrace; }

    /** The plot rectangle inside a view of the given size. */
    static juce::Rectangle<int> getPlotArea (int width, int height) noexcept;

    /** Background, grid, labels and border around a plot for any dB range: lines every 6 dB when the
        range spans at most 36 dB, else every 12 dB. */
    static void paintBackgroundAndGrid (juce::Graphics& g, juce::Rectangle<int> viewBounds, juce::Rectangle<int> plot,
                                        float topDb, float bottomDb);

    /** The HUM trace's values from a snapshot: the hum level per point, floored at -84 dB below -78 dB.
        Returns the number of values, 0 when the snapshot has no hum channel. */
    static std::size_t buildHumTrace (const SpectrumAnalyzer::Snapshot& snapshot, std::array<float, kMaxPoints>& values) noexcept;

    /** The DIFF trace's values: the level of the amplitude the output carries above the input, in dB
        (-84 when it carries none or both sides are below -78 dB). 0 without input and output channels. */
    static std::size_t buildDiffTrace (const SpectrumAnalyzer::Snapshot& snapshot, std::array<float, kMaxPoints>& values) noexcept;

    /** Frequency in Hz of a snapshot point, as the analyser laid it out for its sample rate. */
    static float pointFrequency (const SpectrumAnalyzer::Snapshot& snapshot, std::size_t point) noexcept;

    /** The chart painter's level data for a snapshot: input and output with the analyser's own point
        frequencies, so every line sits at its frequency whatever the sample rate. */
    static ui_pro::controls::SpectrumChartSnapshot makeChartSnapshot (const SpectrumAnalyzer::Snapshot& snapshot);

    /** IN and OUT as filled level traces; the painter's own DIFF is off, the view draws its own. */
    static ui_pro::controls::SpectrumChartTraceConfig defaultTraceConfig();

    /** HUM and DIFF, in this order, with values from the snapshot (none when it has no data). */
    std::vector<ui_pro::controls::SpectrumChartExtraTrace> buildExtraTraces (const SpectrumAnalyzer::Snapshot& snapshot);

    void paint (juce::Graphics& g) override;
    /** A click on a legend chip shows or hides its trace until the window closes. */
    void mouseDown (const juce::MouseEvent& event) override;

private:
    void paintBackdrop (juce::Graphics& g);
    void paintTraces (juce::Graphics& g, juce::Rectangle<int> plot);

    QuorvelleAudioProcessor* processor = nullptr;
    std::size_t laneIndex = 0;
    int accentRole = 16;
    bool showIn = true;
    bool showOut = true;
    bool showHum = true;
    bool showDiffTrace = true;
    std::array<float, kMaxPoints> humTraceDb {};
    std::array<float, kMaxPoints> diffTraceDb {};

    // The backdrop (background, grid, labels) only changes with the size and the display scale.
    juce::Image backdrop;
    float backdropScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumChartView)
};
} // namespace pellingworth::quorvelle
