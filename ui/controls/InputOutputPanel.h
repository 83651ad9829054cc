#pragma once

#include "ui/controls/GainSectionPanel.h"
#include "ui/controls/KnobControl.h"
#include "ui/controls/LinkIconButton.h"
#include "ui/controls/OnOffButton.h"
#include "ui/primitives/SectionTitle.h"
#include "ui/primitives/SidePanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::controls
{

// The INPUT and OUTPUT gain sections on their own panel (260 x 348): two GAIN knobs, a gain link and AUTO GAIN
// each. It never touches a parameter; its owner wires the controls and sets the flags.
class InputOutputPanel : public GainSectionPanel
{
public:
    static constexpr int kDefaultWidth = 260;
    static constexpr int kDefaultHeight = 348;

    explicit InputOutputPanel (juce::Colour accent);
    ~InputOutputPanel() override;

    void resized() override;

    primitives::SidePanel background;
    primitives::SectionTitle inputTitle { "INPUT" };
    primitives::SectionTitle outputTitle { "OUTPUT" };
    juce::Label inputLinkLabel;
    juce::Label outputLinkLabel;
    KnobControl inputGainKnobA;
    KnobControl inputGainKnobB;
    LinkIconButton inputLinkButton;
    OnOffButton inputAutoGainButton;
    KnobControl outputGainKnobA;
    KnobControl outputGainKnobB;
    LinkIconButton outputLinkButton;
    OnOffButton outputAutoGainButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputOutputPanel)
};

} // namespace pellingworth::ui_pro::controls
