/*
 * Shows one or two lane rows, each with a caption, a power button and a state label in that lane's
 * colour, beside a darker content area for other components. The lane mode decides how many rows
 * there are: linked mode gives row 0 the whole panel and hides row 1, while left/right and
 * mid/side split the height in two and label the rows. setLaneMode updates captions, layout and
 * painting together, and getRowContentBounds tells an owner where the painted content area of a
 * row lies.
 */
#include "ui/controls/LaneStackPanel.h"

#include "ui/controls/GainSection.h"
#include "ui/style/Painters.h"

#include <algorithm>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr int kRowGap = 8;
constexpr int kContentLeft = 140;
constexpr int kContentRightMargin = 8;
constexpr int kContentInsetY = 8;
constexpr int kCaptionX = 30;
constexpr int kCaptionY = 18;
constexpr int kCaptionWidth = 104;
constexpr int kCaptionHeight = 30;
constexpr int kPowerX = 32;
constexpr int kPowerGap = 10;
constexpr int kPowerSize = 26;
constexpr int kStateGap = 4;
constexpr int kStateDrop = 2;
constexpr int kStateWidth = 72;
constexpr int kStateHeight = 22;
constexpr float kCaptionFontHeight = 17.6f;
constexpr float kStateFontHeight = 11.0f;
constexpr juce::uint32 kRowFaceArgb = 0xff0e1217;
constexpr juce::uint32 kRowOutlineArgb = 0xff05080b;
constexpr juce::uint32 kContentFaceArgb = 0xff181c21;
constexpr float kRowRadius = 6.0f;
constexpr float kContentRadius = 5.0f;
} // namespace

LaneStackPanel::LaneStackPanel (juce::Colour colourA, juce::Colour colourB)
    : laneColours { colourA, colourB },
      powerButtons { PowerButton (colourA), PowerButton (colourB) }
{
    for (size_t lane = 0; lane < 2; ++lane)
    {
        setUpPanelLabel (captionLabels[lane], laneCaptionText (laneMode, static_cast<int> (lane)), kCaptionFontHeight, laneColours[lane],
                         juce::Justification::centredLeft);
        setUpPanelLabel (stateLabels[lane], "ENABLED", kStateFontHeight, laneColours[lane], juce::Justification::centredLeft);
        addAndMakeVisible (powerButtons[lane]);
        addAndMakeVisible (captionLabels[lane]);
        addAndMakeVisible (stateLabels[lane]);
    }
    // Running resized here makes the second row's visibility match the starting mode before any
    // bounds are set.
    resized();
}

LaneStackPanel::~LaneStackPanel() = default;

juce::String LaneStackPanel::laneCaptionText (int mode, int row)
{
    if (row < 0 || row > 1)
        return {};
    switch (mode)
    {
        // Linked mode has no second row, so row 1's caption is empty.
        case kModeLinked: return row == 0 ? "STEREO" : "";
        case kModeLeftRight: return row == 0 ? "LEFT" : "RIGHT";
        case kModeMidSide: return row == 0 ? "MID" : "SIDE";
        default: return {};
    }
}

// Any lane other than 1 maps to 0, so the accessors below never index past the two arrays; an
// unknown lane reads lane 0.
size_t LaneStackPanel::laneIndex (int lane) { return lane == 1 ? 1 : 0; }

void LaneStackPanel::setLaneMode (int mode)
{
    if (mode == laneMode)
        return;
    laneMode = mode;
    for (int row = 0; row < 2; ++row)
        captionLabels[laneIndex (row)].setText (laneCaptionText (mode, row), juce::dontSendNotification);
    // Both are needed: the row split changes the layout, and the painted faces depend on the mode.
    resized();
    repaint();
}

void LaneStackPanel::setLaneColour (int lane, juce::Colour colour)
{
    // Only lanes 0 and 1 are accepted, and an unchanged colour returns early; the button and both
    // labels take the new colour.
    if ((lane != 0 && lane != 1) || laneColours[laneIndex (lane)] == colour)
        return;
    const auto i = laneIndex (lane);
    laneColours[i] = colour;
    powerButtons[i].setAccentColour (colour);
    captionLabels[i].setColour (juce::Label::textColourId, colour);
    stateLabels[i].setColour (juce::Label::textColourId, colour);
    repaint();
}

