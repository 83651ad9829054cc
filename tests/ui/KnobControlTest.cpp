/*
 * Exercises KnobControl through synthetic mouse events and direct setter calls, checking the
 * callbacks a gesture fires, value clamping and step snapping, percentage text, layout rectangles
 * and rendered pixels. Each test builds a fresh knob. GestureLog hooks the knob's drag, change and
 * reset callbacks and joins what they report into one string, so a whole gesture is compared in a
 * single expectation. The down, drag, up and doubleClick helpers always act at x 40 and pass the
 * press position as the second point, so a drag's distance is measured from where the mouse went
 * down, not from the previous drag event.
 */
#include "UiTestKit.h"

#include "ui/controls/KnobControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using pellingworth::ui_pro::controls::KnobControl;
using namespace quorvelle_ui_test;

namespace
{

// Records callbacks in firing order. Change entries carry the value to four decimals, so 0.5 logs
// as "change 0.5000". The lambdas capture this, so the log has to outlive every gesture sent to
// the knob.
struct GestureLog
{
    explicit GestureLog (KnobControl& knob, bool withReset)
    {
        knob.onDragStart = [this] { events.add ("start"); };
        knob.onValueChange = [this] (float v) { events.add ("change " + juce::String (v, 4)); };
        knob.onDragEnd = [this] { events.add ("end"); };
        // The reset handler is only installed on request, because whether onResetToDefault is set
        // decides how a double click behaves, as the cases below show.
        if (withReset)
            knob.onResetToDefault = [this] { events.add ("reset"); };
    }

    juce::String text() const { return events.joinIntoString (", "); }

