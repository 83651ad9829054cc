/*
 * Implements the shared surface painters: panel and control faces, wells, knob caps, glow dots and
 * textured overlays, all built from JUCE fills and gradients. Higher-level painters are built from
 * lower ones. paintPanelFace ends with paintVignette and paintEdgeHighlights, paintControlFace
 * ends with the inner bands, and paintControlWell and paintDarkWell both go through
 * paintControlFace. The helpers that clip do it inside a ScopedSaveState, so the caller's clip and
 * fill return once they finish. The grain and brushed overlays tile images that come from
 * Textures.h.
 */
#include "ui/style/Painters.h"

#include "ui/style/Textures.h"

#include <algorithm>

namespace pellingworth::ui_pro::style
{
namespace
{
// Wells use these fixed base colours instead of taking a base colour from the caller.
constexpr juce::uint32 kIdleWellArgb = 0xff0a0d10;
constexpr juce::uint32 kActiveWellArgb = 0xff14181c;
constexpr juce::uint32 kDarkWellArgb = 0xff070a0c;

// The test is written as "not both positive", so zero, negative and NaN sizes all count as empty.
bool isEmpty (juce::Rectangle<float> area) noexcept
{
    return ! (area.getWidth() > 0.0f && area.getHeight() > 0.0f);
}

juce::Colour blackAt (float alpha) { return juce::Colours::black.withAlpha (alpha); }
juce::Colour whiteAt (float alpha) { return juce::Colours::white.withAlpha (alpha); }

juce::ColourGradient linear (juce::Colour from, juce::Point<float> p1, juce::Colour to, juce::Point<float> p2)
{
    return juce::ColourGradient (from, p1, to, p2, false);
}

// With the radial flag set, the gradient radius is the distance from centre to edge, not the x
// offset alone.
juce::ColourGradient radial (juce::Colour from, juce::Point<float> centre, juce::Colour to, juce::Point<float> edge)
{
    return juce::ColourGradient (from, centre, to, edge, true);
}

// Soft inner shadow along the top and left edges: the "pressed-in" look of faces and sheens.
void paintInnerBands (juce::Graphics& g, juce::Rectangle<float> area, float radius, float topAlpha, float leftAlpha)
{
    // The saved state undoes reduceClipRegion on return; without it, everything the caller drew
    // afterwards would stay clipped to this shape.
    const juce::Graphics::ScopedSaveState saved (g);
    clipToRoundedRect (g, area, radius);

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    // The top band fades from topAlpha to transparent over 30% of the height, capped at 8 px, but
    // fills up to 10 px. For h = 20 the fade ends at 6 px, and rows 6 to 10 take the transparent
    // end colour.
    g.setGradientFill (linear (blackAt (topAlpha), { x, y }, juce::Colours::transparentBlack, { x, y + std::min (0.3f * h, 8.0f) }));
    g.fillRect (juce::Rectangle<float> (x, y, w, std::max (std::min (h, 10.0f), 0.0f)));

    // The left band works the same way: it fades over 30% of the width, capped at 6 px, and fills
    // up to 8 px wide.
    g.setGradientFill (linear (blackAt (leftAlpha), { x, y }, juce::Colours::transparentBlack, { x + std::min (0.3f * w, 6.0f), y }));
    g.fillRect (juce::Rectangle<float> (x, y, std::max (std::min (w, 8.0f), 0.0f), h));
}

void paintTiled (juce::Graphics& g, juce::Rectangle<float> area, float radius, float opacity, const juce::Image& tile)
{
    const juce::Graphics::ScopedSaveState saved (g);
    clipToRoundedRect (g, area, radius);
    // The opacity scales every drawImageAt below, so a single tile image serves any overlay
    // strength.
    g.setOpacity (opacity);

    const float tileWidth = static_cast<float> (tile.getWidth());
    const float tileHeight = static_cast<float> (tile.getHeight());
    // Tiles start at the area's origin and step by the tile size, and the rounded clip trims the
    // last row and column. Positions are cut to int, so a fractional origin moves the tiles by
    // less than a pixel.
    for (float y = area.getY(); y < area.getBottom(); y += tileHeight)
        for (float x = area.getX(); x < area.getRight(); x += tileWidth)
            g.drawImageAt (tile, static_cast<int> (x), static_cast<int> (y));

    g.setOpacity (1.0f);
}
} // namespace

void clipToRoundedRect (juce::Graphics& g, juce::Rectangle<float> area, float radius)
{
    juce::Path path;
    // The four true flags round every corner, using the same radius on both axes.
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), radius, radius, true, true, true, true);
    g.reduceClipRegion (path);
}

void paintPanelFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, float radius)
{
    if (isEmpty (area))
        return;

    g.setColour (base);
    g.fillRoundedRectangle (area, radius);

    // The face gradient runs from 6% brighter at the top, through base at 42% and 5% darker at
    // 78%, to 9% darker at the bottom.
    auto gradient = linear (base.brighter (0.06f), area.getTopLeft(), base.darker (0.09f), area.getBottomLeft());
    gradient.addColour (0.42, base);
    gradient.addColour (0.78, base.darker (0.05f));
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (area, radius);

    paintVignette (g, area, radius);
    paintEdgeHighlights (g, area, radius, 0.06f);
}

void paintControlFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, float radius)
{
    if (isEmpty (area))
        return;

    // Unlike the panel face, this gradient starts 14% darker at the top and ends at base, so the
    // face looks recessed.
    g.setColour (base.darker (0.07f));
    g.fillRoundedRectangle (area, radius);

    auto gradient = linear (base.darker (0.14f), area.getTopLeft(), base, area.getBottomLeft());
    gradient.addColour (0.35, base.darker (0.07f));
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (area, radius);

    paintInnerBands (g, area, radius, 0.32f, 0.176f);
}

void paintVignette (juce::Graphics& g, juce::Rectangle<float> area, float radius)
{
    if (isEmpty (area))
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    clipToRoundedRect (g, area, radius);

    const auto centre = area.getCentre();
    const float reach = 0.55f * std::max (area.getWidth(), area.getHeight());
    // The vignette is transparent out to 55% of the gradient radius, then darkens to 22% black.
    // For a 100x100 area the reach is 55 and the radius about 77.8, so the corners, about 70.7
    // from the centre, reach roughly 18% black.
    auto gradient = radial (juce::Colours::transparentBlack, centre, blackAt (0.22f), centre + juce::Point<float> (reach, reach));
    gradient.addColour (0.55, juce::Colours::transparentBlack);
    g.setGradientFill (gradient);
    g.fillRect (area);
}

void paintEdgeHighlights (juce::Graphics& g, juce::Rectangle<float> area, float radius, float opacity)
{
    if (isEmpty (area))
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    clipToRoundedRect (g, area, radius);

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    g.setColour (whiteAt (opacity));
    // Both lines are inset by the radius so they stay on straight edges, and the 0.5 offset
    // centres each 1 px line on a pixel row or column. The left line is drawn at 65% of the top
    // line's opacity.
    g.drawLine (x + radius, y + 0.5f, x + w - radius, y + 0.5f, 1.0f);
    g.setColour (whiteAt (0.65f * opacity));
    g.drawLine (x + 0.5f, y + radius, x + 0.5f, y + h - radius, 1.0f);
}

void paintEdgeSheen (juce::Graphics& g, juce::Rectangle<float> area, float radius, float opacity)
{
    if (isEmpty (area))
        return;

    // The sheen is the inner bands with the left band at 55% of the top band's alpha.
    paintInnerBands (g, area, radius, opacity, 0.55f * opacity);
}

void paintOutlineRing (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float radius, float amount)
{
    // The negated comparison also rejects a NaN amount. The amount is clamped to 0..1, so the
    // ring's alpha never exceeds 0.07.
    if (isEmpty (area) || ! (amount > 0.0f))
        return;

    g.setColour (colour.withAlpha (0.07f * std::clamp (amount, 0.0f, 1.0f)));
    // The ring lies 1 px outside the area, and its radius grows by 1 so it stays concentric with
    // the face.
    g.drawRoundedRectangle (area.getX() - 1.0f,
                            area.getY() - 1.0f,
                            std::max (area.getWidth() + 2.0f, 0.0f),
                            std::max (area.getHeight() + 2.0f, 0.0f),
                            radius + 1.0f,
                            1.0f);
}

