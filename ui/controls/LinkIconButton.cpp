/*
 * Draws the link toggle's icon as two overlapping outline ellipses, centred in the content box and
 * scaled from it, in the accent colour when on and in primary text colour when off.
 */
#include "ui/controls/LinkIconButton.h"

#include "ui/style/StyleTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr float kRingWidthFraction = 0.32f;
constexpr float kRingMaxWidth = 16.0f;
constexpr float kRingHeightFraction = 0.55f;
constexpr float kRingMaxHeight = 10.0f;
constexpr float kRingOverlapFraction = 0.35f;
constexpr float kRingStroke = 1.6f;
} // namespace

LinkIconButton::LinkIconButton (juce::Colour accent) : AccentToggleButton ("Link", accent) {}

LinkIconButton::~LinkIconButton() = default;

void LinkIconButton::paintContent (juce::Graphics& g, juce::Rectangle<float> b, bool on)
{
    // Each ring scales with the box but is capped. For a 40 by 20 box, the ring is min(12.8, 16) =
    // 12.8 wide and min(11, 10) = 10 tall.
    const float ringWidth = std::min (kRingWidthFraction * b.getWidth(), kRingMaxWidth);
    const float ringHeight = std::min (kRingHeightFraction * b.getHeight(), kRingMaxHeight);
    const float overlap = kRingOverlapFraction * ringWidth;
    // Two rings minus their overlap give the icon's total width. With a 12.8 ring, the overlap is
    // 4.48 and the span is 21.12, so x1 sits 10.56 left of centre.
    const float span = 2.0f * ringWidth - overlap;
    const float x1 = b.getX() + b.getWidth() / 2.0f - span / 2.0f;
    const float y1 = b.getY() + b.getHeight() / 2.0f - ringHeight / 2.0f;

    g.setColour (on ? getAccentColour() : style::paletteTokens().primaryText);
    g.drawEllipse (x1, y1, ringWidth, ringHeight, kRingStroke);
    // The second ring starts one ring width minus the overlap after the first, so together the two
    // rings fill exactly the centred span.
    g.drawEllipse (x1 + ringWidth - overlap, y1, ringWidth, ringHeight, kRingStroke);
}

} // namespace pellingworth::ui_pro::controls
