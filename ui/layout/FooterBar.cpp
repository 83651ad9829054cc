/*
 * Paints the footer's framed face and reports where its content may go; SlotBar handles the slots.
 */
#include "ui/layout/FooterBar.h"

#include "ui/style/Painters.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::layout
{

FooterBar::FooterBar() = default;
FooterBar::~FooterBar() = default;

juce::Rectangle<int> FooterBar::getContentBounds() const
{
    const auto& footer = style::footerTokens();
    // The content area is the bar shrunk by the footer insets on each side.
    return getLocalBounds().reduced (footer.insetX, footer.insetY);
}

void FooterBar::paint (juce::Graphics& g)
{
    const auto& footer = style::footerTokens();
    const auto b = getLocalBounds().toFloat();
    const auto radius = static_cast<float> (footer.radius);

    style::paintControlFace (g, b, footer.fill, radius);

    g.setColour (footer.topRule);
    // A rule on the top pixel row, with a faint white highlight on the row below it.
    g.drawHorizontalLine (0, 0.0f, b.getWidth());
    g.setColour (juce::Colours::white.withAlpha (0.04f));
    g.drawHorizontalLine (1, 0.0f, b.getWidth());

    g.setColour (footer.border);
    // Inset by half a pixel so the hairline falls on pixel centres; the sizes clamp at zero for
    // bars under a pixel.
    g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, std::max (b.getWidth() - 1.0f, 0.0f), std::max (b.getHeight() - 1.0f, 0.0f),
                            radius, style::strokeTokens().hairline);
}

} // namespace pellingworth::ui_pro::layout
