/*
 * Drives the editor's state commands through its own controls and checks the processor's
 * parameters afterwards. It covers copy and paste through an in-memory clipboard, recall of A/B
 * slots, and Init with its undo and redo. Each test sets a start state with setStart, opens an
 * editor on the processor, acts, and pumps messages before comparing whole parameter vectors, the
 * channel mode and the undo history. Channel mode reads 0 when linked, 1 for left/right and 2 for
 * mid/side.
 */
#include "EditorStateKit.h"
#include "StateTestKit.h"

#include "ui/UiTestKit.h"
#include "editor/FactoryBank.h"
#include "engine/core/ParameterIds.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using namespace pellingworth::quorvelle;
using namespace quorvelle_state_test;
using pellingworth::ui_pro::controls::ABSlot;
using pellingworth::ui_pro::controls::slotA;
using pellingworth::ui_pro::controls::slotB;
using quorvelle_editor_test::pumpMessages;
using quorvelle_test::InMemoryClipboard;
using quorvelle_ui_test::mouseAt;

void click (juce::Component& control, juce::Rectangle<int> zone)
{
    // Only mouseUp is sent, with press and release at the centre of the zone, because the controls
    // act on release.
    const auto centre = zone.getCentre().toFloat();
    control.mouseUp (mouseAt (control, centre, centre));
}

TEST (EditorStateCommands, HeaderButtonsCopyAndPasteTheWholeState)
{
    for (const bool link : { false, true })
    {
        QuorvelleAudioProcessor processor;
        setStart (processor, link, ! link, 0.0f);
        const auto copied = plainValues (processor);
        InMemoryClipboard clipboard;
        auto editor = openEditor (processor, clipboard);
        auto& copyPaste = asEditor (editor).getCopyPaste();

        click (copyPaste, copyPaste.getCopyBounds());
        ASSERT_EQ (clipboard.copies, 1);

        // Both the link and the mid/side choice flip, so the paste must restore routing as well as
        // values.
        setStart (processor, ! link, link, 0.37f);
        ASSERT_NE (plainValues (processor), copied);
        click (copyPaste, copyPaste.getPasteBounds());
        pumpMessages (100);

        EXPECT_EQ (plainValues (processor), copied) << "link " << link;
        // Paste leaves no undo step in the processor or in the editor's undo button.
        EXPECT_FALSE (processor.getUndoManager().canUndo()) << "link " << link;
        EXPECT_FALSE (asEditor (editor).getUndoRedo().isUndoEnabled()) << "link " << link;
        EXPECT_EQ (asEditor (editor).getChannelMode(), link ? 0 : 2);

        // Words on the clipboard leave everything as it is.
        setStart (processor, ! link, link, 0.37f);
        const auto before = plainValues (processor);
        clipboard.text = "not a state";
        click (copyPaste, copyPaste.getPasteBounds());
        pumpMessages (100);
        EXPECT_EQ (plainValues (processor), before);
        // The newest undo step is still the one named "Start", so the refused paste added none.
        EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "Start");
    }
}

