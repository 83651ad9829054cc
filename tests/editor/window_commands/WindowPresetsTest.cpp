/*
 * Tests the preset list and the strip inside the window. On open, the factory rows come first and
 * the user's files follow, with Init current. The strip's next arrow, loading a row and INIT each
 * set the parameters and the names shown. Save As goes through a name prompt and writes into the
 * user's folder. The last two tests close the window while a prompt or failure alert is still
 * modal, then pump messages so JUCE's cancellation callback runs after the window is gone.
 */
#include "WindowCommandsTestKit.h"

#include "../EditorTestKit.h"
#include "editor/presets/PresetFiles.h"

using namespace quorvelle_window_test;

TEST_F (WindowTest, OpensWithTheFactoryBankAndTheUsersPresetsInitCurrent)
{
    // The file is written before the window opens so that the list built at open contains it. It
    // sets only humLevel1.
    ASSERT_TRUE (presetsFolder.getChildFile ("Mine.quorvellepreset")
                     .replaceWithText ("<QuorvellePreset name=\"Mine\"><Parameters><PARAM id=\"humLevel1\" value=\"-20\"/>"
                                       "</Parameters></QuorvellePreset>"));
    openWindow();

    auto& selector = editor->getPresetSelector();
    // The four factory rows keep a fixed order, and user presets are listed after them.
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Init", "Console Bed", "PSU Buzz", "Broadcast Snow", "Mine" }));
    EXPECT_EQ (selector.getCurrentIndex(), 0);
    EXPECT_EQ (selector.getCurrentName(), "Init");
    EXPECT_EQ (editor->getHeader().getStatusText(), "Init");

    // The strip's arrows and the browser's rows run the commands on the window's parameters.
    selector.triggerNext();
    EXPECT_EQ (selector.getCurrentName(), "Console Bed");
    EXPECT_FLOAT_EQ (plain ("humLevel1"), -38.0f);
    selector.loadEntry (row ("Mine"));
    EXPECT_EQ (editor->getHeader().getStatusText(), "Mine");
    EXPECT_FLOAT_EQ (plain ("humLevel1"), -20.0f);
    // INIT returns humLevel1 to -30 from whatever row was loaded, here from Mine's -20.
    selector.triggerInit();
    EXPECT_EQ (selector.getCurrentName(), "Init");
    EXPECT_FLOAT_EQ (plain ("humLevel1"), -30.0f);
}

TEST_F (WindowTest, SaveAsThroughThePromptWritesTheUsersFolder)
{
    setPlain ("humLevel1", -24.0f);
    editor->getPresetSelector().triggerSaveAs();
    ASSERT_TRUE (prompt.isOpen());
    // The name is typed with surrounding spaces, but the file checked below is
    // "Bass.quorvellepreset", so the name is trimmed before it is written.
    ASSERT_TRUE (prompt.accept ("  Bass  "));

    EXPECT_TRUE (presetsFolder.getChildFile ("Bass.quorvellepreset").existsAsFile());
    EXPECT_EQ (editor->getHeader().getStatusText(), "Bass");
    // Finding the new row shows that the list was rebuilt after the save.
    EXPECT_EQ (rowNames()[row ("Bass")], "Bass");
}

TEST (WindowNamePrompt, ClosingTheWindowWithThePromptOpenTouchesNothing)
{
    QuorvelleAudioProcessor processor;
    const auto folder = pellingworth::quorvelle::getPresetsFolder();
    // Starting from no folder means any file found at the end can only come from the cancelled
    // prompt.
    folder.deleteRecursively();
    {
        auto editor = quorvelle_editor_test::openEditor (processor); // the product's own prompt and dialogs
        auto* window = dynamic_cast<QuorvelleAudioProcessorEditor*> (editor.get());
        ASSERT_NE (window, nullptr);
        window->getPresetSelector().triggerSaveAs();
        // The only modal component is the name prompt that Save As opened.
        ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
    }
    // The host closed the window: JUCE now cancels the prompt and runs its callback. Under AddressSanitizer
    // any touch of the deleted window fails here.
    quorvelle_editor_test::pumpMessages (200);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, false, "*").isEmpty());
}

TEST (WindowFailureAlert, ClosingTheWindowWithTheAlertOpenTouchesNothing)
{
    QuorvelleAudioProcessor processor;
    const auto folder = pellingworth::quorvelle::getPresetsFolder();
    folder.deleteRecursively();
    // The folder is recreated because the line above deleted it. Mine is written before the editor
    // opens so that it is listed.
    folder.createDirectory();
    const auto file = folder.getChildFile ("Mine.quorvellepreset");
    ASSERT_TRUE (file.replaceWithText ("<QuorvellePreset name=\"Mine\"><Parameters><PARAM id=\"humLevel1\" value=\"-20\"/>"
                                       "</Parameters></QuorvellePreset>"));
    {
        auto editor = quorvelle_editor_test::openEditor (processor); // the product's own alert
        auto* window = dynamic_cast<QuorvelleAudioProcessorEditor*> (editor.get());
        ASSERT_NE (window, nullptr);
        window->getPresetSelector().loadEntry (window->getPresetCommands().indexOfVisiblePreset ("Mine"));
        // Making the file read-only after loading Mine stops the save from writing it, which is
        // what brings up the alert counted below.
        ASSERT_TRUE (file.setReadOnly (true));
        window->getPresetSelector().triggerSave();
        ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
    }
    // The host closed the window: JUCE now dismisses the alert and runs its callback. Under AddressSanitizer
    // any touch of the deleted window fails here.
    quorvelle_editor_test::pumpMessages (200);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // Write access is restored before the folder is removed.
    file.setReadOnly (false);
    folder.deleteRecursively();
}
