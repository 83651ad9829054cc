/*
 * Draws the frame of a hum lane and works out where its wells lie. geometry depends only on the
 * size and the expanded flag, and it is shared with the editor's layout. paint calls it with the
 * current size, so the drawn wells match where the editor places the chart, meters and knobs. The
 * setters store a new title, accent role or expanded flag and repaint only when the value changes.
 * Nothing here lays out or owns a child component.
 */
#include "editor/LanePanel.h"

#include "ui/style/Painters.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <cmath>

namespace pellingworth::quorvelle
{
namespace
{
    namespace style = ui_pro::style;

    constexpr int kInnerRightMargin = 26;
    constexpr int kChartHeightReserve = 155;
    constexpr int kCollapsedChartLimit = 196;
    constexpr int kControlWellGap = 36;
    constexpr int kMinControlWellHeight = 24;
    constexpr int kTitleBoxWidth = 92;
    constexpr float kMaxTitleHeight = 28.0f;
    constexpr float kMinTitleHeight = 18.0f;

    const juce::Colour kPanelBase { 0xff0e1217 };
    const juce::Colour kPanelOutline { 0xff05080b };
    const juce::Colour kWorkAreaBase { 0xff181c21 };
    const juce::Colour kWellShadow { 0x66000000 };
    const juce::Colour kChartWellBase { 0xff05080a };
    const juce::Colour kWellBorder { 0xff1a2228 };
} // namespace

// Worked case, 900 by 420 and collapsed. innerWidth = 900-140-26 = 734, and chartHeight = 420-155
// = 265, capped at 196. The control well is then 420-(196+18)-36 = 170 high at y 232. Expanded,
// the chart keeps 265, so the well is 101 high at y 301.
LanePanel::Geometry LanePanel::geometry (int width, int height, bool expanded) noexcept
{
    Geometry g;
    g.innerWidth = juce::jmax (0, juce::jmax (0, width - kTitleStripWidth) - kInnerRightMargin);
    g.chartHeight = juce::jmax (0, height - kChartHeightReserve);

    // Only a collapsed lane caps the chart height. An expanded lane gives the chart all the height
    // beyond the reserve.
    if (! expanded)
        g.chartHeight = juce::jmin (g.chartHeight, kCollapsedChartLimit);

    g.chartWell = { kWellX, kWellY, g.innerWidth, g.chartHeight };

    const auto wellHeight = juce::jmax (0, height - (g.chartHeight + kWellY) - kControlWellGap);

    // A control well of 24 pixels or less stays empty. paint then draws no control well, and the
    // editor's layout sees the empty rectangle.
    if (wellHeight > kMinControlWellHeight)
        g.controlWell = { kWellX, g.chartHeight + kControlWellGap, g.innerWidth, wellHeight };

    return g;
}

LanePanel::LanePanel (juce::String initialTitle, int initialRole)
    : title (std::move (initialTitle)), accentRole (initialRole)
{
}

LanePanel::~LanePanel() = default;

void LanePanel::setTitle (const juce::String& newTitle)
{
    if (newTitle == title)
        return;

    title = newTitle;
    repaint();
}

void LanePanel::setAccentRole (int newRole)
{
    if (newRole == accentRole)
        return;

    accentRole = newRole;
    repaint();
}

void LanePanel::setExpanded (bool shouldBeExpanded)
{
    if (shouldBeExpanded == expanded)
        return;

    expanded = shouldBeExpanded;
    repaint();
}

float LanePanel::titleFontHeight (const juce::String& text)
{
    auto height = kMaxTitleHeight;

    // The width is rounded up before the comparison, so a title a fraction of a pixel too wide
    // still steps down. The loop runs at most ten times, from 28 to 18. A title that still does
    // not fit at 18 is drawn at 18 and ends in an ellipsis.
    while (height > kMinTitleHeight
           && std::ceil (style::makeFont (height, style::FontStyle::bold).getStringWidthFloat (text)) > static_cast<float> (kTitleBoxWidth))
        height -= 1.0f;

    return height;
}

void LanePanel::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto lane = geometry (getWidth(), getHeight(), expanded);
    const auto accent = style::accentColour (static_cast<style::AccentColorRole> (accentRole));
    const auto chart = lane.chartWell.toFloat();
    const auto stripWidth = static_cast<float> (kTitleStripWidth);

    // The layers go back to front: the panel face and its outline, then the work area face from
    // the strip's right edge. This leaves the title strip in the panel base colour.
    style::paintPanelFace (g, { 0.0f, 0.0f, w, h }, kPanelBase, 6.0f);
    g.setColour (kPanelOutline);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 6.0f, 1.0f);
    style::paintPanelFace (g, { stripWidth, 0.0f, juce::jmax (0.0f, w - stripWidth), h }, kWorkAreaBase, 5.0f);

    // The shadow is the chart well shifted down one pixel and drawn before the well face, so only
    // its lower edge shows.
    g.setColour (kWellShadow);
    g.fillRoundedRectangle (chart.translated (0.0f, 1.0f), 3.0f);
    style::paintControlFace (g, chart, kChartWellBase, 3.0f);
    g.setColour (kWellBorder);
    // The border is inset by half a pixel so the one-pixel stroke lands on whole pixels. jmax
    // keeps a zero-height chart, as from a very short lane, from giving negative sizes.
    g.drawRoundedRectangle (chart.getX() + 0.5f, chart.getY() + 0.5f, juce::jmax (0.0f, chart.getWidth() - 1.0f),
                            juce::jmax (0.0f, chart.getHeight() - 1.0f), 3.0f, 1.0f);
    style::paintOutlineRing (g, chart, accent, 3.0f, 0.08f);

    // The control well is drawn only when geometry produced one.
    if (! lane.controlWell.isEmpty())
    {
        const auto well = lane.controlWell.toFloat();
        g.setColour (juce::Colours::black.withAlpha (0.1f));
        g.fillRoundedRectangle (well, 3.0f);
        g.setColour (kWellBorder.withAlpha (0.45f));
        g.drawRoundedRectangle (well.getX() + 0.5f, well.getY() + 0.5f, juce::jmax (0.0f, well.getWidth() - 1.0f),
                                juce::jmax (0.0f, well.getHeight() - 1.0f), 3.0f, 1.0f);
    }

    g.setColour (style::paletteTokens().mutedText);
    g.setFont (style::makeFont (12.0f));
    // The label and title use fixed design-pixel positions in the title strip, whatever geometry
    // returns.
    g.drawText ("LANE", 24, 22, kTitleBoxWidth, 14, juce::Justification::topLeft, true);

    g.setColour (accent);
    g.setFont (style::makeFont (titleFontHeight (title), style::FontStyle::bold));
    g.drawText (title, 24, 38, kTitleBoxWidth, 32, juce::Justification::topLeft, true);
}
} // namespace pellingworth::quorvelle
