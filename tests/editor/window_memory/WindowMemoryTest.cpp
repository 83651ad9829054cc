#include "../EditorTestKit.h"

#include "editor/QuorvelleAudioProcessorEditor.h"
#include "editor/presets/PresetFiles.h"
#include "support/ProcessorHarness.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>

namespace
{
using pellingworth::ui_pro::controls::ABSlot;
using pellingworth::ui_pro::controls::slotA;
using pellingworth::ui_pro::controls::slotB;
using quorvelle_editor_test::pumpMessages;

constexpr float kDbTolerance = 1.0e-3f;

// The window as a host shows it: made by the processor, on the desktop, clicked through its peer. Closing it
// keeps the processor, as a host does when the user closes the plug-in window.
class WindowMemoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        presetsFolder.deleteRecursively();
        presetsFolder.createDirectory();

        for (const auto& [name, hum] : { std::pair { "Alpha", -20.0f }, { "Beta", -21.0f }, { "Gamma", -22.0f } })
            ASSERT_TRUE (presetsFolder.getChildFile (juce::String (name) + ".quorvellepreset")
                             .replaceWithText ("<QuorvellePreset name=\"" + juce::String (name) + "\"><Parameters><PARAM id=\"humLevel1\" value=\""
                                               + juce::String (hum) + "\"/></Parameters></QuorvellePreset>"));
        openWindow();
    }

    void TearDown() override
    {
        closeWindow();
        presetsFolder.deleteRecursively();
    }

    void openWindow()
    {
        window = quorvelle_editor_test::openEditor (processor);
        editor().addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor().setVisible (true);
        mouse = std::make_unique<quorvelle_ui_test::WindowMouse> (*editor().getPeer());
        pumpMessages (100); // the window's timer has run: what it shows is what it will keep showing
    }

    void closeWindow()
    {
        mouse.reset();
        if (window != nullptr)
            window->removeFromDesktop();
        window.reset();
        pumpMessages (20);
    }

    void reopenWindow()
    {
        closeWindow();
        openWindow();
    }

    QuorvelleAudioProcessorEditor& editor() { return *dynamic_cast<QuorvelleAudioProcessorEditor*> (window.get()); }

    void click (juce::Component& target, juce::Rectangle<int> zone)
    {
        mouse->click (editor().getLocalPoint (&target, zone.getCentre().toFloat()));
        mouse->pause();
        pumpMessages (50);
    }

    void clickSlot (ABSlot slot)
    {
        auto& ab = editor().getABControl();
        click (ab, slot == slotA ? ab.getSlotABounds() : ab.getSlotBBounds());
    }

    // The strip starts with its INIT button and ends with its next arrow.
    void clickInit()
    {
        auto& selector = editor().getPresetSelector();
        click (selector, { 0, 0, 10, selector.getHeight() });
    }

    void clickNext (int times = 1)
    {
        auto& selector = editor().getPresetSelector();
        for (int i = 0; i < times; ++i)
            click (selector, { selector.getWidth() - 10, 0, 10, selector.getHeight() });
    }

    void clickUndo (bool redo = false)
    {
        auto& undoRedo = editor().getUndoRedo();
        click (undoRedo, redo ? undoRedo.getRedoBounds() : undoRedo.getUndoBounds());
    }

    void clickRouting (bool msMode)
    {
        auto& global = editor().getScaffold()->globalPanel;
        juce::Component& button = msMode ? static_cast<juce::Component&> (global.msModeButton) : global.linkButton;
        click (button, button.getLocalBounds());
    }

    juce::String shownPreset() { return editor().getHeader().getStatusText(); }

    // The header's name, the strip's name and the browser's loaded row all name the same preset.
    void expectCurrent (const juce::String& name)
    {
        EXPECT_EQ (shownPreset(), name);
        auto& selector = editor().getPresetSelector();
        EXPECT_EQ (selector.getCurrentName(), name);
        juce::StringArray loaded;
        for (const auto& entry : selector.getEntries())
            if (entry.current)
                loaded.add (entry.name);
        EXPECT_EQ (loaded, name == "-" ? juce::StringArray() : juce::StringArray (name));
    }

    float plainOf (const char* id) { return ProcessorHarness::getPlain (processor, id); }

    float storedHum (const juce::String& preset)
    {
        const auto xml = juce::parseXML (presetsFolder.getChildFile (preset + ".quorvellepreset"));
        const auto* parameters = xml != nullptr ? xml->getChildByName ("Parameters") : nullptr;
        const auto* param = parameters != nullptr ? parameters->getChildByAttribute ("id", "humLevel1") : nullptr;
        return param != nullptr ? static_cast<float> (param->getDoubleAttribute ("value")) : 0.0f;
    }
    float hum() { return ProcessorHarness::getPlain (processor, "humLevel1"); }
    void setHum (float db) { ProcessorHarness::setPlain (processor, "humLevel1", db); }

    // A on -26.6 dB, B on the user preset Beta.
    void compareWithBeta()
    {
        setHum (-26.6f);
        clickSlot (slotB);
        clickNext (5);
        ASSERT_EQ (shownPreset(), "Beta");
    }

    // What a host hands back when it reloads a project: another instance's state with Hum at -33 dB.
    void restoreHostState()
    {
        QuorvelleAudioProcessor saved;
        ProcessorHarness::setPlain (saved, "humLevel1", -33.0f);
        const auto chunk = ProcessorHarness::saveState (saved);
        processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
        ASSERT_NEAR (hum(), -33.0f, kDbTolerance);
    }

    QuorvelleAudioProcessor processor;
    juce::File presetsFolder = pellingworth::quorvelle::getPresetsFolder();
    quorvelle_editor_test::EditorPtr window;
    std::unique_ptr<quorvelle_ui_test::WindowMouse> mouse;
};

