/*
 * Paints the editor's top bar from fixed design-pixel positions: a layered background, the maker
 * logo on the left, the wordmark beside it, and a centred column for the title and subtitle. The
 * setters store the text in members; the logo is parsed once, at construction, from embedded SVG.
 * Children placed through SlotBar draw over this paint.
 */
#include "ui/layout/HeaderBar.h"

#include "ui/chrome/MakerLogoSvg.h"
#include "ui/style/Painters.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::layout
{
namespace
{
// Positions in the bar's design pixels. The title column is centred on the bar; everything else is
// fixed from the left edge.
constexpr int kLogoX = 29;
constexpr int kLogoSize = 30;
constexpr int kWordmarkX = 68;
constexpr int kWordmarkWidth = 190;
constexpr int kTitleColumnWidth = 520;
constexpr int kTitleTop = 8;
constexpr int kTitleHeight = 32;
constexpr int kSubtitleTop = 40;
constexpr int kSubtitleHeight = 20;
constexpr float kMaxTitleFontHeight = 30.0f;
constexpr float kBrushedOpacity = 0.022f;

std::unique_ptr<juce::Drawable> parseLogo()
{
    // When parsing fails, the logo stays null, hasLogo() reports false and paint() skips the logo.
    if (const auto xml = juce::parseXML (chrome::kMakerLogoSvg))
        return juce::Drawable::createFromSVG (*xml);
    return nullptr;
}
} // namespace

HeaderBar::HeaderBar() : logo (parseLogo()) {}

HeaderBar::~HeaderBar() = default;

void HeaderBar::setWordmark (const juce::String& text)
{
    wordmark = text;
    repaint();
}

void HeaderBar::setTitle (const juce::String& text)
{
    title = text;
    repaint();
}

void HeaderBar::setSubtitle (const juce::String& text)
{
    subtitle = text;
    repaint();
}

void HeaderBar::setStatusText (const juce::String& text)
{
    statusText = text;
    repaint();
}

juce::Rectangle<int> HeaderBar::getContentBounds() const
{
    const auto& chrome = style::chromeTokens();
    return getLocalBounds().reduced (chrome.headerInsetX, chrome.headerInsetY);
}

void HeaderBar::paint (juce::Graphics& g)
{
    const auto& palette = style::paletteTokens();
    const auto& typography = style::typographyTokens();
    const auto b = getLocalBounds();
    const auto bf = b.toFloat();
    const float centreX = bf.getX() + bf.getWidth() / 2.0f;

    // A flat fill first, then a gradient from slightly brighter at the top, through the plain
    // surface at mid-height, to darker at the bottom.
    g.setColour (palette.sunkenSurface);
    g.fillRect (b);

    juce::ColourGradient base (palette.sunkenSurface.brighter (0.05f), centreX, bf.getY(),
                               palette.sunkenSurface.darker (0.1f), centreX, bf.getBottom(), false);
    base.addColour (0.5, palette.sunkenSurface);
    g.setGradientFill (base);
    g.fillRect (b);

    style::paintBrushedOverlay (g, bf, 0.0f, kBrushedOpacity);
    style::paintVignette (g, bf, 0.0f);

    // A dark line on the bottom row with a faint highlight one row above it, plus a faint
    // highlight along the top row.
    const auto right = static_cast<float> (b.getRight());
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.drawHorizontalLine (b.getBottom() - 1, 0.0f, right);
    g.setColour (juce::Colours::white.withAlpha (0.04f));
    g.drawHorizontalLine (b.getBottom() - 2, 0.0f, right);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.drawHorizontalLine (0, 0.0f, right);

    const int h = b.getHeight();
    // Centred vertically, so a 60-pixel bar gives y = 15. onlyReduceInSize lets the logo shrink to
    // fit the 30-pixel square but never grow past its own size.
    if (logo != nullptr)
        logo->drawWithin (g,
                          juce::Rectangle<int> (kLogoX, (h - kLogoSize) / 2, kLogoSize, kLogoSize).toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);

    g.setColour (palette.primaryText);
    g.setFont (style::makeFont (typography.at (style::typoHeaderWordmark), style::FontStyle::bold));
    // Upper-cased only when drawn, so getWordmark() returns the text as it was set. The last
    // argument to drawText shortens overflowing text with an ellipsis.
    g.drawText (wordmark.toUpperCase(), juce::Rectangle<int> (kWordmarkX, 0, kWordmarkWidth, h), juce::Justification::centredLeft, true);

    // Centred column: a 1000-pixel bar gives x = 240. A bar narrower than 520 gives a negative x,
    // and the column then overhangs both sides equally.
    const int columnX = b.getX() + (b.getWidth() - kTitleColumnWidth) / 2;
    // The title font is capped at 30 so it fits the 32-pixel title row.
    g.setFont (style::makeFont (std::min (typography.at (style::typoHeaderTitle), kMaxTitleFontHeight), style::FontStyle::bold));
    g.drawText (title, juce::Rectangle<int> (columnX, kTitleTop, kTitleColumnWidth, kTitleHeight), juce::Justification::centred, true);

    g.setColour (palette.secondaryText);
    g.setFont (style::makeFont (typography.at (style::typoHeaderSubtitle)));
    g.drawText (subtitle.toUpperCase(), juce::Rectangle<int> (columnX, kSubtitleTop, kTitleColumnWidth, kSubtitleHeight), juce::Justification::centred, true);
}

} // namespace pellingworth::ui_pro::layout
