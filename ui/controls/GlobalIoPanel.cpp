/*
 * Builds and lays out a side panel holding the GLOBAL section and the INPUT and OUTPUT gain
 * sections; the GLOBAL section has master bypass with an optional accessory above it, LINK L/R and
 * M/S. The constructor captions every control and adds them all as children. resized runs one
 * layout pass for the global area and one for the gain sections, the latter through
 * layOutGainSection with the flags kept by the base class. The accessory is held without ownership
 * and placed again whenever the layout or its height changes.
 */
#include "ui/controls/GlobalIoPanel.h"

#include "ui/controls/GainSection.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr int kInset = 14;
constexpr int kTitleTop = 12;
constexpr int kTitleHeight = 22;
constexpr int kTitleGap = 8;
constexpr double kLeftColumnShare = 0.618;
constexpr int kDividerMinBottom = 336;
constexpr int kAccessoryOffset = 71;
constexpr int kAccessoryWidth = 170;
constexpr int kLabelHeight = 14;
constexpr int kLabelGap = 4;
constexpr int kBypassOffset = 46;
constexpr int kBypassWidth = 120;
constexpr int kButtonHeight = 32;
constexpr int kRightButtonWidth = 70;
constexpr int kMsModeGap = 34;
constexpr int kIoPanelTop = 356;
constexpr int kInputSectionTop = 368;
constexpr int kOutputSectionTop = 540;
constexpr float kGlobalLabelFontHeight = 10.5f;

// The top of the content under the title: 12 + 22 + 8 = 42.
constexpr int kContentTop = kTitleTop + kTitleHeight + kTitleGap;
} // namespace

GlobalIoPanel::GlobalIoPanel (juce::Colour accent)
    : bypassButton (accent),
      linkButton (accent),
      msModeButton (accent),
      inputLinkButton (accent),
      inputAutoGainButton (accent),
      outputLinkButton (accent),
      outputAutoGainButton (accent)
{
    const auto captionColour = style::paletteTokens().secondaryText;
    setUpPanelLabel (masterBypassLabel, "MASTER BYPASS", kGlobalLabelFontHeight, captionColour, juce::Justification::centred);
    setUpPanelLabel (linkLabel, "LINK L/R", kGlobalLabelFontHeight, captionColour, juce::Justification::centred);
    setUpPanelLabel (msModeLabel, "M/S MODE", kGlobalLabelFontHeight, captionColour, juce::Justification::centred);
    bypassButton.setText ("BYPASS");
    msModeButton.setText ("M/S");
    setUpGainSection ({ inputTitle, inputLinkLabel, inputGainKnobA, inputGainKnobB, inputLinkButton, inputAutoGainButton });
    setUpGainSection ({ outputTitle, outputLinkLabel, outputGainKnobA, outputGainKnobB, outputLinkButton, outputAutoGainButton });

    // globalPanel and ioPanel are added first, so the controls added after them sit above them.
    for (auto* child : std::initializer_list<juce::Component*> {
             &globalPanel, &ioPanel, &globalTitle, &inputTitle, &outputTitle, &masterBypassLabel, &linkLabel, &msModeLabel,
             &inputLinkLabel, &outputLinkLabel, &bypassButton, &linkButton, &msModeButton, &inputGainKnobA, &inputGainKnobB,
             &inputLinkButton, &inputAutoGainButton, &outputGainKnobA, &outputGainKnobB, &outputLinkButton, &outputAutoGainButton })
        addAndMakeVisible (child);

    setSize (kDefaultWidth, kDefaultHeight);
}

GlobalIoPanel::~GlobalIoPanel()
{
    // Takes the accessory back out of the child list before the panel goes.
    setAccessory (nullptr);
}

void GlobalIoPanel::setAccessory (juce::Component* newAccessory)
{
    // Setting the same accessory again does nothing. A previous accessory is removed only if it is
    // still this panel's child, so one moved elsewhere is left alone.
    if (newAccessory == accessory.getComponent())
        return;
    if (auto* previous = accessory.getComponent(); previous != nullptr && previous->getParentComponent() == this)
        removeChildComponent (previous);
    accessory = newAccessory;
    if (newAccessory != nullptr)
    {
        addAndMakeVisible (newAccessory);
        newAccessory->setBounds (getAccessoryBounds());
    }
}

