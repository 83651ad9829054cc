/*
 * Paints a panel face in a fixed base colour, then a faint centred radial glow, an inner edge
 * sheen and, when the owner has set one, a two-line vertical divider in local coordinates. The
 * panel passes every click through, so sibling controls laid over it get them. setDivider stores
 * the coordinates, and paint reads them on the next repaint.
 */
#include "ui/primitives/SidePanel.h"

#include "ui/style/Painters.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::primitives
{
namespace
{
constexpr juce::uint32 kPanelBaseArgb = 0xff181c21;
constexpr float kPanelRadius = 5.0f;
constexpr float kSheenOpacity = 0.2f;
constexpr float kDividerAlpha = 0.3f;
} // namespace

SidePanel::SidePanel()
{
    // Neither the panel nor its children intercept clicks.
    setInterceptsMouseClicks (false, false);
}

void SidePanel::setDivider (int x, int top, int bottom)
{
    // When nothing has changed there is no repaint, so a layout pass can call this every time.
    if (x == dividerX && top == dividerTop && bottom == dividerBottom)
        return;
    dividerX = x;
    dividerTop = top;
    dividerBottom = bottom;
    repaint();
}

void SidePanel::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    style::paintPanelFace (g, b, juce::Colour (kPanelBaseArgb), kPanelRadius);

    // paintPanelFace already returns early for an empty area. This check covers the glow, which
    // would otherwise be built with a zero reach.
    if (! b.isEmpty())
    {
        const auto centre = b.getCentre();
        // The reach is 55% of the longer side, applied on both axes. For 200x100 the reach is 110,
        // so the gradient radius is about 155.6.
        const float reach = 0.55f * std::max (b.getWidth(), b.getHeight());
        juce::ColourGradient glow (juce::Colours::white.withAlpha (0.04f), centre, juce::Colour (0x00ffffffu),
                                   centre + juce::Point<float> (reach, reach), true);
        glow.addColour (0.55, juce::Colours::white.withAlpha (0.012f));
        g.setGradientFill (glow);
        g.fillRect (b);
    }

    style::paintEdgeSheen (g, b, kPanelRadius, kSheenOpacity);

    // A negative x, or a top at or below the bottom, leaves the divider undrawn.
    if (dividerX >= 0 && dividerTop < dividerBottom)
    {
        const auto top = static_cast<float> (dividerTop);
        const auto bottom = static_cast<float> (dividerBottom);
        g.setColour (style::paletteTokens().secondaryText.withAlpha (kDividerAlpha));
        // The 30% secondaryText line and the faint white line one pixel to its right together make
        // the two-tone divider.
        g.drawVerticalLine (dividerX, top, bottom);
        g.setColour (juce::Colours::white.withAlpha (0.04f));
        g.drawVerticalLine (dividerX + 1, top, bottom);
    }
}

} // namespace pellingworth::ui_pro::primitives
