/*
 * Paints the editor's opaque backdrop as layers inside a rounded rectangle inset by half a pixel,
 * reading colours, the radius and the stroke width from the shared style tokens on every paint.
 * From the bottom up the layers are a flat deep fill of the whole component, a vertical body
 * gradient, an off-centre radial glow, the brushed texture, the vignette, a hairline border, the
 * edge highlights and a sheen line along the top. Each layer draws over the ones before it, so
 * their order sets the look. getContentBounds gives the area left inside the chrome root inset.
 */
#include "ui/primitives/RootBackground.h"

#include "ui/style/Painters.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::primitives
{
namespace
{
constexpr float kGlowCentreAlpha = 0.14f;
constexpr float kGlowMidAlpha = 0.055f;
constexpr float kBrushedOpacity = 0.018f;
constexpr float kEdgeHighlightOpacity = 0.05f;
constexpr float kTopSheenAlpha = 0.045f;
} // namespace

RootBackground::RootBackground()
{
    // Declaring the component opaque is sound only because paint starts with fillAll, which covers
    // every pixel before any rounded shape is drawn.
    setOpaque (true);
}

juce::Rectangle<int> RootBackground::getContentBounds() const
{
    return getLocalBounds().reduced (style::chromeTokens().rootInset);
}

void RootBackground::paint (juce::Graphics& g)
{
    const auto& palette = style::paletteTokens();
    const float radius = static_cast<float> (style::radiusTokens().rootPanel);
    const float hairline = style::strokeTokens().hairline;

    g.fillAll (palette.backgroundDeep);

    const auto local = getLocalBounds().toFloat();
    // The rectangle is inset by half a pixel and shrunk by one so the hairline, which is centred
    // on the edge, lands on whole pixels. Width and height clamp at zero, so a component 1 pixel
    // wide or smaller gets only the flat fill.
    const juce::Rectangle<float> r (local.getX() + 0.5f,
                                    local.getY() + 0.5f,
                                    std::max (local.getWidth() - 1.0f, 0.0f),
                                    std::max (local.getHeight() - 1.0f, 0.0f));
    if (r.isEmpty())
        return;

    const float cx = r.getCentreX();
    // The body gradient runs straight down through the horizontal centre, with palette.background
    // added as a stop at 55% of the height.
    juce::ColourGradient body (palette.backgroundTop, cx, r.getY(), palette.backgroundDeep, cx, r.getBottom(), false);
    body.addColour (0.55, palette.background);
    g.setGradientFill (body);
    g.fillRoundedRectangle (r, radius);

    // For a 1000x600 panel the glow centre is (500, 192) and the edge point is (980, 408), so the
    // radial radius is about 526. The colour fades to transparent at the 0.72 stop, about 379 px
    // out.
    const juce::Point<float> glowCentre (cx, r.getCentreY() - 0.18f * r.getHeight());
    const juce::Point<float> glowEdge (cx + 0.48f * r.getWidth(), r.getCentreY() + 0.18f * r.getHeight());
    juce::ColourGradient glow (palette.backgroundGlow.withAlpha (kGlowCentreAlpha), glowCentre, juce::Colours::transparentBlack, glowEdge, true);
    glow.addColour (0.38, palette.backgroundGlow.withAlpha (kGlowMidAlpha));
    glow.addColour (0.72, juce::Colours::transparentBlack);
    g.setGradientFill (glow);
    g.fillRoundedRectangle (r, radius);

    style::paintBrushedOverlay (g, r, radius, kBrushedOpacity);
    style::paintVignette (g, r, radius);

    g.setColour (palette.border);
    g.drawRoundedRectangle (r, radius, hairline);

    style::paintEdgeHighlights (g, r, radius, kEdgeHighlightOpacity);

    g.setColour (juce::Colours::white.withAlpha (kTopSheenAlpha));
    // The sheen starts and ends one radius in from each side so it stays on the straight part of
    // the top edge, one pixel below the frame.
    g.drawLine (r.getX() + radius, r.getY() + 1.0f, r.getRight() - radius, r.getY() + 1.0f, hairline);
}

} // namespace pellingworth::ui_pro::primitives
