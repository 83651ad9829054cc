#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::primitives
{

// Background of a group of controls, with an optional vertical divider; the controls are its siblings.
class SidePanel : public juce::Component
{
public:
    SidePanel();

    // x < 0 or top >= bottom hides the divider.
    void setDivider (int x, int top, int bottom);

    void paint (juce::Graphics& g) override;

private:
    int dividerX = -1;
    int dividerTop = 0;
    int dividerBottom = 0;
};

} // namespace pellingworth::ui_pro::primitives