    juce::StringArray events;
};

// Each helper builds its event through mouseAt with the current point first and the press point
// second. down and doubleClick use the same y for both, and doubleClick passes 2 as the click
// count.
void down (KnobControl& knob, float y) { knob.mouseDown (mouseAt (knob, { 40.0f, y }, { 40.0f, y })); }
void drag (KnobControl& knob, float fromY, float toY) { knob.mouseDrag (mouseAt (knob, { 40.0f, toY }, { 40.0f, fromY })); }
void up (KnobControl& knob, float fromY, float toY) { knob.mouseUp (mouseAt (knob, { 40.0f, toY }, { 40.0f, fromY })); }
void doubleClick (KnobControl& knob, float y) { knob.mouseDoubleClick (mouseAt (knob, { 40.0f, y }, { 40.0f, y }, 2)); }

TEST (KnobControl, GestureLog)
{
    struct Case
    {
        const char* name;
        bool withReset;
        bool enabled;
        std::function<void (KnobControl&)> gesture;
        const char* expected;
        float finalValue;
    };
    // The drags imply 140 pixels per full range. From 0.25, moving from y 80 to 45 is 35 pixels
    // up, adding 35/140 = 0.25 to give 0.5, and moving to y 10 is 70 pixels, giving 0.75. Dragging
    // 40 pixels down from 0.25 gives about -0.036, which clamps to 0, and later drags that stay
    // below 0 log nothing more. A 14 pixel drag adds 0.1, hence 0.35.
    const Case cases[] {
        { "drag 70 up sweeps half the range", false, true,
          [] (auto& k) { down (k, 80); drag (k, 80, 45); drag (k, 80, 10); up (k, 80, 10); },
          "start, change 0.5000, change 0.7500, end", 0.75f },
        { "drag past the bottom stops at 0 and stops firing", false, true,
          [] (auto& k) { down (k, 10); drag (k, 10, 50); drag (k, 10, 70); drag (k, 10, 90); up (k, 10, 90); },
          "start, change 0.0000, end", 0.0f },
        { "drag back to the start value fires nothing", false, true,
          [] (auto& k) { down (k, 50); drag (k, 50, 50); up (k, 50, 50); },
          "start, end", 0.25f },
        { "double click with a reset handler ends the drag then resets", true, true,
          [] (auto& k) { down (k, 50); doubleClick (k, 50); up (k, 50, 50); },
          "start, end, reset", 0.25f },
        { "double click when idle resets without an end", true, true,
          [] (auto& k) { doubleClick (k, 50); },
          "reset", 0.25f },
        { "double click without a reset handler neither ends nor calls", false, true,
          [] (auto& k) { down (k, 50); doubleClick (k, 50); drag (k, 50, 36); up (k, 50, 36); },
          "start, change 0.3500, end", 0.35f },
        { "disabled knob ignores the whole gesture", true, false,
          [] (auto& k) { down (k, 80); drag (k, 80, 10); up (k, 80, 10); doubleClick (k, 10); },
          "", 0.25f },
        { "disabling mid-drag freezes the value but still ends the drag", true, true,
          [] (auto& k) { down (k, 80); drag (k, 80, 66); k.setEnabled (false); drag (k, 80, 10); doubleClick (k, 10); up (k, 80, 10); },
          "start, change 0.3500, end", 0.35f },
        { "endDrag ends once", false, true,
          [] (auto& k) { down (k, 80); k.endDrag(); k.endDrag(); up (k, 80, 80); },
          "start, end", 0.25f },
    };

    // Every case starts from 0.25 on a new knob, so a final value of 0.25 means the gesture left
    // the value untouched. Every case must also leave the knob out of its dragging state.
    for (const auto& c : cases)
    {
        KnobControl knob;
        knob.setValue (0.25f);
        knob.setEnabled (c.enabled);
        GestureLog log (knob, c.withReset);
        c.gesture (knob);
        EXPECT_EQ (log.text(), juce::String (c.expected)) << c.name;
        EXPECT_FLOAT_EQ (knob.getValue(), c.finalValue) << c.name;
        EXPECT_FALSE (knob.isDragging()) << c.name;
    }
}

TEST (KnobControl, SteppedDragSnapsButSetValueDoesNot)
{
    KnobControl knob;
    knob.setStepCount (3);
    // setValue keeps 0.33 even though it lies between the three steps 0, 0.5 and 1.
    knob.setValue (0.33f);
    EXPECT_FLOAT_EQ (knob.getValue(), 0.33f);

    GestureLog log (knob, false);
    down (knob, 50);
    drag (knob, 50, 49); // 0.337 snaps to 0.5
    // Ten pixels up from the press gives about 0.40, which still snaps to 0.5, so no second change
    // is logged.
    drag (knob, 50, 40);
    up (knob, 50, 40);
    EXPECT_EQ (log.text(), "start, change 0.5000, end");
    EXPECT_FLOAT_EQ (knob.getValue(), 0.5f);
}

TEST (KnobControl, ClampAndSnapTable)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float input;
        int steps;
        bool notify;
        float expected;
    };
    // setValue only clamps: NaN and both infinities become 0, and values outside 0..1 go to the
    // nearer end. setValueAndNotify also snaps to the step grid. With 3 steps, 0.33 goes to 0.5,
    // 0.24 to 0, and 0.25, halfway between, to 0.5. With 5 steps the grid is in quarters, so 0.74
    // goes to 0.75. A step count of 1 leaves 0.6 unsnapped.
    const Case cases[] {
        { std::nanf (""), 0, false, 0.0f }, { inf, 0, false, 0.0f }, { -inf, 0, false, 0.0f }, { 1.7f, 0, false, 1.0f },
        { -0.2f, 0, false, 0.0f },          { 0.33f, 3, false, 0.33f }, { 0.33f, 3, true, 0.5f }, { 0.24f, 3, true, 0.0f },
        { 0.25f, 3, true, 0.5f },           { 0.74f, 5, true, 0.75f }, { 0.6f, 1, true, 0.6f }, { std::nanf (""), 3, true, 0.0f },
    };
    for (const auto& c : cases)
    {
        KnobControl knob;
        knob.setStepCount (c.steps);
        // Each case starts from 0.9, so an expected 0 or 1 can't come from the starting value.
        knob.setValue (0.9f);
        if (c.notify)
            knob.setValueAndNotify (c.input);
        else
            knob.setValue (c.input);
        EXPECT_FLOAT_EQ (knob.getValue(), c.expected) << c.input << " steps " << c.steps << (c.notify ? " notify" : "");
    }
}

TEST (KnobControl, NotifyingSetterReportsOnlyChanges)
{
    KnobControl knob;
    int calls = 0;
    knob.onValueChange = [&calls] (float) { ++calls; };
    // setValueAndNotify returns whether the stored value changed and fires onValueChange only
    // then. This first call returns false, so a new knob already holds 0.5.
    EXPECT_FALSE (knob.setValueAndNotify (0.5f));
    EXPECT_TRUE (knob.setValueAndNotify (0.7f));
    EXPECT_EQ (calls, 1);

    knob.setValue (0.6f);
    knob.setStepCount (2); // snaps 0.6 to 1 silently
    EXPECT_FLOAT_EQ (knob.getValue(), 1.0f);
    EXPECT_EQ (calls, 1);

    // requestReset reports whether an onResetToDefault handler is there to take the request. An
    // empty handler is enough.
    EXPECT_FALSE (knob.requestReset());
    knob.onResetToDefault = [] {};
    EXPECT_TRUE (knob.requestReset());
}

