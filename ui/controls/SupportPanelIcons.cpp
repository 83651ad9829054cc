/*
 * Draws the support page's vector pictograms straight into a juce::Graphics and keeps no state
 * between calls. Each shape is laid out as fractions of its square's side, so one set of
 * coordinates serves every size. Line widths follow a unit derived from that side, with a floor. A
 * section icon may sit on a rounded badge, which is drawn first with the icon on top; an action
 * icon is drawn in the square of an area's smaller side. Every outline goes through one stroke
 * helper, so joints and ends look alike.
 */
#include "ui/controls/SupportPanelIcons.h"

#include "ui/style/SupportPanelTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::controls
{
namespace
{
// Curved joints and rounded caps, so open strokes such as the shackle, arrows and fins end in
// round tips instead of square cut-offs.
void strokeRounded (juce::Graphics& g, const juce::Path& path, float thickness)
{
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

void drawSectionBadge (juce::Graphics& g, float x, float y, float b, SectionIcon icon, juce::Colour colour)
{
    using Tokens = style::SupportPanelTokens;
    // Unit relative to a 22-pixel icon: b = 22 gives k = 1 and b = 11 gives k = 0.5. The 0.4 floor
    // applies for b below 8.8 and keeps strokes and the badge corner from vanishing on tiny icons.
    const float k = std::max (b / 22.0f, 0.4f);
    // The badge spreads 2k past each side of the icon square, so at b = 22 it is 26 x 26 starting
    // at (x - 2, y - 2). Its sides are clamped at zero so a negative b cannot give an inverted
    // rectangle.
    const juce::Rectangle<float> badge (x - 2.0f * k, y - 2.0f * k, std::max (b + 4.0f * k, 0.0f), std::max (b + 4.0f * k, 0.0f));
    g.setColour (juce::Colour (Tokens::badgeFill));
    g.fillRoundedRectangle (badge, 6.0f * k);
    g.setColour (juce::Colour (Tokens::badgeBorder));
    // The border stays one pixel wide at every scale; only the corner radius follows k.
    g.drawRoundedRectangle (badge, 6.0f * k, 1.0f);
    drawSectionIcon (g, x, y, b, icon, colour);
}

void drawSectionIcon (juce::Graphics& g, float x, float y, float b, SectionIcon icon, juce::Colour colour)
{
    const float k = std::max (b / 22.0f, 0.4f);
    // Horizontal centre of the icon square, used to centre stems, dots and path apexes.
    const float cx = x + b / 2.0f;
    g.setColour (colour);

    switch (icon)
    {
        case SectionIcon::information:
            // The ring is inset by k on every side so the 1.4k stroke stays roughly inside the
            // square; the dot and the stem of the mark follow beneath it.
            g.drawEllipse (x + k, y + k, b - 2.0f * k, b - 2.0f * k, 1.4f * k);
            g.fillEllipse (cx - k, y + 0.3f * b, 2.0f * k, 2.0f * k);
            g.fillRect (cx - k, y + 0.44f * b, 2.0f * k, 0.3f * b);
            break;

        case SectionIcon::monitor:
            // Screen frame, then a short neck under its bottom edge at 0.7b, then a stand bar at
            // 0.8b whose thickness follows k rather than b.
            g.drawRoundedRectangle (x + 0.1f * b, y + 0.2f * b, 0.8f * b, 0.5f * b, 1.5f * k, 1.4f * k);
            g.fillRect (cx - 0.1f * b, y + 0.7f * b, 0.2f * b, 0.1f * b);
            g.fillRect (x + 0.3f * b, y + 0.8f * b, 0.4f * b, 1.8f * k);
            break;

        case SectionIcon::shield:
        {
            juce::Path p;
            // The outline runs clockwise from the top point at the centre, down the right side,
            // curves into the bottom point at 0.92b and comes back up the left side before
            // closing.
            p.startNewSubPath (cx, y + 0.12f * b);
            p.lineTo (x + 0.86f * b, y + 0.26f * b);
            p.lineTo (x + 0.86f * b, y + 0.54f * b);
            p.cubicTo (x + 0.86f * b, y + 0.8f * b, cx, y + 0.92f * b, cx, y + 0.92f * b);
            p.cubicTo (cx, y + 0.92f * b, x + 0.14f * b, y + 0.8f * b, x + 0.14f * b, y + 0.54f * b);
            p.lineTo (x + 0.14f * b, y + 0.26f * b);
            p.closeSubPath();
            strokeRounded (g, p, 1.5f * k);
            break;
        }

        case SectionIcon::padlock:
        {
            // Lock body in the lower part of the square; the shackle path starts on its top edge
            // at 0.42b so the two join.
            g.drawRoundedRectangle (x + 0.2f * b, y + 0.42f * b, 0.6f * b, 0.42f * b, 2.0f * k, 1.4f * k);
            juce::Path shackle;
            shackle.startNewSubPath (x + 0.3f * b, y + 0.42f * b);
            shackle.lineTo (x + 0.3f * b, y + 0.26f * b);
            shackle.cubicTo (x + 0.3f * b, y + 0.1f * b, x + 0.7f * b, y + 0.1f * b, x + 0.7f * b, y + 0.26f * b);
            shackle.lineTo (x + 0.7f * b, y + 0.42f * b);
            strokeRounded (g, shackle, 1.5f * k);
            // Keyhole dot, 3.2k across, centred horizontally inside the body.
            g.fillEllipse (cx - 1.6f * k, y + 0.56f * b, 3.2f * k, 3.2f * k);
            break;
        }
    }
}

void drawActionIcon (juce::Graphics& g, juce::Rectangle<float> area, ActionIcon icon, juce::Colour colour)
{
    // Side of the drawing square; shapes use it on both axes so they keep their proportions in a
    // non-square area.
    const float f = std::min (area.getWidth(), area.getHeight());
    // Stroke unit relative to an 18-pixel square: f = 18 gives m = 1 and a 1.4-pixel document
    // stroke. The 0.4 floor applies below f = 7.2.
    const float m = std::max (f / 18.0f, 0.4f);
    const float x = area.getX();
    const float y = area.getY();
    const float cx = x + area.getWidth() / 2.0f;
    g.setColour (colour);
    juce::Path p;

    switch (icon)
    {
        case ActionIcon::document:
            p.addRoundedRectangle (x + 0.18f * f, y + 0.12f * f, 0.58f * f, 0.72f * f, 1.5f * m);
            // Diagonal at the page's top right, drawn over the rounded frame as its folded corner.
            p.startNewSubPath (x + 0.62f * f, y + 0.12f * f);
            p.lineTo (x + 0.76f * f, y + 0.26f * f);
            // Three text lines at 0.4, 0.55 and 0.7 of the side, each starting at 0.28; the last
            // is shorter.
            for (const auto& [lineY, lineEnd] : { std::pair { 0.4f, 0.66f }, std::pair { 0.55f, 0.66f }, std::pair { 0.7f, 0.56f } })
            {
                p.startNewSubPath (x + 0.28f * f, y + lineY * f);
                p.lineTo (x + lineEnd * f, y + lineY * f);
            }
            strokeRounded (g, p, 1.4f * m);
            break;

        case ActionIcon::download:
            // Shaft first, then an arrowhead meeting its lower end at 0.62, then an open tray
            // below.
            p.startNewSubPath (cx, y + 0.18f * f);
            p.lineTo (cx, y + 0.62f * f);
            p.startNewSubPath (cx - 0.18f * f, y + 0.44f * f);
            p.lineTo (cx, y + 0.62f * f);
            p.lineTo (cx + 0.18f * f, y + 0.44f * f);
            p.startNewSubPath (x + 0.18f * f, y + 0.76f * f);
            p.lineTo (x + 0.18f * f, y + 0.86f * f);
            p.lineTo (x + 0.82f * f, y + 0.86f * f);
            p.lineTo (x + 0.82f * f, y + 0.76f * f);
            strokeRounded (g, p, 1.5f * m);
            break;

        case ActionIcon::headset:
            p.startNewSubPath (x + 0.22f * f, y + 0.62f * f);
            p.lineTo (x + 0.22f * f, y + 0.48f * f);
            p.cubicTo (x + 0.22f * f, y + 0.2f * f, x + 0.78f * f, y + 0.2f * f, x + 0.78f * f, y + 0.48f * f);
            p.lineTo (x + 0.78f * f, y + 0.62f * f);
            strokeRounded (g, p, 1.6f * m);
            // The ear cups are filled rounded rectangles laid over the ends of the stroked band.
            g.fillRoundedRectangle (x + 0.16f * f, y + 0.56f * f, 0.16f * f, 0.24f * f, 2.0f * m);
            g.fillRoundedRectangle (x + 0.68f * f, y + 0.56f * f, 0.16f * f, 0.24f * f, 2.0f * m);
            break;

        case ActionIcon::envelope:
            p.addRoundedRectangle (x + 0.16f * f, y + 0.26f * f, 0.68f * f, 0.48f * f, 1.5f * m);
            // The flap's ends sit 2m in and 3m down from the frame's top corners, so the V starts
            // inside the frame's stroke rather than on its corner.
            p.startNewSubPath (x + 0.16f * f + 2.0f * m, y + 0.26f * f + 3.0f * m);
            p.lineTo (x + 0.5f * f, y + 0.5f * f + 2.0f * m);
            p.lineTo (x + 0.84f * f - 2.0f * m, y + 0.26f * f + 3.0f * m);
            strokeRounded (g, p, 1.4f * m);
            break;

        case ActionIcon::warning:
            p.addTriangle (cx, y + 0.16f * f, x + 0.84f * f, y + 0.8f * f, x + 0.16f * f, y + 0.8f * f);
            strokeRounded (g, p, 1.5f * m);
            // Exclamation mark: a bar from 0.36 to 0.58 of the side, then a square dot at 0.66,
            // both 1.6m wide and centred on cx.
            g.fillRect (cx - 0.8f * m, y + 0.36f * f, 1.6f * m, 0.22f * f);
            g.fillRect (cx - 0.8f * m, y + 0.66f * f, 1.6f * m, 1.6f * m);
            break;

        case ActionIcon::folder:
            // One closed outline: the body runs from 0.36 down to 0.78, the back edge is at 0.4,
            // and a tab rises to 0.3 on the left.
            p.startNewSubPath (x + 0.16f * f, y + 0.36f * f);
            p.lineTo (x + 0.16f * f, y + 0.78f * f);
            p.lineTo (x + 0.84f * f, y + 0.78f * f);
            p.lineTo (x + 0.84f * f, y + 0.4f * f);
            p.lineTo (x + 0.52f * f, y + 0.4f * f);
            p.lineTo (x + 0.44f * f, y + 0.3f * f);
            p.lineTo (x + 0.16f * f, y + 0.3f * f);
            p.closeSubPath();
            strokeRounded (g, p, 1.4f * m);
            break;

        case ActionIcon::book:
            // Two pages meet at the spine at cx, and the spine is drawn as its own line from top
            // to bottom.
            p.startNewSubPath (x + 0.18f * f, y + 0.22f * f);
            p.lineTo (x + 0.18f * f, y + 0.78f * f);
            p.lineTo (cx, y + 0.84f * f);
            p.lineTo (x + 0.82f * f, y + 0.78f * f);
            p.lineTo (x + 0.82f * f, y + 0.22f * f);
            p.lineTo (cx, y + 0.3f * f);
            p.closeSubPath();
            p.startNewSubPath (cx, y + 0.3f * f);
            p.lineTo (cx, y + 0.84f * f);
            strokeRounded (g, p, 1.4f * m);
            break;

        case ActionIcon::rocket:
            // The body is two mirrored curves between the nose at 0.14 and a flat base at 0.68; a
            // fin hangs from each base corner, and a window is filled last.
            p.startNewSubPath (cx, y + 0.14f * f);
            p.cubicTo (x + 0.3f * f, y + 0.3f * f, x + 0.3f * f, y + 0.6f * f, x + 0.4f * f, y + 0.68f * f);
            p.lineTo (x + 0.6f * f, y + 0.68f * f);
            p.cubicTo (x + 0.7f * f, y + 0.6f * f, x + 0.7f * f, y + 0.3f * f, cx, y + 0.14f * f);
            p.closeSubPath();
            p.startNewSubPath (x + 0.4f * f, y + 0.68f * f);
            p.lineTo (x + 0.34f * f, y + 0.82f * f);
            p.lineTo (x + 0.46f * f, y + 0.78f * f);
            p.startNewSubPath (x + 0.6f * f, y + 0.68f * f);
            p.lineTo (x + 0.66f * f, y + 0.82f * f);
            p.lineTo (x + 0.54f * f, y + 0.78f * f);
            strokeRounded (g, p, 1.3f * m);
            g.fillEllipse (cx - 1.6f * m, y + 0.36f * f, 3.2f * m, 3.2f * m);
            break;

        // Only the colour has been set; nothing is drawn.
        case ActionIcon::none:
            break;
    }
}
} // namespace pellingworth::ui_pro::controls