void paintGlowDot (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, float intensity)
{
    // The radius and intensity must both be positive; NaN values fail the comparison and draw
    // nothing.
    if (! (radius > 0.0f) || ! (intensity > 0.0f))
        return;

    const float strength = std::clamp (intensity, 0.0f, 1.0f);
    // The (radius, radius) offset makes the gradient radius radius·√2, so the ellipse ends at
    // about position 0.71. At that edge the alpha is still about 0.0195 times strength, between
    // the 0.55 stop and full transparency.
    auto gradient = radial (colour.withAlpha (0.1f * strength), centre, colour.withAlpha (0.0f), centre + juce::Point<float> (radius, radius));
    gradient.addColour (0.55, colour.withAlpha (0.03f * strength));
    g.setGradientFill (gradient);
    g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
}

void paintKnobCap (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    if (isEmpty (area))
        return;

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    g.setGradientFill (linear (top, { x + w / 2.0f, y }, bottom, { x + w / 2.0f, y + h }));
    g.fillEllipse (area);

    // m is half the shorter side, which is the cap radius for a square area. The sheen and shade
    // gradients scale from it.
    const float m = 0.5f * std::min (w, h);
    // Each side is pulled in by 4% of the width, on both axes.
    const auto inner = area.reduced (0.04f * w);

    // The highlight sits upper-left and the shade lower-right, and both are filled only within the
    // inner ellipse.
    const juce::Point<float> sheen (x + 0.32f * w, y + 0.18f * h);
    g.setGradientFill (radial (whiteAt (0.22f), sheen, juce::Colour (0x00ffffffu), sheen + juce::Point<float> (0.85f * m, 0.85f * m)));
    g.fillEllipse (inner);

    const juce::Point<float> shade (x + 0.72f * w, y + 0.85f * h);
    g.setGradientFill (radial (juce::Colours::transparentBlack, shade, blackAt (0.35f), shade + juce::Point<float> (0.75f * m, 0.75f * m)));
    g.fillEllipse (inner);

    g.setColour (whiteAt (0.1f));
    g.drawEllipse (x + 0.5f, y + 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), 1.0f);
}

void paintControlWell (juce::Graphics& g, juce::Rectangle<float> area, bool active, juce::Colour accent, float radius)
{
    if (isEmpty (area))
        return;

    // The active flag picks the base colour; an inactive well never uses accent.
    paintControlFace (g, area, juce::Colour (active ? kActiveWellArgb : kIdleWellArgb), radius);

    if (! active)
    {
        paintEdgeHighlights (g, area, radius, 0.05f);
        return;
    }

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    g.setColour (accent.withAlpha (0.025f));
    // The accent tint fills 1 px inside the face with the radius reduced by 1, clamped at zero. A
    // much fainter accent ring is then drawn 1 px outside the face.
    g.fillRoundedRectangle (x + 1.0f, y + 1.0f, std::max (w - 2.0f, 0.0f), std::max (h - 2.0f, 0.0f), std::max (radius - 1.0f, 0.0f));
    g.setColour (accent.withAlpha (0.0056f));
    g.drawRoundedRectangle (x - 1.0f, y - 1.0f, w + 2.0f, h + 2.0f, radius + 1.0f, 1.0f);
}

void paintDarkWell (juce::Graphics& g, juce::Rectangle<float> area, float radius)
{
    // There is no empty check here; paintControlFace makes it.
    paintControlFace (g, area, juce::Colour (kDarkWellArgb), radius);
}

void paintGrainOverlay (juce::Graphics& g, juce::Rectangle<float> area, float radius, float opacity)
{
    // A zero, negative or NaN opacity skips tiling altogether.
    if (isEmpty (area) || ! (opacity > 0.0f))
        return;
    paintTiled (g, area, radius, opacity, grainTexture());
}

void paintBrushedOverlay (juce::Graphics& g, juce::Rectangle<float> area, float radius, float opacity)
{
    if (isEmpty (area) || ! (opacity > 0.0f))
        return;
    paintTiled (g, area, radius, opacity, brushedTexture());
}

// These are thin wrappers over juce::Colour::brighter and darker.
juce::Colour brighten (juce::Colour colour, float amount) { return colour.brighter (amount); }
juce::Colour darken (juce::Colour colour, float amount) { return colour.darker (amount); }

} // namespace pellingworth::ui_pro::style
