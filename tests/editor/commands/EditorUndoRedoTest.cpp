#include "EditorWindowDriver.h"

#include "support/ProcessorHarness.h"
#include "support/ThreadBlocked.h"
#include "ui/presets/PresetBrowserLayout.h"
#include "ui/presets/PresetBrowserPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>

using namespace quorvelle_editor_test;

namespace
{
namespace browserLayout = pellingworth::ui_pro::controls::preset_browser_layout;

// The browser's preset rows start below its list header, each the style tokens' row height.
constexpr int kBrowserRowHeight = 34;

juce::String treeText (QuorvelleAudioProcessor& processor)
{
    return processor.getValueTreeState().copyState().toXmlString();
}

/** A whole parameter state as a host or a preset brings it: link, M/S, lanes and gains all set. */
void loadStart (QuorvelleAudioProcessor& processor, float link, float ms)
{
    auto tree = processor.getValueTreeState().copyState();
    const std::pair<const char*, float> values[] {
        { "link", link }, { "msMode", ms }, { "humLevel1", -12.0f }, { "humLevel2", -40.0f },
        { "warmth1", 0.25f }, { "warmth2", 0.75f }, { "inGainLink", 0.0f }, { "inGain1", -3.0f }, { "inGain2", 4.0f },
    };

    for (const auto& [id, value] : values)
        tree.getChildWithProperty ("id", id).setProperty ("value", value, nullptr);

    processor.getCore().replaceParameterTree (tree);
}

/** A state with lane 1's HUM at -50 dB for a host to restore later; the instance then moves on to -30 dB. */
juce::MemoryBlock stateToRestoreLater (QuorvelleAudioProcessor& processor)
{
    ProcessorHarness::setPlain (processor, "humLevel1", -50.0f);
    pumpMessages (100);
    auto restored = ProcessorHarness::saveState (processor);
    ProcessorHarness::setPlain (processor, "humLevel1", -30.0f);
    pumpMessages (100);
    return restored;
}

/** The restore as a host makes it, on the message thread or on a thread of its own. */
void restoreAsHost (QuorvelleAudioProcessor& processor, const juce::MemoryBlock& state, bool onAnotherThread)
{
    const auto restore = [&] { processor.setStateInformation (state.getData(), static_cast<int> (state.getSize())); };

    if (onAnotherThread)
        std::thread (restore).join();
    else
        restore();
}

/** The preset strip's INIT zone (its left end) and its next arrow (its right end). */
void clickInit (EditorWindowDriver& driver, juce::Component& selector)
{
    driver.click (selector, { 0, 0, 10, selector.getHeight() });
}

void clickNext (EditorWindowDriver& driver, juce::Component& selector)
{
    driver.click (selector, { selector.getWidth() - 10, 0, 10, selector.getHeight() });
}

/** Turns the message loop until the condition holds, for five seconds at the most; whether it came to hold. */
bool pumpUntil (const std::function<bool()>& holds)
{
    for (int turn = 0; turn < 100 && ! holds(); ++turn)
        pumpMessages (50);

    return holds();
}
} // namespace

