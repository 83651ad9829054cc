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

// A 260 x 704 column: the GLOBAL section (master bypass, LINK L/R, M/S mode and a slot for one extra
// component) above the INPUT and OUTPUT gain sections. It never touches a parameter.
class GlobalIoPanel : public GainSectionPanel
{
public:
    static constexpr int kDefaultWidth = 260;
    static constexpr int kDefaultHeight = 704;
    static constexpr int kGlobalSectionHeight = 348;
    static constexpr int kMinAccessoryHeight = 180;

    explicit GlobalIoPanel (juce::Colour accent);
    ~GlobalIoPanel() override;

    // Shows one component the panel does not own in the GLOBAL section's left column; null removes it.
    // The panel forgets a component that is deleted while it is shown.
    void setAccessory (juce::Component* newAccessory);
    juce::Component* getAccessory() const noexcept { return accessory.getComponent(); }
    juce::Rectangle<int> getAccessoryBounds() const;
    // Heights of 180 or less give 180.
    void setAccessoryHeight (int height);
    int getAccessoryHeight() const noexcept { return accessoryHeight; }

    // Width of the left column of the GLOBAL section for the current width.
    int getLeftColumnWidth() const;

    void resized() override;

    primitives::SidePanel globalPanel;
    primitives::SidePanel ioPanel;
    primitives::SectionTitle globalTitle { "GLOBAL" };
    primitives::SectionTitle inputTitle { "INPUT" };
    primitives::SectionTitle outputTitle { "OUTPUT" };
    juce::Label masterBypassLabel;
    juce::Label linkLabel;
    juce::Label msModeLabel;
    juce::Label inputLinkLabel;
    juce::Label outputLinkLabel;
    OnOffButton bypassButton;
    LinkIconButton linkButton;
    OnOffButton msModeButton;
    KnobControl inputGainKnobA;
    KnobControl inputGainKnobB;
    LinkIconButton inputLinkButton;
    OnOffButton inputAutoGainButton;
    KnobControl outputGainKnobA;
    KnobControl outputGainKnobB;
    LinkIconButton outputLinkButton;
    OnOffButton outputAutoGainButton;

private:
    void layoutGlobalSection();
    void layoutIoSection();

    // The owner may delete its accessory before this panel (the editor drops its mix cluster first).
    juce::Component::SafePointer<juce::Component> accessory;
    int accessoryHeight = kMinAccessoryHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalIoPanel)
};

} // namespace pellingworth::ui_pro::controls
