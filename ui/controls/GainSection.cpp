/*
 * Shared set-up and layout for the INPUT and OUTPUT gain sections, working on controls the panels
 * own through the GainSectionControls references. setUpGainSection sets captions and sizes once.
 * layOutGainSection runs on every layout and places, shows and hides the controls according to the
 * single-knob and auto-gain flags.
 */
#include "ui/controls/GainSection.h"

#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr int kTitleInset = 12;
constexpr int kTitleHeight = 22;
constexpr int kContentOffset = 26;
constexpr int kKnobHeight = 104;
constexpr int kLinkLabelX = 14;
constexpr int kLinkLabelOffset = 42;
constexpr int kLinkLabelWidth = 50;
constexpr int kLabelHeight = 14;
constexpr int kLinkButtonX = 23;
constexpr int kLinkButtonGap = 4;
constexpr int kLinkButtonWidth = 32;
constexpr int kLinkButtonHeight = 24;
constexpr int kSingleKnobWidth = 90;
constexpr int kKnobAreaX = 70;
constexpr int kKnobAreaMargin = 84;
constexpr int kKnobGap = 4;
constexpr int kAutoGainGap = 4;
constexpr int kAutoGainWidth = 104;
constexpr int kAutoGainHeight = 28;
constexpr float kLinkLabelFontHeight = 11.0f;
constexpr int kKnobSize = 60;
} // namespace

void setUpPanelLabel (juce::Label& label, const juce::String& text, float fontHeight, juce::Colour colour, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setBorderSize ({});
    label.setInterceptsMouseClicks (false, false);
    label.setFont (style::makeFont (fontHeight, style::FontStyle::bold));
    label.setJustificationType (justification);
    label.setColour (juce::Label::textColourId, colour);
}

void setUpGainSection (const GainSectionControls& section)
{
    setUpPanelLabel (section.linkLabel, "LINK", kLinkLabelFontHeight, style::paletteTokens().primaryText, juce::Justification::centred);
    for (auto* knob : { &section.knobA, &section.knobB })
    {
        knob->setLabel ("GAIN");
        knob->setKnobSize (kKnobSize);
    }
    section.autoGainButton.setText ("AUTO GAIN");
}

void layOutGainSection (const GainSectionControls& section, int width, int top, bool singleKnob, bool autoGain)
{
    section.title.setBounds (kTitleInset, top, std::max (0, width - 2 * kTitleInset), kTitleHeight);
    const int contentTop = top + kContentOffset;

    section.linkLabel.setBounds (kLinkLabelX, contentTop + kLinkLabelOffset, kLinkLabelWidth, kLabelHeight);
    section.linkButton.setBounds (kLinkButtonX, section.linkLabel.getBottom() + kLinkButtonGap, kLinkButtonWidth, kLinkButtonHeight);

    // Two knobs share the width minus 84, starting at x 70 after the LINK column. At width 260 the
    // area is 176, each knob is 86 wide, and A sits at 70 and B at 160.
    const int area = std::max (0, width - kKnobAreaMargin);
    const int knobWidth = std::max (0, (area - kKnobGap) / 2);
    // A single knob is centred on the panel instead, at x 85 for width 260.
    if (singleKnob)
        section.knobA.setBounds (width / 2 - kSingleKnobWidth / 2, contentTop, kSingleKnobWidth, kKnobHeight);
    else
        section.knobA.setBounds (kKnobAreaX, contentTop, knobWidth, kKnobHeight);
    // Knob B is placed in every case; only the visibility settings below decide whether it shows.
    section.knobB.setBounds (kKnobAreaX + kKnobGap + knobWidth, contentTop, knobWidth, kKnobHeight);

    // With one knob or none, the button centres on the panel (x 78 at width 260). With two, it
    // centres under the knob area: (176 - 104) / 2 + 70 = 106.
    const int autoGainX = (singleKnob || autoGain) ? width / 2 - kAutoGainWidth / 2 : (area - kAutoGainWidth) / 2 + kKnobAreaX;
    section.autoGainButton.setBounds (autoGainX, contentTop + kAutoGainGap + kKnobHeight, kAutoGainWidth, kAutoGainHeight);

    // Auto gain hides knob A; knob B and the LINK pair show only with two knobs and no auto gain.
    const bool linkShown = ! singleKnob && ! autoGain;
    section.linkLabel.setVisible (linkShown);
    section.linkButton.setVisible (linkShown);
    section.knobA.setVisible (! autoGain);
    section.knobB.setVisible (linkShown);
    section.autoGainButton.setVisible (true);
}

} // namespace pellingworth::ui_pro::controls
