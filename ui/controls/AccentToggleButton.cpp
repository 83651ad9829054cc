/*
 * Paints the shared frame of toggle buttons, leaving the inside to subclasses. paintButton is
 * final and always layers a one-pixel-down shadow, a control well lit in the accent while on, and
 * a half-pixel-inset border. Then comes the subclass's paintContent, and last a pressed or hover
 * film. Subclasses supply the content and may override the border colour.
 */
#include "ui/controls/AccentToggleButton.h"

#include "ui/style/Painters.h"

#include <algorithm>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr float kFrameRadius = 4.0f;
constexpr juce::uint32 kShadowArgb = 0x55000000;
constexpr juce::uint32 kBorderArgb = 0xff1a2228;
constexpr juce::uint32 kPressedFilmArgb = 0x33000000;
constexpr juce::uint32 kHoverFilmArgb = 0x12ffffff;
} // namespace

AccentToggleButton::AccentToggleButton (const juce::String& name, juce::Colour accent) : juce::Button (name), accentColour (accent)
{
    // Each click flips the toggle state, which paintButton reads as "on".
    setClickingTogglesState (true);
}

AccentToggleButton::~AccentToggleButton() = default;

void AccentToggleButton::setAccentColour (juce::Colour colour)
{
    // Skips the repaint when the colour is unchanged.
    if (colour == accentColour)
        return;
    accentColour = colour;
    repaint();
}

juce::Colour AccentToggleButton::getBorderColour (bool) const
{
    // The default border ignores the state; subclasses may vary it.
    return juce::Colour (kBorderArgb);
}

void AccentToggleButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto b = getLocalBounds().toFloat();
    const bool on = getToggleState();

    g.setColour (juce::Colour (kShadowArgb));
    // The shadow is the frame shifted down 1 px and drawn first, so the well covers all of it
    // except the bottom strip.
    g.fillRoundedRectangle (b.translated (0.0f, 1.0f), kFrameRadius);
    style::paintControlWell (g, b, on, accentColour, kFrameRadius);
    g.setColour (getBorderColour (on));
    // The half-pixel inset centres the 1 px stroke on whole pixels; the clamps keep tiny sizes
    // from going negative.
    g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, std::max (b.getWidth() - 1.0f, 0.0f), std::max (b.getHeight() - 1.0f, 0.0f),
                            kFrameRadius, 1.0f);

    // The content goes before the film so a press or hover tints it too.
    paintContent (g, b, on);

    // Pressed wins over hover.
    if (isButtonDown || isMouseOver)
    {
        g.setColour (juce::Colour (isButtonDown ? kPressedFilmArgb : kHoverFilmArgb));
        g.fillRoundedRectangle (b, kFrameRadius);
    }
}

} // namespace pellingworth::ui_pro::controls