TEST (KnobControl, ValueTextRounding)
{
    // The text is the value as a whole percentage. Halfway cases go to the even neighbour, so 12.5
    // shows 12%, 37.5 shows 38% and 62.5 shows 62%.
    const std::pair<float, const char*> cases[] { { 0.5f, "50%" },  { 0.125f, "12%" }, { 0.375f, "38%" },
                                                  { 0.625f, "62%" }, { 0.0f, "0%" },    { 1.0f, "100%" } };
    KnobControl knob;
    for (const auto& [value, text] : cases)
    {
        knob.setValue (value);
        EXPECT_EQ (knob.getValueText(), juce::String (text)) << value;
    }
    // A custom text replaces the percentage until cleared. After that the text follows the current
    // value again, here 1.0 left by the last case.
    knob.setValueText ("-6.0 dB");
    EXPECT_EQ (knob.getValueText(), "-6.0 dB");
    knob.clearValueText();
    EXPECT_EQ (knob.getValueText(), "100%");
}

TEST (KnobControl, LayoutTable)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        const char* name;
        int width, height, mode;
        bool label, value;
        int knobSize;
        R labelBounds, knobBounds, valueBounds;
    };
    // In stacked mode 1 the rows are a 16 pixel label, a 5 pixel gap, the knob, a 1 pixel gap and
    // an 18 pixel value, inset 2 pixels at the sides and centred vertically. The stack is
    // 16+5+54+1+18 = 94 high, which leaves 1 pixel above it in 96, so the label sits at y 1 and
    // the 54 pixel knob at x (86-54)/2 = 16. With a knob size of 40 the stack is 80 high and
    // starts at y 8.
    const Case cases[] {
        { "default stacked", 86, 96, 1, true, true, 0, R (2, 1, 82, 16), R (16, 22, 54, 54), R (2, 77, 82, 18) },
        { "stacked, texts hidden", 86, 96, 1, false, false, 0, R(), R (16, 21, 54, 54), R() },
        { "stacked, knob size 40", 86, 96, 1, true, true, 40, R (2, 8, 82, 16), R (23, 29, 40, 40), R (2, 70, 82, 18) },
        { "stacked, too short", 86, 20, 1, true, true, 0, R (2, 0, 82, 16), R (42, 21, 1, 1), R (2, 23, 82, 18) },
        { "row", 200, 60, 0, true, true, 0, R (2, 0, 196, 16), R (59, 21, 39, 39), R (156, 21, 42, 39) },
        { "row ignores knob size", 200, 60, 7, true, true, 20, R (2, 0, 196, 16), R (59, 21, 39, 39), R (156, 21, 42, 39) },
        { "row, value only", 120, 60, 0, false, true, 0, R(), R (11, 3, 54, 54), R (76, 0, 42, 60) },
        { "3 pixels wide", 3, 96, 1, true, true, 0, R(), R(), R() },
    };
    // In row mode the label spans the top and the knob fills the 39 pixels below it, with the
    // value to its right. Mode 7 with a knob size of 20 gives the same rectangles as mode 0. At 20
    // pixels high the knob shrinks to 1 by 1, and at 3 pixels wide every rectangle is empty.
    for (const auto& c : cases)
    {
        KnobControl knob;
        knob.setBounds (0, 0, c.width, c.height);
        knob.setLayoutMode (c.mode);
        knob.setLabelVisible (c.label);
        knob.setValueVisible (c.value);
        knob.setKnobSize (c.knobSize);
        EXPECT_EQ (knob.getLabelBounds(), c.labelBounds) << c.name;
        EXPECT_EQ (knob.getKnobBounds(), c.knobBounds) << c.name;
        EXPECT_EQ (knob.getValueBounds(), c.valueBounds) << c.name;
    }

    // setLabelGap rejects a negative gap and keeps the default 5. clearLabelHeight drops the
    // override of 10 and returns to the default 16.
    KnobControl overridden;
    overridden.setLabelHeight (10);
    overridden.setLabelGap (-1); // ignored
    EXPECT_EQ (overridden.getLabelHeight(), 10);
    EXPECT_EQ (overridden.getLabelGap(), 5);
    overridden.clearLabelHeight();
    EXPECT_EQ (overridden.getLabelHeight(), 16);
    EXPECT_EQ (KnobControl::getDefaultBounds(), R (0, 0, 86, 96));
}