// The two marks as the user meets them: a press on LINK or M/S allows the next undo to change the routing,
// and the redo after it; any other undo or redo keeps the routing as it is.
TEST (EditorUndoRedo, MarkTable)
{
    QuorvelleAudioProcessor processor;
    EditorWindowDriver driver (processor);
    auto& editor = driver.editor();
    auto& global = editor.getScaffold()->globalPanel;
    auto& link = parameterOf (processor, "link");
    auto& hum = parameterOf (processor, "humLevel1");

    // A knob drag, then a click on LINK (which sets the undo mark).
    driver.dragUp (editor.getLaneKnob (0), 40.0f);
    const auto draggedHum = hum.getValue();
    driver.click (global.linkButton);
    pumpMessages (50);
    ASSERT_EQ (link.getValue(), 0.0f);
    EXPECT_TRUE (editor.isUndoMarkSet());
    EXPECT_FALSE (editor.isRedoMarkSet());

    // Undo with the mark: the link comes back on, the redo mark is set.
    driver.undoKey();
    EXPECT_EQ (link.getValue(), 1.0f);
    EXPECT_FALSE (editor.isUndoMarkSet());
    EXPECT_TRUE (editor.isRedoMarkSet());
    EXPECT_EQ (hum.getValue(), draggedHum);

    // Redo with the redo mark: the link goes off again, both marks clear.
    driver.redoKey();
    EXPECT_EQ (link.getValue(), 0.0f);
    EXPECT_FALSE (editor.isUndoMarkSet());
    EXPECT_FALSE (editor.isRedoMarkSet());

    // Undo without a mark: one step back, yet the routing stays as it is.
    driver.undoKey();
    EXPECT_EQ (link.getValue(), 0.0f);
    EXPECT_FALSE (editor.isRedoMarkSet());

    // Another listened parameter changing clears the undo mark; "link" changing does not.
    driver.click (global.msModeButton);
    EXPECT_TRUE (editor.isUndoMarkSet());
    ProcessorHarness::setPlain (processor, "link", 1.0f);
    EXPECT_TRUE (editor.isUndoMarkSet());
    ProcessorHarness::setPlain (processor, "inAutoGain", 1.0f);
    EXPECT_FALSE (editor.isUndoMarkSet());
    ProcessorHarness::setPlain (processor, "character", 2.0f); // not listened to
    EXPECT_FALSE (editor.isUndoMarkSet());
}

// Ctrl+Z at once after a click undoes that click and nothing before it.
TEST (EditorUndoRedo, UndoRightAfterAClickUndoesThatClick)
{
    QuorvelleAudioProcessor processor;
    ProcessorHarness::setPlain (processor, "link", 0.0f);
    EditorWindowDriver driver (processor);
    auto& editor = driver.editor();
    pumpMessages (50);

    const std::pair<const char*, juce::Component*> clicks[] {
        { "laneEnable1", &editor.getLanePowerButton (0) },
        { "laneEnable2", &editor.getLanePowerButton (1) },
        { "bypass", &editor.getScaffold()->globalPanel.bypassButton },
        { "inAutoGain", &editor.getScaffold()->ioPanel.inputAutoGainButton },
    };

    for (const auto& [id, control] : clicks)
    {
        driver.dragUp (editor.getLaneKnob (1), 30.0f); // brightness 1
        const auto dragged = parameterOf (processor, "brightness1").getValue();
        const auto before = parameterOf (processor, id).getValue();
        driver.click (*control);
        ASSERT_NE (parameterOf (processor, id).getValue(), before) << id;

        driver.undoKey();
        EXPECT_EQ (parameterOf (processor, id).getValue(), before) << id;
        EXPECT_EQ (parameterOf (processor, "brightness1").getValue(), dragged) << id;
    }
}

// From linked, left/right and mid/side starts: undo gives back the whole tree exactly, redo the changed one,
// and neither adds a step of its own, even after the state's own flush has run.
TEST (EditorUndoRedo, UndoThenRedoRestoresBothTreesExactly)
{
    const std::pair<float, float> starts[] { { 1.0f, 0.0f }, { 0.0f, 0.0f }, { 0.0f, 1.0f } };

    for (const auto& [link, ms] : starts)
    {
        QuorvelleAudioProcessor processor;
        loadStart (processor, link, ms);
        EditorWindowDriver driver (processor);
        auto& editor = driver.editor();
        pumpMessages (50);
        const auto where = juce::String (link) + "/" + juce::String (ms);

        const auto before = treeText (processor);
        driver.dragUp (editor.getLaneKnob (0), 40.0f);
        driver.dragUp (editor.getScaffold()->ioPanel.inputGainKnobB, 40.0f);
        const auto after = treeText (processor);
        ASSERT_NE (before, after) << where;

        driver.undoKey();
        driver.undoKey();
        pumpMessages (600); // the state's flush timer and the editor's ticks
        EXPECT_EQ (treeText (processor), before) << where;
        EXPECT_TRUE (processor.getUndoManager().canRedo()) << where;

        driver.redoKey();
        driver.redoKey();
        pumpMessages (600);
        EXPECT_EQ (treeText (processor), after) << where;
        EXPECT_FALSE (processor.getUndoManager().canRedo()) << where;

        // The history holds the two drags and nothing the undo or redo made.
        driver.undoKey();
        driver.undoKey();
        EXPECT_EQ (treeText (processor), before) << where;
        EXPECT_FALSE (processor.getUndoManager().canUndo()) << where;
    }
}

