#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::controls
{

// Base of the library's drop-down lists: a transparent layer laid over a whole host component with the list box
// drawn inside it. It tracks the row under the mouse and closes on Escape; a click outside the box closes too.
class DropDownPopup : public juce::Component
{
public:
    DropDownPopup();
    ~DropDownPopup() override;

    int getHoveredRow() const noexcept { return hoveredRow; }

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;

    // Lays the popup over the whole host, on top, and gives it the keyboard focus when it can take it.
    void showOver (juce::Component& host);

    // The box's look: shadow below, background, hairline border. Radius and shadow drop are in pixels.
    struct Frame
    {
        juce::Colour background;
        juce::Colour border;
        juce::Colour shadow;
        float radius;
        float shadowDrop;
    };
    static void paintFrame (juce::Graphics& g, juce::Rectangle<int> box, const Frame& frame);

    // Right-aligned with the anchor, then kept at least `margin` inside the area where the area allows; `above`
    // places the box over the anchor instead of under it.
    static juce::Rectangle<int> placeBox (juce::Rectangle<int> area, juce::Rectangle<int> anchor, int width, int height,
                                          int margin, int gap, bool above);

protected:
    virtual int rowAt (juce::Point<int> position) const = 0;
    virtual void closeList() = 0;

private:
    int hoveredRow = -1;
};

} // namespace pellingworth::ui_pro::controls
