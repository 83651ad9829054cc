/*
 * Implements the rotary knob: a value 0..1 changed by vertical mouse drags and reported through
 * callbacks, plus the geometry and painting of caption, dial and value text. Changes from outside
 * go through setValue, which neither snaps nor calls back; changes from a drag go through
 * setValueAndNotify, which snaps to the step grid and calls onValueChange. A drag is bracketed by
 * onDragStart and onDragEnd, and endDrag is the one place that closes it, so mouse-up, reset,
 * destruction and endDragsWithin all end the gesture the same way. The layout is recomputed from
 * the current bounds on every paint and every bounds query.
 */
#include "ui/controls/KnobControl.h"

#include "ui/controls/ControlValues.h"
#include "ui/style/Painters.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::ui_pro::controls
{
namespace
{
// Angles run clockwise from 12 o'clock (juce::Path::addCentredArc): the track starts at 7:30 and sweeps 270 degrees.
constexpr float kArcStartRadians = 3.926991f;
constexpr float kArcSweepRadians = 4.7123895f;
// The end is start plus sweep (3.926991 + 4.7123895), the 4:30 position.
constexpr float kArcEndRadians = 8.63938f;

// In row layout the value text column is at most this wide, and narrower when the content is
// narrower.
constexpr int kRowValueColumnMax = 42;
constexpr float kSecondTrackGap = 2.0f;
constexpr float kValueGlowWideExtra = 4.0f;
constexpr float kValueGlowNarrowExtra = 2.0f;
constexpr float kDisabledAlpha = 0.35f;

const style::KnobTokens& tokens() { return style::knobTokens(); }

juce::Path arc (float cx, float cy, float radius, float from, float to)
{
    juce::Path path;
    // The final true starts a new sub-path, so the arc is not joined to anything before it.
    path.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    return path;
}

juce::PathStrokeType roundStroke (float width)
{
    // Curved joints and rounded ends give every arc round caps.
    return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}
} // namespace

KnobControl::KnobControl()
    : accentRole (style::accentRoleDefault),
      labelFontHeight (tokens().labelFontHeight),
      labelColour (tokens().label),
      valueFontHeight (tokens().valueFontHeight),
      valueColour (tokens().value)
{
    // Starts at the token default size until an owner sets its bounds.
    setSize (tokens().defaultWidth, tokens().defaultHeight);
}

KnobControl::~KnobControl()
{
    // A drag cut short by deletion still ends the gesture it began.
    endDrag();
}

void KnobControl::endDragsWithin (juce::Component& root)
{
    // Depth-first over the whole tree, root first, so knobs nested in sub-panels are reached too.
    if (auto* knob = dynamic_cast<KnobControl*> (&root))
        knob->endDrag();

    for (auto* child : root.getChildren())
        endDragsWithin (*child);
}

float KnobControl::snapToSteps (float v) const
{
    // Fewer than two steps means a continuous value, passed through unchanged.
    if (stepCount < 2)
        return v;
    const int last = stepCount - 1;
    // Rounds to the nearest of stepCount evenly spaced points: with 5 steps, 0.6 × 4 = 2.4 rounds
    // to 2, giving 0.5; the clamp keeps the index in range.
    const int k = std::clamp (static_cast<int> (std::round (static_cast<float> (last) * v)), 0, last);
    return static_cast<float> (k) / static_cast<float> (last);
}

void KnobControl::setValue (float newValue)
{
    const float clamped = finiteClamp (newValue, 0.0f, 1.0f);
    // An unchanged value returns early without a repaint.
    if (sameFloat (clamped, value))
        return;
    value = clamped;
    repaint();
}

bool KnobControl::setValueAndNotify (float newValue)
{
    // Snapping follows the clamp, and the comparison uses the snapped value, so drag movement
    // inside one step reports nothing.
    const float snapped = snapToSteps (finiteClamp (newValue, 0.0f, 1.0f));
    if (sameFloat (snapped, value))
        return false;
    value = snapped;
    // The value is stored before the callback, so getValue inside onValueChange already reads the
    // new value.
    if (onValueChange)
        onValueChange (value);
    repaint();
    return true;
}

void KnobControl::setStepCount (int steps)
{
    if (steps == stepCount)
        return;
    stepCount = steps;
    // The current value is moved onto the new grid through setValue, so onValueChange is not
    // called.
    setValue (snapToSteps (value));
}

void KnobControl::setKnobSize (int size)
{
    if (size == knobSize)
        return;
    knobSize = size;
    repaint();
}

void KnobControl::setLabel (const juce::String& text)
{
    if (text == label)
        return;
    label = text;
    repaint();
}

void KnobControl::setLabelVisible (bool shouldShow)
{
    if (shouldShow == labelVisible)
        return;
    labelVisible = shouldShow;
    repaint();
}

void KnobControl::setValueVisible (bool shouldShow)
{
    if (shouldShow == valueVisible)
        return;
    valueVisible = shouldShow;
    repaint();
}

void KnobControl::setLayoutMode (int mode)
{
    if (mode == layoutMode)
        return;
    layoutMode = mode;
    repaint();
}

void KnobControl::setValueText (const juce::String& text)
{
    // No equality check here: every call repaints.
    customValueText = text;
    repaint();
}

void KnobControl::clearValueText()
{
    if (! customValueText.has_value())
        return;
    customValueText.reset();
    repaint();
}

juce::String KnobControl::getValueText() const
{
    if (customValueText.has_value())
        return *customValueText;
    // Halves round to even, so 0.125 reads 12% and 0.375 reads 38%.
    return juce::String (static_cast<int> (std::nearbyint (value * 100.0f))) + "%";
}

void KnobControl::setAccentRole (int role)
{
    if (role == accentRole)
        return;
    accentRole = role;
    repaint();
}

void KnobControl::setLabelStyle (float height, juce::Colour colour)
{
    // A non-finite or non-positive height is ignored, and the colour is then left unchanged too.
    if (! (std::isfinite (height) && height > 0.0f))
        return;
    labelFontHeight = height;
    labelColour = colour;
    repaint();
}

void KnobControl::setValueStyle (float height, juce::Colour colour)
{
    if (! (std::isfinite (height) && height > 0.0f))
        return;
    valueFontHeight = height;
    valueColour = colour;
    repaint();
}

void KnobControl::setLabelHeight (int height)
{
    // Negative values are ignored; zero is kept as an override.
    if (height < 0)
        return;
    labelHeightOverride = height;
    repaint();
}

void KnobControl::setLabelGap (int gap)
{
    if (gap < 0)
        return;
    labelGapOverride = gap;
    repaint();
}

void KnobControl::setValueGap (int gap)
{
    if (gap < 0)
        return;
    valueGapOverride = gap;
    repaint();
}

void KnobControl::clearLabelHeight()
{
    if (! labelHeightOverride.has_value())
        return;
    labelHeightOverride.reset();
    repaint();
}

void KnobControl::clearLabelGap()
{
    if (! labelGapOverride.has_value())
        return;
    labelGapOverride.reset();
    repaint();
}

void KnobControl::clearValueGap()
{
    if (! valueGapOverride.has_value())
        return;
    valueGapOverride.reset();
    repaint();
}

// Each getter falls back to the token value while no override is set.
int KnobControl::getLabelHeight() const { return labelHeightOverride.value_or (tokens().labelHeight); }
int KnobControl::getLabelGap() const { return labelGapOverride.value_or (tokens().labelGap); }
int KnobControl::getValueGap() const { return valueGapOverride.value_or (tokens().valueGap); }

juce::Rectangle<int> KnobControl::getDefaultBounds()
{
    return { 0, 0, tokens().defaultWidth, tokens().defaultHeight };
}

bool KnobControl::requestReset()
{
    if (! onResetToDefault)
        return false;
    // Ending the drag first makes onDragEnd fire before onResetToDefault, so the gesture is closed
    // before the reset value arrives.
    endDrag();
    onResetToDefault();
    return true;
}

void KnobControl::endDrag()
{
    if (! dragging)
        return;
    // Cleared before the callback, so an endDrag reached again from inside onDragEnd returns at
    // once.
    dragging = false;
    if (onDragEnd)
        onDragEnd();
}

// JUCE 7 delivers mouse events to disabled components, so each handler that could move the value checks first.
void KnobControl::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    // The press position and value are kept so every drag step is measured from the press, not
    // from the previous event.
    dragging = true;
    dragStartY = event.position.y;
    dragStartValue = value;
    if (onDragStart)
        onDragStart();
}