// An undo that keeps the link on must not let the core copy lane 1 over lane 2 as a new step: that step
// would drop the redo history.
TEST (EditorUndoRedo, ProtectedRoutingAddsNoStep)
{
    QuorvelleAudioProcessor processor;
    loadStart (processor, 0.0f, 0.0f); // lanes apart, with different values
    EditorWindowDriver driver (processor);
    auto& editor = driver.editor();
    pumpMessages (50);

    driver.click (editor.getScaffold()->globalPanel.linkButton); // link on: lane 1 is copied to lane 2
    driver.click (editor.getScaffold()->ioPanel.inputAutoGainButton); // clears the undo mark
    const auto after = treeText (processor);

    driver.undoKey(); // the auto gain
    driver.undoKey(); // the link click, without the mark: the link stays on
    pumpMessages (600);
    EXPECT_EQ (ProcessorHarness::getPlain (processor, "link"), 1.0f);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel2"), -40.0f);
    EXPECT_TRUE (processor.getUndoManager().canRedo());

    driver.redoKey();
    driver.redoKey();
    pumpMessages (100);
    EXPECT_EQ (treeText (processor), after);
}

// A host restores a project while the window is open: the state arrives exactly, gain link off and unequal
// gains included, and the window's gain link does not touch it afterwards.
TEST (EditorUndoRedo, HostRestoreWithTheWindowOpenLoadsExactly)
{
    QuorvelleAudioProcessor source;
    ProcessorHarness::setPlain (source, "inGainLink", 0.0f);
    ProcessorHarness::setPlain (source, "outGainLink", 0.0f);
    ProcessorHarness::setPlain (source, "inGain1", -6.0f);
    ProcessorHarness::setPlain (source, "inGain2", 5.0f);
    ProcessorHarness::setPlain (source, "outGain1", 2.5f);
    ProcessorHarness::setPlain (source, "outGain2", -9.0f);
    const auto saved = ProcessorHarness::saveState (source);

    QuorvelleAudioProcessor processor;
    EditorWindowDriver driver (processor);
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    pumpMessages (100);

    for (const auto& [id, value] : { std::pair { "inGain1", -6.0f }, std::pair { "inGain2", 5.0f },
                                     std::pair { "outGain1", 2.5f }, std::pair { "outGain2", -9.0f } })
        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, id), value) << id;

    EXPECT_EQ (ProcessorHarness::saveState (processor), saved);
}

