#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::chrome
{

// Draws the editor's corner resize grip as three short diagonals; everything else is the stock V4 look.
class ResizeHandleLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawCornerResizer (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDragging) override;
};

} // namespace pellingworth::ui_pro::chrome