TEST_F (WindowMemoryTest, ReopenedWindowKeepsBothSlotsAndShowsTheActiveOne)
{
    setHum (-26.6f);
    clickSlot (slotB);
    setHum (-21.4f);

    reopenWindow();
    quorvelle_ui_test::saveRender ("window-reopened-in-slot-b", quorvelle_ui_test::renderComponent (editor().getABControl(), 4.0f));
    EXPECT_EQ (editor().getABControl().getActiveSlot(), slotB);
    EXPECT_NEAR (hum(), -21.4f, kDbTolerance);

    clickSlot (slotA);
    EXPECT_EQ (editor().getABControl().getActiveSlot(), slotA);
    EXPECT_NEAR (hum(), -26.6f, kDbTolerance);
    clickSlot (slotB);
    EXPECT_NEAR (hum(), -21.4f, kDbTolerance);
}

// Next from Init reaches each row in list order: the four factory presets, then Alpha, Beta and Gamma.
TEST_F (WindowMemoryTest, ReopenedWindowNamesThePresetThatPlaysAndStepsFromIt)
{
    struct Case
    {
        const char* loaded;
        int nextsFromInit;
        float hum;
        const char* following;
        float followingHum;
    };
    const Case cases[] { { "Beta", 5, -21.0f, "Gamma", -22.0f }, { "PSU Buzz", 2, -30.0f, "Broadcast Snow", -34.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.loaded);
        clickInit();
        clickNext (c.nextsFromInit);
        ASSERT_EQ (shownPreset(), juce::String (c.loaded));
        const auto hum = this->hum();

        reopenWindow();
        quorvelle_ui_test::saveRender ("window-reopened-on-" + juce::String (c.loaded).replaceCharacter (' ', '-'),
                                       quorvelle_ui_test::renderComponent (editor().getPresetSelector(), 2.0f));
        EXPECT_EQ (shownPreset(), juce::String (c.loaded));
        EXPECT_EQ (editor().getPresetSelector().getCurrentName(), juce::String (c.loaded));
        EXPECT_EQ (this->hum(), hum);

        clickNext();
        EXPECT_EQ (shownPreset(), juce::String (c.following));
        EXPECT_NEAR (this->hum(), c.followingHum, kDbTolerance);
    }
}