// After an undo or an A/B switch the user sets lane 2 to a value the plug-in wrote to it before, while lane 2
// followed lane 1: the change holds, undo and redo take it back and forth, and it is kept through A/B and a save.
TEST (EditorUndoRedo, AChangeAfterAnUndoOrAnABSwitchHolds)
{
    using Steps = std::function<void (EditorWindowDriver&)>;
    const auto clickSlot = [] (EditorWindowDriver& driver, bool slotB)
    {
        auto& ab = driver.editor().getABControl();
        driver.click (ab, slotB ? ab.getSlotBBounds() : ab.getSlotABounds());
    };

    struct Row
    {
        const char* name;
        Steps before; // ends with the lanes unlinked
        Steps change;
        const char* id;
        float changed;
        float undone;
    };

    const Row rows[] {
        { "lane 2's power after lane 1's power, its undo and Link off",
          [] (EditorWindowDriver& d) { d.click (d.editor().getLanePowerButton (0)); d.undoKey(); },
          [] (EditorWindowDriver& d) { d.click (d.editor().getLanePowerButton (1)); }, "laneEnable2", 0.0f, 1.0f },
        { "lane 2's power after an A/B switch",
          [&clickSlot] (EditorWindowDriver& d) { clickSlot (d, true); d.click (d.editor().getLanePowerButton (0)); clickSlot (d, false); },
          [] (EditorWindowDriver& d) { d.click (d.editor().getLanePowerButton (1)); }, "laneEnable2", 0.0f, 1.0f },
        { "a reset of lane 2's HUM after an A/B switch",
          [&clickSlot] (EditorWindowDriver& d) { clickSlot (d, true); d.doubleClick (d.editor().getLaneKnob (0)); clickSlot (d, false); },
          [] (EditorWindowDriver& d) { d.doubleClick (d.editor().getLaneKnob (6)); }, "humLevel2", -30.0f, -12.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        QuorvelleAudioProcessor processor;
        ProcessorHarness::setPlain (processor, "humLevel1", -12.0f);
        pumpMessages (100); // lane 2 follows before the window opens
        EditorWindowDriver driver (processor);
        auto& editor = driver.editor();
        pumpMessages (50);

        row.before (driver);
        pumpMessages (100);
        driver.click (editor.getScaffold()->globalPanel.linkButton);
        pumpMessages (100); // lane 2's controls show once unlinked
        ASSERT_EQ (ProcessorHarness::getPlain (processor, "link"), 0.0f);
        ASSERT_EQ (ProcessorHarness::getPlain (processor, row.id), row.undone);

        row.change (driver);
        pumpMessages (200);
        EXPECT_EQ (ProcessorHarness::getPlain (processor, row.id), row.changed);

        driver.undoKey();
        pumpMessages (100);
        EXPECT_EQ (ProcessorHarness::getPlain (processor, row.id), row.undone) << "undo";
        driver.redoKey();
        pumpMessages (100);
        EXPECT_EQ (ProcessorHarness::getPlain (processor, row.id), row.changed) << "redo";

        clickSlot (driver, true);
        clickSlot (driver, false);
        pumpMessages (100);
        EXPECT_EQ (ProcessorHarness::getPlain (processor, row.id), row.changed) << "A/B back and forth";

        const auto saved = ProcessorHarness::saveState (processor);
        QuorvelleAudioProcessor reloaded;
        reloaded.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        EXPECT_EQ (ProcessorHarness::getPlain (reloaded, row.id), row.changed) << "saved and reloaded";
    }
}

// A host restores a state, on the message thread or on its own, after the user's edits: the window's undo and
// redo go dark and do nothing, so no step from before can mix into the restored state; the next edit is undone
// back to exactly the restored state.
TEST (EditorUndoRedo, AHostRestoreLeavesNothingToUndoOrRedo)
{
    for (const bool onAnotherThread : { false, true })
    {
        SCOPED_TRACE (onAnotherThread ? "restored on another thread" : "restored on the message thread");
        QuorvelleAudioProcessor processor;
        const auto restored = stateToRestoreLater (processor);

        EditorWindowDriver driver (processor);
        auto& editor = driver.editor();
        auto& undoRedo = editor.getUndoRedo();
        pumpMessages (50);
        driver.dragUp (editor.getLaneKnob (0), 10.0f);
        driver.dragUp (editor.getLaneKnob (0), 10.0f);
        driver.undoKey();
        pumpMessages (100);
        ASSERT_TRUE (undoRedo.isUndoEnabled());
        ASSERT_TRUE (undoRedo.isRedoEnabled());

        restoreAsHost (processor, restored, onAnotherThread);

        // The window's timer shows the history as it is; a loaded machine may hold the tick back a while.
        EXPECT_TRUE (pumpUntil ([&undoRedo] { return ! undoRedo.isUndoEnabled() && ! undoRedo.isRedoEnabled(); }));

        driver.undoKey();
        driver.redoKey();
        pumpMessages (100);
        EXPECT_EQ (ProcessorHarness::saveState (processor), restored);

        driver.dragUp (editor.getLaneKnob (0), 10.0f);
        pumpMessages (100);
        EXPECT_TRUE (undoRedo.isUndoEnabled());
        driver.undoKey();
        pumpMessages (100);
        EXPECT_EQ (ProcessorHarness::saveState (processor), restored);
        EXPECT_FALSE (undoRedo.isUndoEnabled());
    }
}

// Init or a factory preset, then the host changes a parameter the command left as it was: undo and redo of the
// command take back and bring again only what it changed, and the host's value stays. An Init that changes
// nothing adds no step.
TEST (EditorUndoRedo, UndoAndRedoOfInitOrAPresetLeaveWhatItDidNotChange)
{
    struct Row
    {
        const char* name;
        bool init; // else Next, from Init to the first factory preset
        const char* changedId;
        const char* hostId;
        float hostValue;
    };

    const Row rows[] {
        { "Init after BYPASS on", true, "bypass", "hashAmount1", 0.8f },
        { "a factory preset after BYPASS on", false, "humLevel1", "character", 2.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        QuorvelleAudioProcessor processor;
        EditorWindowDriver driver (processor);
        auto& editor = driver.editor();
        auto& selector = editor.getPresetSelector();
        pumpMessages (50);

        driver.click (editor.getScaffold()->globalPanel.bypassButton);
        ASSERT_EQ (ProcessorHarness::getPlain (processor, "bypass"), 1.0f);
        const auto before = ProcessorHarness::getPlain (processor, row.changedId);

        if (row.init)
            clickInit (driver, selector);
        else
            clickNext (driver, selector);

        pumpMessages (100);
        const auto after = ProcessorHarness::getPlain (processor, row.changedId);
        ASSERT_NE (after, before);

        if (row.init)
        {
            clickInit (driver, selector); // changes nothing now
            pumpMessages (100);
        }

        // The host's own control, as a generic panel or a control surface sets it.
        ProcessorHarness::setPlain (processor, row.hostId, row.hostValue);
        pumpMessages (100);

        driver.undoKey();
        pumpMessages (100);
        EXPECT_EQ (ProcessorHarness::getPlain (processor, row.changedId), before) << "undo";
        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, row.hostId), row.hostValue) << "undo";

        driver.redoKey();
        pumpMessages (100);
        EXPECT_EQ (ProcessorHarness::getPlain (processor, row.changedId), after) << "redo";
        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, row.hostId), row.hostValue) << "redo";

        // The step before is the BYPASS click, and nothing else is left.
        driver.undoKey();
        driver.undoKey();
        pumpMessages (100);
        EXPECT_EQ (ProcessorHarness::getPlain (processor, "bypass"), 0.0f);
        EXPECT_FALSE (processor.getUndoManager().canUndo());
    }
}

