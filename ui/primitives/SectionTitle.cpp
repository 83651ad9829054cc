/*
 * Draws a bold one-line caption over a two-line rule at the bottom of its bounds, and repaints
 * only when setText receives a different string. Neither it nor its children take mouse clicks.
 */
#include "ui/primitives/SectionTitle.h"

#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::primitives
{
namespace
{
constexpr int kRuleBand = 6;
constexpr float kFontHeight = 13.0f;
} // namespace

SectionTitle::SectionTitle (const juce::String& initialText) : text (initialText)
{
    // Both flags are false, so clicks pass through to whatever lies beneath.
    setInterceptsMouseClicks (false, false);
}

SectionTitle::~SectionTitle() = default;

void SectionTitle::setText (const juce::String& newText)
{
    // Setting an equal string is a no-op and causes no repaint.
    if (newText == text)
        return;
    text = newText;
    repaint();
}

void SectionTitle::paint (juce::Graphics& g)
{
    const auto& palette = style::paletteTokens();
    const auto b = getLocalBounds();
    // The rule band is at most 6 px. A component 4 px tall gets a 4 px band, which leaves the text
    // a zero-height area.
    const int band = std::min (b.getHeight(), kRuleBand);

    g.setColour (palette.primaryText);
    g.setFont (style::makeFont (kFontHeight, style::FontStyle::bold));
    // The final true makes drawText shorten text that does not fit with an ellipsis.
    g.drawText (text, b.withTrimmedBottom (band), juce::Justification::centredLeft, true);

    // The rule sits at the top of the band: a strongBorder line, then a black line just below it.
    const int ruleY = b.getBottom() - band;
    g.setColour (palette.strongBorder);
    g.drawHorizontalLine (ruleY, static_cast<float> (b.getX()), static_cast<float> (b.getRight()));
    g.setColour (juce::Colours::black);
    g.drawHorizontalLine (ruleY + 1, static_cast<float> (b.getX()), static_cast<float> (b.getRight()));
}

} // namespace pellingworth::ui_pro::primitives
