#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::quorvelle
{
/** The editor's small caption look: primary text colour, 11-pixel bold, centred, no border, and
    transparent to the mouse so the control under it gets the clicks. */
void styleCaptionLabel (juce::Label& label, const juce::String& text);
} // namespace pellingworth::quorvelle