TEST_F (WindowMemoryTest, RememberedPresetDeletedMeanwhileShowsNoName)
{
    clickNext (5);
    ASSERT_EQ (shownPreset(), "Beta");
    closeWindow();

    ASSERT_TRUE (presetsFolder.getChildFile ("Beta.quorvellepreset").deleteFile());
    openWindow();
    quorvelle_ui_test::saveRender ("window-reopened-on-deleted-preset", quorvelle_ui_test::renderComponent (editor().getPresetSelector(), 2.0f));
    EXPECT_EQ (shownPreset(), "-");
    EXPECT_EQ (editor().getPresetSelector().getCurrentName(), "-");
}
// The restored sound is what plays, so the next window starts on it as a first window does: slot A, both slots
// holding the restored state, which is no preset.
TEST_F (WindowMemoryTest, HostRestoreWhileClosedStartsTheNextWindowAfresh)
{
    compareWithBeta();
    closeWindow();
    restoreHostState();
    openWindow();

    quorvelle_ui_test::saveRender ("window-opened-after-restore", quorvelle_ui_test::renderComponent (editor().getHeader(), 1.0f));
    EXPECT_EQ (editor().getABControl().getActiveSlot(), slotA);
    expectCurrent ("-");
    clickSlot (slotB);
    EXPECT_NEAR (hum(), -33.0f, kDbTolerance);
    expectCurrent ("-");
    clickSlot (slotA);
    EXPECT_NEAR (hum(), -33.0f, kDbTolerance);

    // "-" as before: Next applies the first row, Save asks for a name.
    clickNext();
    expectCurrent ("Init");
    clickSlot (slotB);
    setHum (-27.0f);
    editor().getPresetSelector().triggerSave();
    auto* prompt = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    ASSERT_NE (prompt, nullptr);
    EXPECT_EQ (prompt->getName(), "Save Preset As");
    prompt->exitModalState (0);
    pumpMessages (20);

    // A new instance that was never restored still starts on Init.
    closeWindow();
    QuorvelleAudioProcessor fresh;
    auto other = quorvelle_editor_test::openEditor (fresh);
    EXPECT_EQ (dynamic_cast<QuorvelleAudioProcessorEditor&> (*other).getHeader().getStatusText(), "Init");
}

// An open window keeps its comparison through a restore, and the next window shows the same.
TEST_F (WindowMemoryTest, HostRestoreWhileOpenKeepsTheComparison)
{
    compareWithBeta();
    restoreHostState();
    reopenWindow();

    EXPECT_EQ (editor().getABControl().getActiveSlot(), slotB);
    clickSlot (slotA);
    EXPECT_NEAR (hum(), -26.6f, kDbTolerance);
    clickSlot (slotB);
    EXPECT_NEAR (hum(), -33.0f, kDbTolerance);
}

// The open window stops naming the preset the restore replaced; the slot left before keeps its own.
TEST_F (WindowMemoryTest, HostRestoreWhileOpenShowsNoPreset)
{
    compareWithBeta();
    clickRouting (false); // LINK: the next undo could change the routing
    ASSERT_TRUE (editor().isUndoMarkSet());
    restoreHostState();

    // The window notices on its next timer tick, which a loaded machine may hold back.
    for (int wait = 0; wait < 250 && shownPreset() != "-"; ++wait)
        pumpMessages (20);

    quorvelle_ui_test::saveRender ("window-open-during-restore", quorvelle_ui_test::renderComponent (editor().getHeader(), 1.0f));
    expectCurrent ("-");
    EXPECT_FALSE (editor().isUndoMarkSet()) << "the history it belonged to ended";

    clickSlot (slotA);
    expectCurrent ("Init");
    clickSlot (slotB);
    expectCurrent ("-");
    reopenWindow();
    expectCurrent ("-");
}

// A state of another version is refused and replaces nothing: with the window open or closed, the window names
// the preset that still plays, and the undo step and its routing mark stay.
TEST_F (WindowMemoryTest, RefusedHostStateLeavesThePresetAndTheHistory)
{
    for (const bool windowOpen : { true, false })
    {
        SCOPED_TRACE (windowOpen ? "window open" : "window closed");
        clickInit();
        clickNext (4);
        ASSERT_EQ (shownPreset(), "Alpha");
        clickRouting (false);
        ASSERT_TRUE (editor().isUndoMarkSet());

        QuorvelleAudioProcessor other;
        ProcessorHarness::setPlain (other, "humLevel1", -33.0f);
        auto tree = other.getCore().getStateTree();
        tree.setProperty (pellingworth::quorvelle::QuorvelleCore::stateVersionProperty, 2, nullptr);
        juce::MemoryOutputStream chunk;
        tree.writeToStream (chunk);

        if (! windowOpen)
            closeWindow();

        processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getDataSize()));

        if (! windowOpen)
            openWindow();

        pumpMessages (100);
        EXPECT_NEAR (hum(), -20.0f, kDbTolerance);
        expectCurrent ("Alpha");
        EXPECT_TRUE (editor().isUndoMarkSet());
        EXPECT_TRUE (processor.getUndoManager().canUndo());
    }
}

