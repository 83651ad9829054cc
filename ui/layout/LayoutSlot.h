#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::layout
{

// A child placed by a bar at a fixed rectangle in the bar's own design pixels. The component is not owned.
struct LayoutSlot
{
    juce::Component* component = nullptr;
    juce::Rectangle<int> bounds;
};

} // namespace pellingworth::ui_pro::layout