void KnobControl::mouseDrag (const juce::MouseEvent& event)
{
    if (! dragging || ! isEnabled())
        return;
    // Screen Y grows downward, so dragging up gives positive travel, and dragDistanceFullRange
    // pixels cover the whole 0..1 range: with 200, dragging 50 pixels up from 0.5 asks for 0.75.
    const float travel = (dragStartY - event.position.y) / static_cast<float> (tokens().dragDistanceFullRange);
    // Because travel is measured from the press, dragging past an end and back starts changing the
    // value again as soon as the pointer is back within range.
    setValueAndNotify (travel + dragStartValue);
}

void KnobControl::mouseUp (const juce::MouseEvent&)
{
    // Ends even when disabled mid-drag, so every drag start gets its end.
    endDrag();
}

void KnobControl::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;
    requestReset();
}

KnobControl::Layout KnobControl::computeLayout() const
{
    const auto b = getLocalBounds();
    // The horizontal inset is taken from both sides; when no width or height is left, every
    // rectangle is empty.
    const int a = b.getX() + tokens().horizontalInset;
    int f = b.getWidth() - 2 * tokens().horizontalInset;
    int e = b.getHeight();
    if (f <= 0 || e <= 0)
        return {};

    const int labelHeight = getLabelHeight();
    const int labelGap = getLabelGap();
    const int valueGap = getValueGap();
    const int valueHeight = tokens().valueHeight;
    Layout layout;

    if (layoutMode == kLayoutStacked)
    {
        const int labelPart = labelVisible ? labelHeight + labelGap : 0;
        const int valuePart = valueVisible ? valueGap + valueHeight : 0;
        const int room = e - labelPart - valuePart;
        const int preferred = knobSize > 0 ? knobSize : tokens().defaultDialDiameter;
        // The preferred size is limited by the vertical room (at least 1) and the width: 120 high
        // with a 20-pixel label part and a 20-pixel value part leaves room 80, so a preferred 60
        // stays 60.
        int diameter = std::min (preferred, std::min (std::max (room, 1), f));
        if (diameter <= 0)
            diameter = 1;

        // Spare room is split above and below the whole stack: in that example (80 − 60) / 2 = 10
        // pixels above the label.
        const int y = b.getY() + std::max ((room - diameter) / 2, 0);
        const int dialY = y + labelPart;
        if (labelVisible)
            layout.label = { a, y, f, labelHeight };
        layout.knob = { a + (f - diameter) / 2, dialY, diameter, diameter };
        if (valueVisible)
            layout.value = { a, dialY + diameter + valueGap, f, valueHeight };
        return layout;
    }

    int y = b.getY();
    if (labelVisible)
    {
        // Label and gap are each cut to the height still left, so a short component never gets
        // negative sizes.
        const int l1 = std::min (e, labelHeight);
        layout.label = { a, y, f, l1 };
        e -= l1;
        const int g1 = std::min (e, labelGap);
        e -= g1;
        y += l1 + g1;
    }
    if (valueVisible)
    {
        // The value column takes the right end of the width and all remaining height, and its gap
        // is then cut from the dial's width.
        const int column = std::min (kRowValueColumnMax, f);
        f -= column;
        layout.value = { a + f, y, column, e };
        f -= std::min (f, valueGap);
    }
    const int room = std::min (e, f);
    // The dial is at most the default diameter, fitted to the smaller of the remaining width and
    // height, centred there, and never below 1 pixel.
    const int diameter = room <= 0 ? 1 : std::min (tokens().defaultDialDiameter, room);
    layout.knob = { a + (f - diameter) / 2, y + (e - diameter) / 2, diameter, diameter };
    return layout;
}