// Alpha in A, Beta in B: each slot names, saves and steps from its own preset, window reopened or not.
TEST_F (WindowMemoryTest, EachSlotNamesThePresetItHolds)
{
    clickNext (4);
    ASSERT_EQ (shownPreset(), "Alpha");
    clickSlot (slotB);
    expectCurrent ("Init"); // B holds the state the window opened with
    clickNext (5);
    ASSERT_EQ (shownPreset(), "Beta");

    clickSlot (slotA);
    quorvelle_ui_test::saveRender ("window-slot-a-on-alpha", quorvelle_ui_test::renderComponent (editor().getHeader(), 1.0f));
    EXPECT_NEAR (hum(), -20.0f, kDbTolerance);
    expectCurrent ("Alpha");

    reopenWindow();
    expectCurrent ("Alpha");
    clickSlot (slotB);
    EXPECT_NEAR (hum(), -21.0f, kDbTolerance);
    expectCurrent ("Beta");

    // Save writes the preset that plays, not the other slot's.
    setHum (-27.0f);
    editor().getPresetSelector().triggerSave();
    EXPECT_NEAR (storedHum ("Beta"), -27.0f, kDbTolerance);
    EXPECT_NEAR (storedHum ("Alpha"), -20.0f, kDbTolerance);

    // Next steps on from the slot's own preset.
    clickNext();
    expectCurrent ("Gamma");
    clickSlot (slotA);
    clickNext();
    expectCurrent ("Beta");
    EXPECT_NEAR (hum(), -27.0f, kDbTolerance);
}

// Two tweaks of one preset: both slots name it, as before.
TEST_F (WindowMemoryTest, TwoTweaksOfOnePresetBothNameIt)
{
    clickNext (4);
    setHum (-25.0f);
    clickSlot (slotB);
    clickInit();
    clickNext (4);
    setHum (-15.0f);
    clickSlot (slotA);
    expectCurrent ("Alpha");
    EXPECT_NEAR (hum(), -25.0f, kDbTolerance);
    clickSlot (slotB);
    expectCurrent ("Alpha");
    EXPECT_NEAR (hum(), -15.0f, kDbTolerance);
}

// LINK off and M/S on with the window's buttons, then a factory preset or Init: one undo brings that routing
// back and one redo the preset's, with the window left open or closed and opened again between the steps.
TEST_F (WindowMemoryTest, UndoAndRedoOfAPresetGiveTheSameRoutingAfterAReopen)
{
    struct Case
    {
        const char* what;
        bool init;
        bool reopen;
    };
    const Case cases[] { { "Next, window open", false, false }, { "Next, window reopened", false, true },
                         { "INIT, window open", true, false }, { "INIT, window reopened", true, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clickInit();
        clickRouting (false);
        clickRouting (true);
        ASSERT_EQ (plainOf ("link"), 0.0f);
        ASSERT_EQ (plainOf ("msMode"), 1.0f);
        setHum (-24.0f);

        if (c.init)
            clickInit();
        else
            clickNext();

        ASSERT_EQ (plainOf ("link"), 1.0f);
        ASSERT_EQ (plainOf ("msMode"), 0.0f);
        const auto presetHum = hum();

        if (c.reopen)
            reopenWindow();

        clickUndo();
        EXPECT_EQ (plainOf ("link"), 0.0f);
        EXPECT_EQ (plainOf ("msMode"), 1.0f);
        EXPECT_NEAR (hum(), -24.0f, kDbTolerance);
        EXPECT_EQ (editor().getChannelMode(), QuorvelleAudioProcessorEditor::midSide);

        if (c.reopen)
            reopenWindow();

        clickUndo (true);
        EXPECT_EQ (plainOf ("link"), 1.0f);
        EXPECT_EQ (plainOf ("msMode"), 0.0f);
        EXPECT_EQ (hum(), presetHum);

        // Once more after another reopen: no mark is left, so the routing stays.
        if (c.reopen)
            reopenWindow();

        clickUndo();
        EXPECT_EQ (plainOf ("link"), 1.0f);
        EXPECT_EQ (plainOf ("msMode"), 0.0f);
        EXPECT_NEAR (hum(), -24.0f, kDbTolerance);
    }
}
} // namespace
