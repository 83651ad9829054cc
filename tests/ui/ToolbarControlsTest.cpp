/*
 * Table-driven tests for three toolbar controls: an A/B slot switch, an undo/redo pair and a
 * copy/paste pair. Each test gives a control a callbacks struct through setCallbacks, clicks or
 * hovers at local x positions, and checks which owner callbacks ran, what enabled state the
 * control reports, and what it paints. Callback runs are logged as names and compared as one
 * comma-joined string. Paint checks render the control and look for palette colours within a
 * per-channel tolerance, saving enlarged renders for a person to inspect.
 */
#include "ControlsTestKit.h"

#include "ui/controls/ABControl.h"
#include "ui/controls/CopyPasteControl.h"
#include "ui/controls/UndoRedoControl.h"

#include <gtest/gtest.h>

namespace controls = pellingworth::ui_pro::controls;
using namespace quorvelle_ui_test;

namespace
{

// Button sets passed to clickAt; the tables use them to show which controls answer to any button
// and which answer only to the left one.
const juce::ModifierKeys kLeft (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys kRight (juce::ModifierKeys::rightButtonModifier);
// Palette colours the render checks look for: the accent marks an active or hot element, and the
// two icon colours are the normal and the greyed icon.
const juce::Colour kAccent (0xfff67f2d);
const juce::Colour kDisabledIcon (0xff4a535b);
const juce::Colour kIcon (0xffaab2ba);

// Records the order in which callbacks run, so a table can state its expectation as a string such
// as "undo" or "".
struct ButtonLog
{
    juce::StringArray calls;

    // The returned closure holds this log's address, so the log must outlive every control that
    // keeps the closure.
    std::function<void()> note (const char* name)
    {
        return [this, name] { calls.add (name); };
    }
    juce::String text() const { return calls.joinIntoString (","); }
};

TEST (ABControl, ClicksAndEnabledState)
{
    struct Case
    {
        const char* name;
        bool installCallbacks;
        bool ownerEnabled;
        float clickX;
        const char* expectedCalls;
        controls::ABSlot expectedActive;
    };
    // Zone edges follow from the rows: x 5 is in A, x 69 is still in B, x 70 is already outside,
    // and x 30 falls on the separator between them.
    const Case cases[] {
        { "no callbacks: B becomes active by itself", false, true, 50, "", controls::slotB },
        { "slot A zone selects A, even when already active", true, true, 5, "select 0", controls::slotA },
        { "slot B zone selects B", true, true, 69, "select 1", controls::slotB },
        { "separator does nothing", true, true, 30, "", controls::slotA },
        { "right edge is outside the zones", true, true, 70, "", controls::slotA },
        { "disabled owner ignores clicks", true, false, 50, "", controls::slotA },
    };

    for (const auto& c : cases)
    {
        controls::ABControl ab;
        juce::StringArray calls;
        // The select callback writes this variable and the getter reads it, so a selection sticks
        // the way it would with a real owner.
        controls::ABSlot ownerSlot = controls::slotA;
        if (c.installCallbacks)
            ab.setCallbacks ({ [&] { return ownerSlot; },
                               [&] (controls::ABSlot s) { calls.add ("select " + juce::String (static_cast<int> (s))); ownerSlot = s; },
                               [&] { return c.ownerEnabled; } });

        clickAt (ab, { c.clickX, 16.0f }, kRight); // any button selects
        EXPECT_EQ (calls.joinIntoString (","), c.expectedCalls) << c.name;
        EXPECT_EQ (ab.getActiveSlot(), c.expectedActive) << c.name;
        // The control's enabled state is whatever the owner's callback answers; the no-callback
        // row expects true, so a bare control counts as enabled.
        EXPECT_EQ (ab.isControlEnabled(), c.ownerEnabled) << c.name;
    }
}

TEST (ABControl, OwnersAnswerWinsAfterSelect)
{
    controls::ABControl ab;
    // The getter always answers A and the select callback ignores its argument, so this checks
    // that getActiveSlot asks the owner rather than keeping B.
    ab.setCallbacks ({ [] { return controls::slotA; }, [] (controls::ABSlot) {}, {} });
    ab.selectB();
    EXPECT_EQ (ab.getActiveSlot(), controls::slotA);
}

TEST (ABControl, DrawsActiveSlotHoverAndDisabledState)
{
    controls::ABControl ab;
    bool ownerEnabled = true;
    ab.setCallbacks ({ [] { return controls::slotB; }, {}, [&] { return ownerEnabled; } });
    moveTo (ab, { 10.0f, 10.0f });
    // Hover zone 1 is the A zone at x 10; zone 0 after leave means no hover.
    EXPECT_EQ (ab.getHoverZone(), 1);
    const auto enabled = renderComponent (ab);
    saveRender ("ab-control-b-active-hover-a", renderComponent (ab, 4.0f));
    EXPECT_TRUE (containsColour (enabled, kAccent, 8)) << "indicator under the active slot";

    ownerEnabled = false;
    // The flag only changes what the enabled callback answers, so refresh() runs before the next
    // render.
    ab.refresh();
    const auto disabled = renderComponent (ab);
    saveRender ("ab-control-disabled", renderComponent (ab, 4.0f));
    // The wider tolerance of 60 rules out any pixel even near the accent, including a faint glow.
    EXPECT_FALSE (containsColour (disabled, kAccent, 60)) << "no accent or glow while disabled";
    EXPECT_FALSE (imagesEqual (enabled, disabled));
    leave (ab);
    EXPECT_EQ (ab.getHoverZone(), 0);
}

TEST (UndoRedoControl, ClickTable)
{
    struct Case
    {
        const char* name;
        bool withPredicates;
        float clickX;
        juce::ModifierKeys buttons;
        const char* expectedCalls;
    };
    const Case cases[] {
        { "undo zone runs undo", true, 10, kLeft, "undo" },
        { "right button also runs undo", true, 10, kRight, "undo" },
        { "redo zone runs redo", true, 60, kLeft, "redo" },
        { "gap does nothing", true, 38, kLeft, "" },
        { "undo without canUndo stays disabled", false, 10, kLeft, "" },
    };
    for (const auto& c : cases)
    {
        // Declared before the control, so the control is destroyed first and never holds closures
        // into a dead log.
        ButtonLog log;
        controls::UndoRedoControl control;
        controls::UndoRedoControl::Callbacks callbacks;
        if (c.withPredicates)
        {
            callbacks.canUndo = [] { return true; };
            callbacks.canRedo = [] { return true; };
        }
        callbacks.undo = log.note ("undo");
        callbacks.redo = log.note ("redo");
        control.setCallbacks (callbacks);
        // Without canUndo the control reports undo as disabled, even though an undo callback is
        // set.
        EXPECT_EQ (control.isUndoEnabled(), c.withPredicates) << c.name;

        clickAt (control, { c.clickX, 16.0f }, c.buttons);
        EXPECT_EQ (log.text(), c.expectedCalls) << c.name;
    }
}

TEST (CopyPasteControl, ClickTable)
{
    struct Case
    {
        const char* name;
        bool canPaste;
        float clickX;
        juce::ModifierKeys buttons;
        const char* expectedCalls;
    };
    const Case cases[] {
        { "copy without a predicate is allowed", true, 10, kLeft, "copy" },
        { "paste zone pastes", true, 30, kLeft, "paste" },
        { "right button does nothing", true, 10, kRight, "" },
        { "gap does nothing", true, 21, kLeft, "" },
        { "paste refused by its predicate", false, 30, kLeft, "" },
    };
    for (const auto& c : cases)
    {
        ButtonLog log;
        controls::CopyPasteControl control;
        controls::CopyPasteControl::Callbacks callbacks;
        // Captures the case by reference; the case outlives the control within this iteration.
        callbacks.canPaste = [&] { return c.canPaste; };
        callbacks.copy = log.note ("copy");
        callbacks.paste = log.note ("paste");
        control.setCallbacks (callbacks);
        // No copy predicate is set, yet copy counts as enabled because a copy callback exists.
        EXPECT_TRUE (control.isCopyEnabled()) << c.name;
        EXPECT_EQ (control.isPasteEnabled(), c.canPaste) << c.name;

        clickAt (control, { c.clickX, 16.0f }, c.buttons);
        EXPECT_EQ (log.text(), c.expectedCalls) << c.name;
    }
}

TEST (ToolbarControls, EmptyCallbacksDisableEveryButtonAndDescribeDefaults)
{
    controls::UndoRedoControl undoRedo;
    controls::CopyPasteControl copyPaste;
    EXPECT_FALSE (undoRedo.isUndoEnabled() || undoRedo.isRedoEnabled());
    EXPECT_FALSE (copyPaste.isCopyEnabled() || copyPaste.isPasteEnabled());
    EXPECT_EQ (undoRedo.getUndoDescription(), "");
    EXPECT_EQ (copyPaste.getCopyDescription(), "Copy");
    EXPECT_EQ (copyPaste.getPasteDescription(), "Paste");
    clickAt (undoRedo, { 10.0f, 16.0f });
    clickAt (copyPaste, { 10.0f, 16.0f });

    EXPECT_EQ (undoRedo.getBounds(), juce::Rectangle<int> (0, 0, 78, 32));
    EXPECT_EQ (undoRedo.getRedoBounds(), juce::Rectangle<int> (42, 0, 36, 32));
    // The redo bounds (42..78) and the paste bounds (24..44) explain the table positions: x 60
    // hits redo and x 30 hits paste, while x 38 and x 21 fall before those buttons.
    EXPECT_EQ (copyPaste.getBounds(), controls::CopyPasteControl::getPreferredBounds());
    EXPECT_EQ (copyPaste.getPasteBounds(), juce::Rectangle<int> (24, 0, 20, 32));
}

TEST (ToolbarControls, HoverLightsOnlyAnEnabledButton)
{
    controls::UndoRedoControl control;
    // Per the checks below, undo's predicate answers true and redo's answers false, so only undo
    // may light on hover.
    control.setCallbacks ({ [] { return true; }, [] { return false; }, [] {}, [] {}, {}, {} });

    const auto idle = renderComponent (control);
    EXPECT_FALSE (containsColour (idle, kAccent, 40));
    EXPECT_TRUE (containsColour (idle, kIcon, 8));
    EXPECT_TRUE (containsColour (idle, kDisabledIcon, 8)) << "redo is greyed";

    moveTo (control, { 10.0f, 10.0f });
    const auto hotUndo = renderComponent (control);
    saveRender ("undo-redo-undo-hot", renderComponent (control, 4.0f));
    EXPECT_TRUE (containsColour (hotUndo, kAccent, 40)) << "hot icon in the accent";

    moveTo (control, { 60.0f, 10.0f });
    // The pointer still registers over redo as zone 2, but the render must match idle because redo
    // is disabled.
    EXPECT_EQ (control.getHoverZone(), 2);
    EXPECT_TRUE (imagesEqual (renderComponent (control), idle)) << "a disabled button never lights";

    controls::CopyPasteControl copyPaste;
    // Paste's predicate answers false, so the two renders show hovering a disabled paste and
    // hovering an enabled copy.
    copyPaste.setCallbacks ({ {}, [] { return false; }, [] {}, [] {}, {}, {} });
    moveTo (copyPaste, { 30.0f, 10.0f });
    saveRender ("copy-paste-paste-disabled", renderComponent (copyPaste, 4.0f));
    moveTo (copyPaste, { 10.0f, 10.0f });
    saveRender ("copy-paste-copy-hot", renderComponent (copyPaste, 4.0f));
}

TEST (ToolbarControls, ActionMayReplaceCallbacksOrDeleteTheControl)
{
    auto control = std::make_unique<controls::UndoRedoControl>();
    control->setCallbacks ({ [] { return true; }, {}, [&] { control.reset(); }, {}, {}, {} });
    // The undo callback destroys the control while triggerUndo is still running, so the control
    // must not touch its own members once the callback returns.
    control->triggerUndo(); // under AddressSanitizer a touch of the freed control fails the run
    EXPECT_EQ (control, nullptr);

    controls::CopyPasteControl copyPaste;
    int copies = 0;
    // The copy callback clears the control's callbacks from inside its own call; copy runs once
    // and is then reported disabled.
    copyPaste.setCallbacks ({ {}, {}, [&] { ++copies; copyPaste.clearCallbacks(); }, {}, {}, {} });
    copyPaste.triggerCopy();
    EXPECT_EQ (copies, 1);
    EXPECT_FALSE (copyPaste.isCopyEnabled());
}

} // namespace
