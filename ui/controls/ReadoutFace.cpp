/*
 * Paints a footer readout from its tokens in two calls made in order: a rounded face with a
 * hairline border, then a caption row over a value row, both left-aligned and inset from the
 * sides. The enabled flag swaps the face and text colours for their disabled variants, while the
 * border colour is the same in both states.
 */
#include "ui/controls/ReadoutFace.h"

#include "ui/controls/ControlGeometry.h"
#include "ui/style/Painters.h"
#include "ui/style/StyleFonts.h"

#include <algorithm>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr int kCaptionHeight = 14;
constexpr int kValueHeight = 18;
} // namespace

void paintReadoutFace (juce::Graphics& g, juce::Rectangle<int> bounds, const style::ReadoutTokens& tokens, bool enabled)
{
    const auto face = hairlineFrame (bounds);
    const auto radius = static_cast<float> (tokens.radius);

    style::paintControlFace (g, face, enabled ? tokens.colours.face : tokens.colours.disabledFace, radius);
    g.setColour (tokens.colours.border);
    g.drawRoundedRectangle (face, radius, style::strokeTokens().hairline);
}

void paintReadoutTexts (juce::Graphics& g,
                        juce::Rectangle<int> b,
                        const style::ReadoutTokens& tokens,
                        bool enabled,
                        const juce::String& caption,
                        const juce::String& value)
{
    // Clamped at zero so a readout narrower than twice the inset gets empty text boxes rather than
    // negative widths; e.g. width 60 with an inset of 6 leaves 48.
    const int textWidth = std::max (b.getWidth() - 2 * tokens.textInset, 0);
    const int textX = b.getX() + tokens.textInset;

    g.setFont (style::makeFont (tokens.captionFontHeight));
    g.setColour (enabled ? tokens.colours.caption : tokens.colours.disabledText);
    g.drawText (caption, juce::Rectangle<int> (textX, b.getY() + tokens.captionTop, textWidth, kCaptionHeight), juce::Justification::centredLeft, true);

    g.setFont (style::makeFont (tokens.valueFontHeight));
    g.setColour (enabled ? tokens.colours.value : tokens.colours.disabledText);
    g.drawText (value, juce::Rectangle<int> (textX, b.getY() + tokens.valueTop, textWidth, kValueHeight), juce::Justification::centredLeft, true);
}

} // namespace pellingworth::ui_pro::controls