// Slot A links the lanes and the input gains; slot B holds neither, with other lane and gain values. Every click
// on the A/B control recalls its slot exactly, however the gain link and the lane link would mirror on the way.
TEST (EditorStateCommands, ABControlRecallsBothStatesExactly)
{
    QuorvelleAudioProcessor processor;
    setStart (processor, true, false, 0.0f);
    // Gain links on make slot A hold linked gains as well as linked lanes.
    ProcessorHarness::setPlain (processor, "inGainLink", 1.0f);
    ProcessorHarness::setPlain (processor, "outGainLink", 1.0f);
    pumpMessages (100); // the gains follow their links before the window opens
    InMemoryClipboard clipboard;
    auto editor = openEditor (processor, clipboard);
    auto& e = asEditor (editor);
    auto& ab = e.getABControl();
    pumpMessages (100);
    const auto stateA = plainValues (processor);

    click (ab, ab.getSlotBBounds());
    EXPECT_EQ (ab.getActiveSlot(), slotB);
    // The first switch to B copies the state current at that moment.
    EXPECT_EQ (plainValues (processor), stateA) << "B starts as the state at opening";

    setStart (processor, false, false, 0.3f);
    pumpMessages (100);
    const auto stateB = plainValues (processor);
    // The two ASSERT_NE lines prove that B's lanes and gains differ, so a mirrored value would
    // show in the recall.
    ASSERT_NE (stateB[static_cast<size_t> (ParamIndex::inGain1)], stateB[static_cast<size_t> (ParamIndex::inGain2)]);
    ASSERT_NE (stateB[static_cast<size_t> (ParamIndex::hashAmount1)], stateB[static_cast<size_t> (ParamIndex::hashAmount2)]);

    for (const auto slot : { slotA, slotB, slotA, slotB })
    {
        click (ab, slot == slotA ? ab.getSlotABounds() : ab.getSlotBBounds());
        pumpMessages (100);
        EXPECT_EQ (ab.getActiveSlot(), slot);
        EXPECT_EQ (plainValues (processor), slot == slotA ? stateA : stateB) << "slot " << slot;
        // A restores linked routing (mode 0) and B restores left/right (mode 1).
        EXPECT_EQ (e.getChannelMode(), slot == slotA ? 0 : 1) << "slot " << slot;
        // Switching slots adds no undo step.
        EXPECT_FALSE (processor.getUndoManager().canUndo()) << "slot " << slot;
    }

    // Clicking the active slot again changes nothing.
    click (ab, ab.getSlotBBounds());
    EXPECT_EQ (plainValues (processor), stateB);
}

// Init changes every parameter, routing included, as one step: one undo of it brings back every value of an
// unlinked or a mid/side start (lane 2 too), and the redo resets again.
TEST (EditorStateCommands, InitIsOneUndoStepThatUndoesExactly)
{
    QuorvelleAudioProcessor defaults;
    // Defaults come from a fresh processor, in kParameterIds order, so they compare with
    // plainValues.
    std::vector<float> defaultValues;
    for (const auto* id : kParameterIds)
        defaultValues.push_back (defaultValue (defaults, id));

    struct Start
    {
        const char* what;
        bool link;
        bool midSide;
    };
    const Start starts[] { { "linked", true, false }, { "left/right", false, false }, { "mid/side", false, true } };

    for (const auto& start : starts)
    {
        QuorvelleAudioProcessor processor;
        setStart (processor, start.link, start.midSide, 0.1f);
        InMemoryClipboard clipboard;
        auto editor = openEditor (processor, clipboard);
        auto& e = asEditor (editor);
        pumpMessages (50);
        const auto before = plainValues (processor);

        e.resetToInit();
        pumpMessages (100);
        EXPECT_EQ (plainValues (processor), defaultValues) << start.what;
        EXPECT_EQ (e.getChannelMode(), 0) << start.what;
        auto& undo = processor.getUndoManager();
        EXPECT_EQ (undo.getUndoDescription(), kInitializeTransactionName) << start.what;

        // false undoes and true redoes.
        e.performUndoRedo (false);
        pumpMessages (100);
        EXPECT_EQ (plainValues (processor), before) << start.what;
        EXPECT_EQ (undo.getUndoDescription(), "Start") << start.what;
        // Expected mode by start: linked gives 0, mid/side gives 2, plain left/right gives 1.
        EXPECT_EQ (e.getChannelMode(), start.link ? 0 : start.midSide ? 2 : 1) << start.what;

        e.performUndoRedo (true);
        pumpMessages (100);
        EXPECT_EQ (plainValues (processor), defaultValues) << start.what << " redone";
        EXPECT_EQ (undo.getUndoDescription(), kInitializeTransactionName) << start.what << " redone";
        // After the redo nothing is left to redo.
        EXPECT_FALSE (undo.canRedo()) << start.what << " redone";
    }
}
} // namespace
