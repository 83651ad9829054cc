#pragma once

#include "ui/controls/KnobControl.h"
#include "ui/controls/LinkIconButton.h"
#include "ui/controls/OnOffButton.h"
#include "ui/primitives/SectionTitle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::controls
{

// A caption of the side panels: bold, no border, lets clicks through to what lies under it.
void setUpPanelLabel (juce::Label& label, const juce::String& text, float fontHeight, juce::Colour colour, juce::Justification justification);

// The controls of one INPUT or OUTPUT gain section; the panels own them, this only names them.
struct GainSectionControls
{
    primitives::SectionTitle& title;
    juce::Label& linkLabel;
    KnobControl& knobA;
    KnobControl& knobB;
    LinkIconButton& linkButton;
    OnOffButton& autoGainButton;
};

// Captions and sizes every gain section shares.
void setUpGainSection (const GainSectionControls& section);

// Lays the section out at the given top for a panel of the given width. One knob (single) or none (auto gain)
// hide the LINK pair; auto gain hides both knobs; the AUTO GAIN button always shows.
void layOutGainSection (const GainSectionControls& section, int panelWidth, int top, bool singleKnob, bool autoGain);

} // namespace pellingworth::ui_pro::controls
