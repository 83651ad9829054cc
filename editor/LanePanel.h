#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::quorvelle
{
/** The frame of one hum lane: the title strip on the left, the chart well and the control well. It owns
    no controls; the editor lays its lane's power button, chart, meters and knob groups over it. */
class LanePanel : public juce::Component
{
public:
    /** Where the wells lie inside a lane panel of the given size (design pixels); the editor's layout
        uses the same figures to place the chart, the meter strip and the knob groups. */
    struct Geometry
    {
        int innerWidth = 0;
        int chartHeight = 0;
        juce::Rectangle<int> chartWell;
        juce::Rectangle<int> controlWell; // empty when the lane is too short to show one
    };

    static constexpr int kTitleStripWidth = 140;
    static constexpr int kWellX = 148;
    static constexpr int kWellY = 18;

    static Geometry geometry (int width, int height, bool expanded) noexcept;

    LanePanel (juce::String title, int accentRole);
    ~LanePanel() override;

    void setTitle (const juce::String& newTitle);
    void setAccentRole (int newRole);
    void setExpanded (bool shouldBeExpanded);

    const juce::String& getTitle() const noexcept { return title; }
    int getAccentRole() const noexcept { return accentRole; }
    bool isExpanded() const noexcept { return expanded; }

    /** The title's font height: 28, less one step at a time until the title fits 92 pixels, never below 18. */
    static float titleFontHeight (const juce::String& text);

    void paint (juce::Graphics& g) override;

private:
    juce::String title;
    int accentRole;
    bool expanded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanePanel)
};
} // namespace pellingworth::quorvelle