void KnobControl::paint (juce::Graphics& g)
{
    const auto layout = computeLayout();
    const bool enabled = isEnabled();

    if (labelVisible && ! layout.label.isEmpty())
    {
        g.setFont (style::makeFont (labelFontHeight));
        g.setColour (enabled ? labelColour : tokens().disabled);
        // A caption containing a line break gets two lines, otherwise one.
        g.drawFittedText (label, layout.label, juce::Justification::centred, label.containsChar ('\n') ? 2 : 1);
    }

    paintDial (g, layout.knob);

    if (valueVisible && ! layout.value.isEmpty())
    {
        g.setFont (style::makeFont (valueFontHeight));
        g.setColour (enabled ? valueColour : tokens().disabled);
        // Stacked mode centres the value under the dial; row mode aligns it left in its column
        // beside the dial.
        const auto justification = layoutMode == kLayoutStacked ? juce::Justification::centred : juce::Justification::centredLeft;
        g.drawFittedText (getValueText(), layout.value, justification, 1);
    }
}

void KnobControl::paintDial (juce::Graphics& g, juce::Rectangle<int> dial) const
{
    if (dial.getWidth() <= 0 || dial.getHeight() <= 0)
        return;

    const auto& t = tokens();
    const bool enabled = isEnabled();
    const auto accent = style::accentColour (static_cast<style::AccentColorRole> (accentRole));

    // A one-pixel inset on every side keeps strokes at the edge inside the dial rectangle.
    const float innerH = std::max (static_cast<float> (dial.getHeight()) - 2.0f, 0.0f);
    const float innerW = std::max (static_cast<float> (dial.getWidth()) - 2.0f, 0.0f);
    const float top = static_cast<float> (dial.getY()) + 1.0f;
    const float left = static_cast<float> (dial.getX()) + 1.0f;
    const float cx = left + innerW / 2.0f;
    const float cy = top + innerH / 2.0f;
    const float outerRadius = std::min (innerW, innerH) / 2.0f;
    // Value 0 sits at the start angle and 1 at the end; 0.5 gives 3.927 + 2.356 = 6.283 radians, a
    // full turn, which is 12 o'clock.
    const float angle = value * kArcSweepRadians + kArcStartRadians;

    const auto cap = juce::Rectangle<float> (left, top, innerW, innerH).reduced (t.capInset);
    // u, the cap radius, is the unit for the sheen, rings and pointer below.
    const float u = std::min (cap.getWidth(), cap.getHeight()) / 2.0f;

    if (enabled)
    {
        style::paintKnobCap (g, cap, t.capTop, t.capBottom);
    }
    else
    {
        g.setColour (t.disabledCap);
        g.fillEllipse (cap);
    }

    const juce::Point<float> sheenCentre (cap.getX() + t.sheenCentreX * cap.getWidth(), cap.getY() + t.sheenCentreY * cap.getHeight());
    const auto sheenColour = enabled ? t.capSheen : t.capSheen.withMultipliedAlpha (0.25f);
    // A radial gradient outward from the sheen point; a disabled knob dims it to a quarter of its
    // alpha.
    g.setGradientFill (juce::ColourGradient (sheenColour, sheenCentre, t.sheenEnd,
                                             sheenCentre + juce::Point<float> (t.sheenRadius * u, t.sheenRadius * u), true));
    g.fillEllipse (cap.reduced (0.04f * u));

    const auto shadeColour = enabled ? t.capShade : t.capShade.withMultipliedAlpha (0.55f);
    // A linear shade from 62 percent of the way down the cap to its bottom edge.
    g.setGradientFill (juce::ColourGradient (t.sheenEnd, cx, cap.getY() + 0.62f * cap.getHeight(), shadeColour, cx, cap.getBottom(), false));
    g.fillEllipse (cap.reduced (0.02f * u));

    g.setColour (t.outerRing.withAlpha (enabled ? 0.9f : kDisabledAlpha));
    g.drawEllipse (cap, t.outerRingThickness);
    g.setColour (t.innerRing.withAlpha (enabled ? 1.0f : kDisabledAlpha));
    g.drawEllipse (cap.reduced (0.12f * u), t.innerRingThickness);

    const float halfTrack = t.trackThickness / 2.0f;
    // The smaller of the largest radius that fits inside the dial and the smallest that clears the
    // cap ring: on a large dial the track hugs the cap, on a small one it shrinks to stay inside.
    const float trackRadius = std::min (outerRadius - halfTrack - t.extraTrackOffset - t.trackSpacing,
                                        t.outerRingThickness / 2.0f + u + t.trackSpacing + halfTrack);

    g.setColour (enabled ? t.track : t.track.withAlpha (kDisabledAlpha));
    g.strokePath (arc (cx, cy, trackRadius, kArcStartRadians, kArcEndRadians), roundStroke (t.trackThickness));
    g.setColour (enabled ? t.secondTrack : t.secondTrack.withMultipliedAlpha (kDisabledAlpha));
    // The second track sits 2 pixels outside the first, but never closer than 1 pixel to the dial
    // edge.
    g.strokePath (arc (cx, cy, std::min (trackRadius + kSecondTrackGap, outerRadius - 1.0f), kArcStartRadians, kArcEndRadians),
                  roundStroke (t.secondTrackThickness));

    const auto valueArc = arc (cx, cy, trackRadius, kArcStartRadians, angle);
    // When enabled, the value arc is stroked three times: two wider translucent passes under the
    // final one make the glow.
    if (enabled)
    {
        g.setColour (accent.withAlpha (0.22f));
        g.strokePath (valueArc, roundStroke (t.trackThickness + kValueGlowWideExtra));
        g.setColour (accent.withAlpha (0.4f));
        g.strokePath (valueArc, roundStroke (t.trackThickness + kValueGlowNarrowExtra));
        g.setColour (accent);
    }
    else
    {
        g.setColour (t.disabled);
    }
    g.strokePath (valueArc, roundStroke (t.trackThickness));

    const auto highlightColour = enabled ? t.highlightArc : t.highlightArc.withMultipliedAlpha (0.3f);
    g.setGradientFill (juce::ColourGradient (highlightColour, cx, top, t.highlightArcEnd, cx, top + innerH, false));
    // The highlight follows the value arc at an offset radius, with a vertical gradient across the
    // dial.
    g.strokePath (arc (cx, cy, trackRadius + t.highlightArcRadiusOffset, kArcStartRadians, angle), roundStroke (t.highlightArcThickness));

    const float tip = std::max (u - t.pointerTipInset, 0.0f);
    // The tail stays at least 1 pixel nearer the centre than the tip, and neither falls below the
    // centre.
    const float tail = std::max (tip - std::max (0.52f * u - t.pointerTailOffset, 1.0f), 0.0f);
    const float sinA = std::sin (angle);
    const float cosA = std::cos (angle);
    g.setColour (enabled ? accent : t.disabled);
    // Angles run clockwise from 12 o'clock, so x uses sin and y uses minus cos.
    g.drawLine (cx + tail * sinA, cy - tail * cosA, cx + tip * sinA, cy - tip * cosA, t.pointerThickness);
}

} // namespace pellingworth::ui_pro::controls
