#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pellingworth::ui_pro::controls
{

enum class CommandIcon
{
    undo,
    redo,
    copy,
    paste
};

// One button of the undo/redo and copy/paste controls: well, face, border and icon, lit while hot (hovered and
// enabled) and greyed while disabled.
void paintCommandButton (juce::Graphics& g, juce::Rectangle<int> bounds, CommandIcon icon, bool enabled, bool hot);

} // namespace pellingworth::ui_pro::controls
