/*
 * Paints command buttons (undo, redo, copy, paste) through the stateless function
 * paintCommandButton. The caller passes bounds, icon, enabled and hot. A hot button shows the
 * accent-lit well; other buttons cover it with a translucent face. Border and icon colours follow
 * the enabled and hot flags, then each icon is drawn by its own helper around the button's centre
 * or inside its inset box.
 */
#include "ui/controls/CommandButtonFace.h"

#include "ui/controls/ControlGeometry.h"
#include "ui/style/Painters.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr float kFaceAlpha = 0.92f;
constexpr int kArrowInsetX = 9;
constexpr int kArrowInsetY = 8;
constexpr float kSheetStroke = 1.4f;
constexpr int kCopyIconFillPalette = 7;
constexpr int kDisabledBorderPalette = 15;

void strokeArrow (juce::Graphics& g, juce::Rectangle<int> b, bool mirrored)
{
    const auto& t = style::commandButtonTokens();
    const float x0 = static_cast<float> (b.getX() + kArrowInsetX);
    const float y0 = static_cast<float> (b.getY() + kArrowInsetY);
    const float iw = static_cast<float> (std::max (0, b.getWidth() - 2 * kArrowInsetX));
    const float ih = static_cast<float> (std::max (0, b.getHeight() - 2 * kArrowInsetY));
    const float my = y0 + ih / 2.0f;

    // Drawn for undo (tail on the right, head on the left); redo is its mirror image about the inner box.
    const auto px = [&] (float offsetFromLeft) { return mirrored ? x0 + iw - offsetFromLeft : x0 + offsetFromLeft; };
    // Flips the head's barbs so they trail away from the tip on either side.
    const float direction = mirrored ? -1.0f : 1.0f;

    juce::Path path;
    path.startNewSubPath (px (iw - 2.0f), my + 4.0f);
    path.cubicTo (px (iw - 2.0f), y0 + 1.0f, px (iw / 2.0f - 1.0f), y0, px (4.0f + t.arrowHeadLength), my);
    const juce::Point<float> tip (px (4.0f), my + 1.0f);
    path.startNewSubPath (tip.x + direction * t.arrowHeadLength, tip.y - t.arrowHeadHalfWidth);
    path.lineTo (tip);
    path.lineTo (tip.x + direction * t.arrowHeadLength, tip.y + t.arrowHeadHalfWidth);
    g.strokePath (path, juce::PathStrokeType (t.arrowStroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The back sheet is outlined, the front sheet is filled in the icon colour to hide the outline
// beneath it, a palette-coloured inner fill leaves a rim, and the front outline is redrawn last.
void paintCopyIcon (juce::Graphics& g, float cx, float cy, juce::Colour iconColour)
{
    g.drawRoundedRectangle (cx - 7.0f, cy - 7.0f, 12.0f, 13.0f, 2.0f, kSheetStroke);
    g.fillRoundedRectangle (cx - 4.0f, cy - 4.0f, 12.0f, 13.0f, 2.0f);
    g.setColour (style::paletteTokens().at (kCopyIconFillPalette));
    g.fillRoundedRectangle (cx - 2.0f, cy - 2.0f, 8.0f, 9.0f, 1.5f);
    g.setColour (iconColour);
    g.drawRoundedRectangle (cx - 4.0f, cy - 4.0f, 12.0f, 13.0f, 2.0f, kSheetStroke);
}

// A board outline, a clip tab above it and two text lines, all in the current colour.
void paintPasteIcon (juce::Graphics& g, float cx, float cy)
{
    g.drawRoundedRectangle (cx - 6.0f, cy - 6.0f, 12.0f, 14.0f, 1.8f, kSheetStroke);
    g.fillRoundedRectangle (cx - 3.0f, cy - 8.0f, 6.0f, 4.0f, 1.0f);
    g.fillRect (cx - 3.5f, cy - 1.0f, 7.0f, 1.0f);
    g.fillRect (cx - 3.5f, cy + 2.0f, 5.0f, 1.0f);
}
} // namespace

void paintCommandButton (juce::Graphics& g, juce::Rectangle<int> b, CommandIcon icon, bool enabled, bool hot)
{
    const auto& t = style::commandButtonTokens();
    const auto radius = static_cast<float> (t.radius);
    // Hot beats enabled when picking the face.
    const auto base = hot ? t.hotFace : (enabled ? t.face : t.disabledFace);

    style::paintControlWell (g, b.toFloat(), hot, style::paletteTokens().accent, radius);
    // Hot buttons skip the face so the lit well shows; the face radius is one less, never below
    // zero.
    if (! hot)
    {
        g.setColour (base.withAlpha (kFaceAlpha));
        g.fillRoundedRectangle (fillInset (b), std::max (radius - 1.0f, 0.0f));
    }

    g.setColour (enabled ? t.border : style::paletteTokens().at (kDisabledBorderPalette));
    g.drawRoundedRectangle (hairlineFrame (b), radius, style::strokeTokens().hairline);

    // Disabled beats hot for the icon.
    const auto iconColour = ! enabled ? t.disabledIcon : (hot ? t.hotIcon : t.icon);
    g.setColour (iconColour);
    // Integer division: a 31 px width centres at 15.
    const auto cx = static_cast<float> (b.getX() + b.getWidth() / 2);
    const auto cy = static_cast<float> (b.getY() + b.getHeight() / 2);

    switch (icon)
    {
        case CommandIcon::undo: strokeArrow (g, b, false); break;
        case CommandIcon::redo: strokeArrow (g, b, true); break;
        case CommandIcon::copy: paintCopyIcon (g, cx, cy, iconColour); break;
        case CommandIcon::paste: paintPasteIcon (g, cx, cy); break;
    }
}

} // namespace pellingworth::ui_pro::controls