// Counts a pixel as accent by channel ranges: red above 200, green between 90 and 160, blue below
// 90.
bool isAccent (juce::Colour c)
{
    return c.getRed() > 200 && c.getGreen() > 90 && c.getGreen() < 160 && c.getBlue() < 90;
}

// Rendered pixels show how value maps to angle. At 0.5 the pointer is at twelve and at 5/6 it is
// at three, so a third of the range turns it 90 degrees clockwise and the full range spans 270
// degrees.
TEST (KnobControl, DialAngleRunsClockwiseFromTwelve)
{
    KnobControl knob;
    knob.setLabelVisible (false);
    knob.setValueVisible (false);
    // Dial (16, 21, 54, 54): centre (43, 48); the pointer spans 9.6..18 pixels from it.
    const juce::Point<int> twelve (42, 34), three (57, 47);

    // (42, 34) lies 14 pixels above the centre and (57, 47) lies 14 pixels to its right, both
    // inside the pointer's span.
    knob.setValue (0.5f);
    auto image = renderComponent (knob);
    EXPECT_TRUE (isAccent (image.getPixelAt (twelve.x, twelve.y)));
    EXPECT_FALSE (isAccent (image.getPixelAt (three.x, three.y)));

    knob.setValue (5.0f / 6.0f);
    image = renderComponent (knob);
    EXPECT_FALSE (isAccent (image.getPixelAt (twelve.x, twelve.y)));
    EXPECT_TRUE (isAccent (image.getPixelAt (three.x, three.y)));

    // The value arc runs through 9 o'clock for any value past a third, never through 3 o'clock below two thirds.
    knob.setValue (0.5f);
    image = renderComponent (knob);
    // Scans the centre's row 48 between two x values and reports whether any pixel there is
    // accent.
    const auto accentInRow = [&image] (int fromX, int toX)
    {
        for (int x = fromX; x <= toX; ++x)
            if (isAccent (image.getPixelAt (x, 48)))
                return true;
        return false;
    };
    // x 17 to 22 lies 21 to 26 pixels left of the centre, and x 64 to 69 the same distance to the
    // right. Both lie beyond the pointer's 18 pixel reach, so only the arc can colour them.
    EXPECT_TRUE (accentInRow (17, 22));
    EXPECT_FALSE (accentInRow (64, 69));
}

// Saves renders for inspection and checks that the accent colour appears only while enabled. The
// absence check is given a wider margin, 30, than the presence check, 10.
TEST (KnobControl, RendersEnabledAndDisabled)
{
    KnobControl knob;
    knob.setLabel ("BRIGHTNESS");
    knob.setValue (0.62f);
    const auto enabled = renderComponent (knob, 2.0f);
    saveRender ("knob", enabled);

    knob.setEnabled (false);
    const auto disabled = renderComponent (knob, 2.0f);
    saveRender ("knob-disabled", disabled);
    EXPECT_FALSE (containsColour (disabled, juce::Colour (0xfff67f2d), 30));
    EXPECT_TRUE (containsColour (enabled, juce::Colour (0xfff67f2d), 10));

    KnobControl row;
    row.setBounds (0, 0, 180, 60);
    row.setLayoutMode (0);
    row.setLabel ("DRIFT");
    row.setAccentRole (6);
    row.setValue (0.3f);
    saveRender ("knob-row", renderComponent (row, 2.0f));

    // A knob 3 pixels wide has empty layout rectangles, as in the layout table, so it must draw
    // nothing and every pixel stays fully transparent.
    KnobControl tiny;
    tiny.setBounds (0, 0, 3, 96);
    const auto empty = renderComponent (tiny);
    for (int y = 0; y < empty.getHeight(); ++y)
        for (int x = 0; x < empty.getWidth(); ++x)
            ASSERT_EQ (empty.getPixelAt (x, y).getAlpha(), 0);
}

} // namespace
