/*
 * Gives a label the editor's caption look. The text is set without notifying listeners, so styling
 * a label fires no change callbacks.
 */
#include "editor/CaptionLabelStyle.h"

#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

namespace pellingworth::quorvelle
{
void styleCaptionLabel (juce::Label& label, const juce::String& text)
{
    namespace style = ui_pro::style;
    // Caption text height, in pixels, passed to makeFont.
    constexpr float kCaptionFontHeight = 11.0f;

    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, style::paletteTokens().primaryText);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (style::makeFont (kCaptionFontHeight, style::FontStyle::bold));
    label.setBorderSize ({});
    label.setInterceptsMouseClicks (false, false);
}
} // namespace pellingworth::quorvelle
