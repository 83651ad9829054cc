/*
 * A full-host transparent layer that subclasses fill with a list box. The mouse handlers keep
 * hoveredRow from the subclass's rowAt and repaint only on change, with -1 meaning no row. Plain
 * Escape hands off to closeList. showOver reparents the layer and sizes it to the host. paintFrame
 * and placeBox are static helpers the subclasses use to draw and position their box.
 */
#include "ui/controls/DropDownPopup.h"

#include "ui/controls/ControlGeometry.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::controls
{

DropDownPopup::DropDownPopup()
{
    setWantsKeyboardFocus (true);
    // Clicks on the layer and its children land here, so a click anywhere over the host reaches
    // the list.
    setInterceptsMouseClicks (true, true);
    // The preset browser shares the host and is always on top; an open list must still cover it.
    setAlwaysOnTop (true);
}

DropDownPopup::~DropDownPopup() = default;

void DropDownPopup::mouseMove (const juce::MouseEvent& event)
{
    const int row = rowAt (event.getPosition());
    if (row == hoveredRow)
        return;
    hoveredRow = row;
    repaint();
}

void DropDownPopup::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow == -1)
        return;
    hoveredRow = -1;
    repaint();
}

bool DropDownPopup::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Only a plain Escape is taken; with Shift, Ctrl or Alt held, or for any other key, false lets
    // other listeners have it.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;
    closeList(); // deletes this popup
    // Nothing after closeList touches a member.
    return true;
}

void DropDownPopup::showOver (juce::Component& host)
{
    // Leaves a popup that is already on this host in place and takes one off any other parent.
    if (auto* parent = getParentComponent(); parent != nullptr && parent != &host)
        parent->removeChildComponent (this);
    host.addAndMakeVisible (this);
    // Covering the whole host is what lets a click outside the box still reach the layer.
    setBounds (host.getLocalBounds());
    toFront (false);
    if (isShowing() || isOnDesktop())
        grabKeyboardFocus();
}

void DropDownPopup::paintFrame (juce::Graphics& g, juce::Rectangle<int> box, const Frame& frame)
{
    const auto f = hairlineFrame (box);
    g.setColour (frame.shadow);
    // The shadow is drawn first, shifted down by shadowDrop, so the background covers all of it
    // but a strip below.
    g.fillRoundedRectangle (f.translated (0.0f, frame.shadowDrop), frame.radius);
    g.setColour (frame.background);
    g.fillRoundedRectangle (f, frame.radius);
    g.setColour (frame.border);
    g.drawRoundedRectangle (f, frame.radius, style::strokeTokens().hairline);
}

juce::Rectangle<int> DropDownPopup::placeBox (juce::Rectangle<int> area, juce::Rectangle<int> anchor, int width, int height,
                                              int margin, int gap, bool above)
{
    // The box's right edge meets the anchor's right edge, but x never goes left of the margin:
    // anchor right 300 and width 120 give x 180.
    int x = std::max (anchor.getRight() - width, area.getX() + margin);
    const int leftOfRightMargin = area.getRight() - margin - width;
    // The box moves left off the right margin only if it still clears the left margin: with an
    // area of 0 to 400, margin 8, anchor right 420 and width 120, x goes from 300 to 272; a box
    // too wide for both margins keeps the left one.
    if (leftOfRightMargin < x && leftOfRightMargin >= area.getX() + margin)
        x = leftOfRightMargin;

    int y = above ? anchor.getY() - gap - height : anchor.getBottom() + gap;
    y = std::max (y, area.getY() + margin);
    const int aboveBottomMargin = area.getBottom() - margin - height;
    // The same rule holds vertically: a box crossing the bottom margin rises, unless that would
    // break the top margin.
    if (aboveBottomMargin < y && aboveBottomMargin >= area.getY() + margin)
        y = aboveBottomMargin;

    return { x, y, width, height };
}

} // namespace pellingworth::ui_pro::controls