// LINK off, LINK on, undo and redo leave no mark: the next undo keeps the link on. An INIT or a factory preset
// that changes nothing records no step and leaves that as it was; one that changes the link lets its own undo
// bring the link back.
TEST (EditorUndoRedo, AnInitOrPresetThatChangesNothingLeavesTheRoutingMarksAsTheyWere)
{
    struct Row
    {
        const char* name;
        std::vector<const char*> clicks;
        float linkAfterTheLastUndo;
    };

    const Row rows[] {
        { "no command", { "LINK", "LINK", "undo", "redo", "undo" }, 1.0f },
        { "an INIT that changes nothing", { "LINK", "LINK", "undo", "redo", "INIT", "undo" }, 1.0f },
        { "a factory preset loaded again", { "next", "LINK", "LINK", "undo", "redo", "load Console Bed", "undo" }, 1.0f },
        { "an INIT that switches the link on", { "LINK", "INIT", "undo" }, 0.0f },
        { "a factory preset that switches the link on", { "LINK", "next", "undo" }, 0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        QuorvelleAudioProcessor processor;
        EditorWindowDriver driver (processor);
        auto& editor = driver.editor();
        auto& selector = editor.getPresetSelector();
        pumpMessages (50);

        const auto loadFromTheBrowser = [&] (const juce::String& name)
        {
            driver.click (selector); // the name zone opens the browser
            ASSERT_TRUE (selector.isBrowserOpen());
            const auto visible = selector.getVisibleEntries();
            const auto found = std::find_if (visible.begin(), visible.end(), [&name] (const auto* entry) { return entry->name == name; });
            ASSERT_NE (found, visible.end());
            const auto rowTop = browserLayout::kListHeaderBottom + kBrowserRowHeight * static_cast<int> (found - visible.begin());
            driver.click (*selector.getBrowser(), browserLayout::kNameColumn.withY (rowTop).withHeight (kBrowserRowHeight));
            driver.click (*selector.getBrowser(), browserLayout::kActions[0].bounds); // LOAD
        };

        const std::map<juce::String, std::function<void()>> actions {
            { "LINK", [&] { driver.click (editor.getScaffold()->globalPanel.linkButton); } },
            { "undo", [&] { driver.undoKey(); } },
            { "redo", [&] { driver.redoKey(); } },
            { "INIT", [&] { clickInit (driver, selector); } },
            { "next", [&] { clickNext (driver, selector); } },
            { "load Console Bed", [&] { loadFromTheBrowser ("Console Bed"); } },
        };

        for (const auto* click : row.clicks)
        {
            actions.at (click)();
            pumpMessages (50);
        }

        EXPECT_EQ (ProcessorHarness::getPlain (processor, "link"), row.linkAfterTheLastUndo);
    }
}

// Ctrl+Z pressed while a host restores on its own thread waits for the restore, which ended the history: the
// undo does nothing, and the routing the restore brought (link off, M/S on) stands.
TEST (EditorUndoRedo, AnUndoMeetingAHostRestoreLeavesTheRestoredRouting)
{
    QuorvelleAudioProcessor source;
    ProcessorHarness::setPlain (source, "link", 0.0f);
    ProcessorHarness::setPlain (source, "msMode", 1.0f);
    const auto restored = ProcessorHarness::saveState (source);

    QuorvelleAudioProcessor processor;
    EditorWindowDriver driver (processor);
    auto& editor = driver.editor();
    pumpMessages (50);
    driver.dragUp (editor.getLaneKnob (0), 20.0f);
    ASSERT_TRUE (processor.getUndoManager().canUndo());

    // The host's restore is under way: it holds what every replacement of the whole state holds, so the
    // window's undo has to wait for it. The restore goes on once the message thread is blocked there.
    const auto messageThread = quorvelle_test::currentThreadId();
    std::promise<void> restoreBegan;
    std::atomic<bool> undoPressed { false };
    std::thread host ([&]
    {
        const std::lock_guard<std::recursive_mutex> underWay (processor.getCore().getLinkedValues().writeGuard());
        restoreBegan.set_value();

        while (! undoPressed.load())
            std::this_thread::yield();

        EXPECT_TRUE (quorvelle_test::waitUntilBlocked (messageThread));
        processor.setStateInformation (restored.getData(), static_cast<int> (restored.getSize()));
    });

    restoreBegan.get_future().wait();
    undoPressed.store (true);
    driver.undoKey();
    host.join();
    pumpMessages (100);

    EXPECT_EQ (ProcessorHarness::getPlain (processor, "link"), 0.0f);
    EXPECT_EQ (ProcessorHarness::getPlain (processor, "msMode"), 1.0f);
    EXPECT_EQ (ProcessorHarness::saveState (processor), restored);
}

// A knob drag that a host restore interrupts: undo after it goes back to the restored value, not to the value
// the drag started from, which belongs to the state the restore replaced.
TEST (EditorUndoRedo, AKnobDragAcrossARestoreIsUndoneToTheRestoredValue)
{
    for (const bool onAnotherThread : { false, true })
    {
        SCOPED_TRACE (onAnotherThread ? "restored on another thread" : "restored on the message thread");
        QuorvelleAudioProcessor processor;
        const auto restored = stateToRestoreLater (processor);

        EditorWindowDriver driver (processor);
        auto& editor = driver.editor();
        pumpMessages (50);

        driver.dragUp (editor.getLaneKnob (0), 40.0f, [&] { restoreAsHost (processor, restored, onAnotherThread); });
        pumpMessages (100);
        ASSERT_GT (ProcessorHarness::getPlain (processor, "humLevel1"), -50.0f);

        driver.undoKey();
        pumpMessages (100);
        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -50.0f);
        EXPECT_EQ (ProcessorHarness::saveState (processor), restored);
        EXPECT_FALSE (processor.getUndoManager().canUndo());
    }
}
