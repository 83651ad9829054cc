/*
 * A toggle that extends AccentToggleButton by overriding paintContent and getBorderColour. In the
 * text style it writes its caption, or ON/OFF from the toggle state, in the accent colour while on
 * and primary text colour while off. In the indicator style it draws nothing while off, and an
 * accent bar with a white sheen while on. setText and setStyle repaint only when the value
 * changes.
 */
#include "ui/controls/OnOffButton.h"

#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr juce::uint32 kIdleIndicatorBorderArgb = 0xff4a5560;
constexpr float kTextFontHeight = 14.0f;
constexpr float kIndicatorAlpha = 0.85f;
constexpr float kIndicatorRadius = 3.0f;
constexpr float kIndicatorSheenAlpha = 0.18f;
constexpr float kIndicatorSheenRadius = 2.0f;
} // namespace

OnOffButton::OnOffButton (juce::Colour accent) : AccentToggleButton ("OnOff", accent) {}

OnOffButton::~OnOffButton() = default;

void OnOffButton::setText (const juce::String& caption)
{
    if (caption == captionText)
        return;
    captionText = caption;
    repaint();
}

void OnOffButton::setStyle (int newStyle)
{
    if (newStyle == buttonStyle)
        return;
    buttonStyle = newStyle;
    repaint();
}

juce::String OnOffButton::getDisplayText() const
{
    if (captionText.isNotEmpty())
        return captionText;
    // An empty caption falls back to ON/OFF by toggle state; a non-empty caption is shown in both
    // states.
    return getToggleState() ? "ON" : "OFF";
}

juce::Colour OnOffButton::getBorderColour (bool on) const
{
    // An idle indicator gets a lighter rim so the empty slot still reads as a control.
    if (buttonStyle == kStyleIndicator && ! on)
        return juce::Colour (kIdleIndicatorBorderArgb);
    // All other cases, including the indicator while on, keep the base class rim.
    return AccentToggleButton::getBorderColour (on);
}

void OnOffButton::paintContent (juce::Graphics& g, juce::Rectangle<float> b, bool on)
{
    // Any style value other than kStyleIndicator paints as text.
    if (buttonStyle != kStyleIndicator)
    {
        g.setColour (on ? getAccentColour() : style::paletteTokens().primaryText);
        g.setFont (style::makeFont (kTextFontHeight, style::FontStyle::bold));
        // The text is laid out in the whole local bounds rather than in b.
        g.drawText (getDisplayText(), getLocalBounds(), juce::Justification::centred, true);
        return;
    }

    // An idle indicator leaves the slot empty; only the lighter rim from getBorderColour marks it.
    if (! on)
        return;

    g.setColour (getAccentColour().withAlpha (kIndicatorAlpha));
    // The bar is inset 2 px on each side and its size is clamped at 0, so a tiny button does not
    // get a negative rectangle.
    g.fillRoundedRectangle (b.getX() + 2.0f, b.getY() + 2.0f, std::max (b.getWidth() - 4.0f, 0.0f), std::max (b.getHeight() - 4.0f, 0.0f),
                            kIndicatorRadius);
    g.setColour (juce::Colours::white.withAlpha (kIndicatorSheenAlpha));
    // The sheen covers the top 30% of the height, but is never less than 2 px.
    g.fillRoundedRectangle (b.getX() + 3.0f, b.getY() + 3.0f, std::max (b.getWidth() - 6.0f, 0.0f), std::max (0.3f * b.getHeight(), 2.0f),
                            kIndicatorSheenRadius);
}

} // namespace pellingworth::ui_pro::controls
