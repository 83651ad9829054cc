#pragma once

#include "ui/controls/MeterBallistics.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::controls
{

// Vertical IN and OUT bars of 32 segments with a dB scale, plus a gain-reduction bar once one is reported.
class MeterStrip : public juce::Component
{
public:
    struct BarLayout
    {
        juce::Rectangle<int> labels; // label row over the bars
        int firstBarX = 0;
        int barWidth = 0;
        int barCount = 0;
        int barsTop = 0;
        int barsHeight = 0;
        int scaleX = 0;
        int scaleWidth = 0;
    };

    explicit MeterStrip (MillisecondClock clock = systemMillisecondClock());
    ~MeterStrip() override;

    void setLevels (float inputLinear, float outputLinear);
    // Magnitude in dB, limited to 36; non-finite reads as 0. The first call makes the bar appear.
    void setGainReduction (float reductionDb);
    void setColours (juce::Colour input, juce::Colour output);
    void setGainReductionColour (juce::Colour colour);
    void setLabels (const juce::String& input, const juce::String& output);

    float getInputDb() const noexcept { return inputDb; }
    float getOutputDb() const noexcept { return outputDb; }
    float getGainReductionDb() const noexcept { return gainReductionDb; }
    bool isGainReductionShown() const noexcept { return gainReductionShown; }
    BarLayout computeBarLayout() const;

    void paint (juce::Graphics& g) override;

private:
    void paintLevelBar (juce::Graphics& g, float x, float levelDb, juce::Colour colour, const BarLayout& layout) const;
    void paintReductionBar (juce::Graphics& g, float x, const BarLayout& layout) const;

    MeterBallistics ballistics;
    float inputDb;
    float outputDb;
    float gainReductionDb = 0.0f;
    juce::Colour inputColour { 0xff444b4d };
    juce::Colour outputColour { 0xff444b4d };
    juce::Colour gainReductionColour { 0xffff665f };
    juce::String inputLabel { "IN" };
    juce::String outputLabel { "OUT" };
    bool gainReductionShown = false;
};

} // namespace pellingworth::ui_pro::controls
