/*
 * Power toggle that builds its symbol path once in a 24 x 24 box. In paintContent it scales a copy
 * to fit the button, reduced on each side by 22% of its width. While on, it strokes a wide
 * translucent accent glow under a thin accent line; while off, it strokes only the thin line in a
 * fixed grey.
 */
#include "ui/controls/PowerButton.h"

namespace pellingworth::ui_pro::controls
{
namespace
{
// Symbol in a 24 x 24 box: a ring open at the top and a stroke through the gap.
constexpr float kSymbolCentre = 12.0f;
constexpr float kRingRadius = 9.6f;
constexpr float kRingFromRadians = 0.6974336f;
constexpr float kRingToRadians = 5.5857515f;
constexpr float kStemTopY = -1.2000003f;
constexpr float kIconInsetFraction = 0.22f;
constexpr float kGlowWidth = 3.4f;
constexpr float kGlowAlpha = 0.3f;
constexpr float kIconWidth = 1.6f;
constexpr juce::uint32 kIdleIconArgb = 0xff4a535b;
} // namespace

PowerButton::PowerButton (juce::Colour accent) : AccentToggleButton ("Power", accent)
{
    // The stem runs from the centre up to y -1.2, above the box's top edge; the fit below uses the
    // path's own bounds, so it includes the stem.
    powerSymbol.addCentredArc (kSymbolCentre, kSymbolCentre, kRingRadius, kRingRadius, 0.0f, kRingFromRadians, kRingToRadians, true);
    powerSymbol.startNewSubPath (kSymbolCentre, kSymbolCentre);
    powerSymbol.lineTo (kSymbolCentre, kStemTopY);
}

PowerButton::~PowerButton() = default;

void PowerButton::paintContent (juce::Graphics& g, juce::Rectangle<float> b, bool on)
{
    // The inset uses the width for both axes.
    const auto iconArea = b.reduced (kIconInsetFraction * b.getWidth());
    // Nothing is drawn when the inset leaves no area.
    if (iconArea.isEmpty())
        return;

    auto icon = powerSymbol;
    // The copy keeps its proportions when scaled, so the stored path is never changed.
    icon.applyTransform (icon.getTransformToScaleToFit (iconArea, true));
    const juce::PathStrokeType glow (kGlowWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::PathStrokeType line (kIconWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    if (on)
    {
        g.setColour (getAccentColour().withAlpha (kGlowAlpha));
        g.strokePath (icon, glow);
    }
    g.setColour (on ? getAccentColour() : juce::Colour (kIdleIconArgb));
    g.strokePath (icon, line);
}

} // namespace pellingworth::ui_pro::controls