juce::Colour LaneStackPanel::getLaneColour (int lane) const { return laneColours[laneIndex (lane)]; }
PowerButton& LaneStackPanel::getPowerButton (int lane) { return powerButtons[laneIndex (lane)]; }
juce::Label& LaneStackPanel::getCaptionLabel (int lane) { return captionLabels[laneIndex (lane)]; }
juce::Label& LaneStackPanel::getStateLabel (int lane) { return stateLabels[laneIndex (lane)]; }

// Row 0 is always visible; row 1 only outside linked mode.
bool LaneStackPanel::isRowVisible (int row) const { return row == 0 || (row == 1 && laneMode != kModeLinked); }

juce::Rectangle<int> LaneStackPanel::getRowBounds (int row) const
{
    const auto b = getLocalBounds();
    if (laneMode == kModeLinked)
        return row == 0 ? b : juce::Rectangle<int>();
    // Two rows share the height minus the gap, with an odd pixel going to row 1: 101 high gives
    // row 0 a height of 46 and row 1 a height of 47 starting at y 54.
    const int first = std::max (0, (b.getHeight() - kRowGap) / 2);
    if (row == 0)
        return b.withHeight (first);
    if (row == 1)
        return { b.getX(), b.getY() + first + kRowGap, b.getWidth(), std::max (0, b.getHeight() - first - kRowGap) };
    return {};
}

juce::Rectangle<int> LaneStackPanel::getRowContentBounds (int row) const
{
    const auto r = getRowBounds (row);
    if (r.isEmpty())
        return {};
    // Content begins 140 pixels in, leaving the caption and power column on the left; width and
    // height clamp at 0.
    return { r.getX() + kContentLeft, r.getY() + kContentInsetY, std::max (0, r.getWidth() - kContentLeft - kContentRightMargin),
             std::max (0, r.getHeight() - 2 * kContentInsetY) };
}

void LaneStackPanel::layoutRow (int row)
{
    const auto r = getRowBounds (row);
    if (r.isEmpty())
        return;
    const auto i = laneIndex (row);
    captionLabels[i].setBounds (r.getX() + kCaptionX, r.getY() + kCaptionY, kCaptionWidth, kCaptionHeight);
    // The power button sits under the caption, and the state label to its right, 2 pixels lower so
    // it lines up with the button.
    powerButtons[i].setBounds (r.getX() + kPowerX, captionLabels[i].getBottom() + kPowerGap, kPowerSize, kPowerSize);
    stateLabels[i].setBounds (powerButtons[i].getRight() + kStateGap, powerButtons[i].getY() + kStateDrop, kStateWidth, kStateHeight);
}

void LaneStackPanel::resized()
{
    layoutRow (0);
    layoutRow (1);
    // In linked mode row 1's controls are hidden, not removed, so switching back shows them again
    // with fresh bounds.
    const bool secondRow = isRowVisible (1);
    captionLabels[1].setVisible (secondRow);
    stateLabels[1].setVisible (secondRow);
    powerButtons[1].setVisible (secondRow);
}

void LaneStackPanel::paintRow (juce::Graphics& g, int row) const
{
    const auto r = getRowBounds (row).toFloat();
    style::paintPanelFace (g, r, juce::Colour (kRowFaceArgb), kRowRadius);
    g.setColour (juce::Colour (kRowOutlineArgb));
    // A half-pixel inset keeps the 1-pixel outline on whole pixels.
    g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, std::max (0.0f, r.getWidth() - 1.0f), std::max (0.0f, r.getHeight() - 1.0f),
                            kRowRadius, 1.0f);
    const auto content = getRowContentBounds (row);
    if (! content.isEmpty())
        style::paintPanelFace (g, content.toFloat(), juce::Colour (kContentFaceArgb), kContentRadius);
}

void LaneStackPanel::paint (juce::Graphics& g)
{
    paintRow (g, 0);
    // Row 1 is painted only outside linked mode, matching its hidden controls.
    if (laneMode != kModeLinked)
        paintRow (g, 1);
}

} // namespace pellingworth::ui_pro::controls