int GlobalIoPanel::getLeftColumnWidth() const
{
    const int inner = std::max (0, getWidth() - 2 * kInset);
    // 61.8% of the inner width, rounded: width 260 gives an inner width of 232 and 143.376, so
    // 143.
    return static_cast<int> (std::lround (inner * kLeftColumnShare));
}

juce::Rectangle<int> GlobalIoPanel::getAccessoryBounds() const
{
    // Placed from the left column's middle less a fixed offset: at width 260, 143 / 2 - 71 = 0, so
    // the accessory sits at x 0, y 42, 170 wide.
    return { getLeftColumnWidth() / 2 - kAccessoryOffset, kContentTop, kAccessoryWidth, accessoryHeight };
}

void GlobalIoPanel::setAccessoryHeight (int height)
{
    // Heights below kMinAccessoryHeight are raised to it, and an unchanged result skips the
    // relayout.
    const int usable = std::max (height, kMinAccessoryHeight);
    if (usable == accessoryHeight)
        return;
    accessoryHeight = usable;
    resized();
}

void GlobalIoPanel::resized()
{
    layoutGlobalSection();
    layoutIoSection();
}

void GlobalIoPanel::layoutGlobalSection()
{
    const int width = getWidth();
    globalPanel.setBounds (0, 0, width, kGlobalSectionHeight);
    globalTitle.setBounds (kInset, kTitleTop, std::max (0, width - 2 * kInset), kTitleHeight);
    const int top = globalTitle.getBottom() + kTitleGap;

    const int inner = std::max (0, width - 2 * kInset);
    const int left = getLeftColumnWidth();
    const int rightX = left + kInset;
    const int right = inner - left;
    // The divider runs from the content top down to at least 336.
    globalPanel.setDivider (rightX, top, std::max (kDividerMinBottom, top));

    // The accessory is placed again on each layout because its x depends on the width.
    if (auto* extra = accessory.getComponent())
        extra->setBounds (getAccessoryBounds());

    // The bypass caption starts below the accessory's height plus an inset, so a taller accessory
    // pushes it down.
    masterBypassLabel.setBounds (kInset, top + accessoryHeight + kInset, left, kLabelHeight);
    bypassButton.setBounds (left / 2 - kBypassOffset, masterBypassLabel.getBottom() + kLabelGap, kBypassWidth, kButtonHeight);

    linkLabel.setBounds (rightX, top, right, kLabelHeight);
    // The LINK and M/S buttons share one x, centred in the right column. At width 260 that column
    // starts at 157 and is 89 wide, giving 157 + 44 - 35 = 166.
    const int rightButtonX = rightX + right / 2 - kRightButtonWidth / 2;
    linkButton.setBounds (rightButtonX, linkLabel.getBottom() + kLabelGap, kRightButtonWidth, kButtonHeight);

    msModeLabel.setBounds (rightX, linkButton.getBottom() + kMsModeGap, right, kLabelHeight);
    msModeButton.setBounds (rightButtonX, msModeLabel.getBottom() + kLabelGap, kRightButtonWidth, kButtonHeight);
}

void GlobalIoPanel::layoutIoSection()
{
    const int width = getWidth();
    ioPanel.setBounds (0, kIoPanelTop, width, kGlobalSectionHeight);
    // The input and output sections share the single-knob flag, but each has its own auto-gain
    // flag.
    layOutGainSection ({ inputTitle, inputLinkLabel, inputGainKnobA, inputGainKnobB, inputLinkButton, inputAutoGainButton },
                       width, kInputSectionTop, isSingleKnobMode(), isInputAutoGain());
    layOutGainSection ({ outputTitle, outputLinkLabel, outputGainKnobA, outputGainKnobB, outputLinkButton, outputAutoGainButton },
                       width, kOutputSectionTop, isSingleKnobMode(), isOutputAutoGain());
}

} // namespace pellingworth::ui_pro::controls
