/*
 * Paints the support page's action button: a rounded face whose fill, border and text colours come
 * from token arrays indexed by the colour scheme, an optional icon on the left, and the caption in
 * upper case. Every size is a design value for a 46-pixel-high button, multiplied by a scale taken
 * from the current height, so the face, icon, gaps and font grow and shrink together.
 */
#include "ui/controls/IconActionButton.h"

#include "ui/style/StyleFonts.h"
#include "ui/style/SupportPanelTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr float kDesignHeight = 46.0f;
constexpr float kMinimumScale = 0.45f;
constexpr float kInset = 14.0f;
constexpr float kIconSide = 18.0f;
constexpr float kIconGap = 10.0f;
constexpr float kCorner = 6.0f;
} // namespace

IconActionButton::IconActionButton (const juce::String& buttonText, ActionIcon iconToShow, Scheme colourScheme)
    : juce::Button (buttonText), icon (iconToShow), scheme (colourScheme)
{
    setButtonText (buttonText);
}

IconActionButton::~IconActionButton() = default;

void IconActionButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    using Tokens = style::SupportPanelTokens;
    // The scheme's enumerator order (neutral, primary, danger) is the index into each token array.
    const auto index = static_cast<size_t> (scheme);
    auto fill = juce::Colour (Tokens::buttonFill[index]);
    const auto border = juce::Colour (Tokens::buttonBorder[index]);
    const auto textColour = juce::Colour (Tokens::buttonText[index]);

    if (isButtonDown)
        fill = fill.darker (Tokens::buttonPressedDarker);
    else if (isMouseOver)
        fill = fill.brighter (Tokens::buttonHoverBrighter);

    const auto bounds = getLocalBounds().toFloat();
    // Inset by half a pixel so the 1-pixel border stroke falls on whole pixels; a size below 1
    // clamps to 0.
    const juce::Rectangle<float> f (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                    std::max (bounds.getWidth() - 1.0f, 0.0f), std::max (bounds.getHeight() - 1.0f, 0.0f));
    // Scale from the design height, with 0.45 as the floor: a 24-pixel button gives 23 / 46 = 0.5,
    // and a 15-pixel one gives 14 / 46 ≈ 0.30, which is raised to 0.45.
    const float k = std::max (f.getHeight() / kDesignHeight, kMinimumScale);

    g.setColour (fill);
    g.fillRoundedRectangle (f, kCorner * k);
    g.setColour (border);
    g.drawRoundedRectangle (f, kCorner * k, 1.0f);

    const float inset = kInset * k;
    juce::Rectangle<float> textArea;
    auto justification = juce::Justification::centred;

    if (icon != ActionIcon::none)
    {
        // The icon keeps the scaled inset from the left edge and is centred vertically on the
        // face.
        const juce::Rectangle<float> iconArea (f.getX() + inset, f.getY() + f.getHeight() / 2.0f - kIconSide / 2.0f * k,
                                               kIconSide * k, kIconSide * k);
        drawActionIcon (g, iconArea, icon, textColour);
        // The text starts one icon width plus the gap to the right of the icon and keeps the inset
        // on the right.
        const float textLeft = iconArea.getX() + (kIconSide + kIconGap) * k;
        textArea = { textLeft, f.getY(), std::max (f.getRight() - inset - textLeft, 0.0f), f.getHeight() };
        justification = juce::Justification::centredLeft;
    }
    else
    {
        textArea = { f.getX() + inset, f.getY(), std::max (f.getWidth() - 2.0f * inset, 0.0f), f.getHeight() };
    }

    g.setColour (textColour);
    g.setFont (style::makeFont (Tokens::buttonFontHeight * k, style::FontStyle::bold));
    // Ellipses are turned off, so over-long text is not shortened with dots.
    g.drawText (getButtonText().toUpperCase(), textArea.toNearestInt(), justification, false);
}
} // namespace pellingworth::ui_pro::controls
