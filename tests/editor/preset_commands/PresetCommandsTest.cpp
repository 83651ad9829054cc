/*
 * Exercises the preset commands behind the preset selector: factory and user rows, stepping, save,
 * save as, rename, duplicate, delete, import, export and A/B slots. These run against a real
 * processor and real files in a presets folder that is emptied for each test. The fixture wires
 * the commands to a selector, a scripted name prompt, file dialogs that wait for the test to
 * answer, and an alert that records failures. Its callbacks count factory applications and state
 * replacements and copy the current name into statusText. Results are read back from disk through
 * storedHumLevel and from the processor through plainValues.
 */
#include "editor/FactoryBank.h"
#include "editor/PresetCommands.h"
#include "editor/presets/PresetDocument.h"
#include "editor/presets/PresetFileName.h"
#include "editor/presets/UntrustedXml.h"
#include "engine/core/ParameterIds.h"
#include "platform/UserFolders.h"
#include "processor/QuorvelleAudioProcessor.h"
#include "support/FileModesBindRoot.h"
#include "support/FileSizeLimit.h"
#include "support/ProcessorHarness.h"
#include "support/ScopedTemporaryFolder.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedNamePrompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace pellingworth::quorvelle;
using FileDialogs = pellingworth::platform::FileDialogs;
namespace platform = pellingworth::platform;

namespace
{
constexpr const char* kExtension = ".quorvellepreset";

std::vector<float> plainValues (QuorvelleAudioProcessor& processor)
{
    // Values come back in kParameterIds order, so index i matches ParamIndex i, as the lane checks
    // below rely on.
    std::vector<float> values;
    for (const auto* id : kParameterIds)
        values.push_back (ProcessorHarness::getPlain (processor, id));
    return values;
}

// Every parameter away from its default; the lanes differ from each other unless link is on.
void setDistinctValues (QuorvelleAudioProcessor& processor, bool link, float offset)
{
    // Link is set first and skipped in the loop, so none of the normalised writes below overwrites
    // it.
    ProcessorHarness::setPlain (processor, "link", link ? 1.0f : 0.0f);
    // Each other parameter gets the normalised value 0.13 + offset + 0.071·i, wrapped into [0, 1)
    // by fmod. With offset 0, i = 1 gives 0.201, and i = 13 gives 1.053, which wraps to 0.053.
    for (size_t i = 0; i < kParameterIds.size(); ++i)
        if (static_cast<ParamIndex> (i) != ParamIndex::link)
            processor.getValueTreeState().getParameter (kParameterIds[i])->setValueNotifyingHost (
                std::fmod (0.13f + offset + 0.071f * static_cast<float> (i), 1.0f));
}

// A preset document holding one distinctive hum level.
juce::String presetText (const juce::String& name, float humLevel1)
{
    // The document holds the fixed description "kept", link off and one humLevel1 value, which
    // tests read back to tell presets apart.
    return "<QuorvellePreset name=\"" + name + "\" description=\"kept\" created=\"2026-01-01T00:00:00.000Z\">"
           "<Parameters><PARAM id=\"humLevel1\" value=\"" + juce::String (humLevel1) + "\"/>"
           "<PARAM id=\"link\" value=\"0.0\"/></Parameters></QuorvellePreset>";
}

// The humLevel1 a preset file stores, or NaN.
float storedHumLevel (const juce::File& file)
{
    // An unreadable or non-preset file yields NaN, which no float comparison matches, so a check
    // against such a file fails.
    const auto document = UntrustedXml::readFile (file);
    if (document == nullptr)
        return std::numeric_limits<float>::quiet_NaN();
    // Takes the first humLevel1 found across all Parameters children.
    for (const auto* parameters : document->getChildWithTagNameIterator ("Parameters"))
        for (const auto* param : parameters->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == "humLevel1")
                return static_cast<float> (param->getDoubleAttribute ("value"));
    return std::numeric_limits<float>::quiet_NaN();
}

// Keeps what the failure alert would have told the user.
struct RecordingFailureAlert final : FailureAlert
{
    // Records each title and message in call order, so a test can count alerts and read their
    // text.
    void show (const juce::String& title, const juce::String& message) override { shown.push_back ({ title, message }); }

    std::vector<std::pair<juce::String, juce::String>> shown;
};

// The window's side of the preset commands, with a scripted prompt and file dialogs, in the test's HOME.
class PresetCommandsTest : public testing::Test
{
public:
    void SetUp() override
    {
        // Deleting and recreating the folder gives each test an empty presets folder, even if an
        // earlier run left files behind.
        folder = getPresetsFolder();
        folder.deleteRecursively();
        folder.createDirectory();
        commands = std::make_unique<PresetCommands> (processor.getCore(), selector, folder, platform::UserFolders::userHome(),
                                                     PresetCommands::Seams { dialogs, prompt, alert }, processor.getWindowMemory());
        // The reset path both restores parameter defaults and marks Init as current; the table
        // tests call it to start each case from Init.
        commands->resetToInit = [this] {
            resetParametersToDefaults (processor.getValueTreeState(), processor.getUndoManager());
            commands->markInitCurrent();
        };
        commands->onFactoryPresetApplied = [this] { ++factoryApplied; };
        commands->onStateReplaced = [this] { ++stateReplaced; };
        commands->onCurrentNameChanged = [this] (const juce::String& name) { statusText = name; };
        // The callbacks are assigned before the selector is connected and the list is first built,
        // so that first build already reports "Init" into statusText.
        commands->connectSelector();
        commands->setupPresets();
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File writeFile (const juce::String& fileName, const juce::String& text)
    {
        const auto file = folder.getChildFile (fileName);
        EXPECT_TRUE (file.replaceWithText (text));
        // Rebuilds the rows so the new file shows up at once.
        commands->setupPresets();
        return file;
    }

    juce::StringArray rowNames() const
    {
        juce::StringArray names;
        for (const auto& entry : selector.getEntries())
            names.add (entry.name);
        return names;
    }

    juce::StringArray fileNames() const
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
            names.add (file.getFileName());
        // A case-sensitive sort: "A_ 2…" comes before "A_.…" because a space sorts before a dot,
        // and "Bass…" comes before "bass…".
        names.sort (false);
        return names;
    }

    // Maps a visible name to its row; rows that share a name are told apart through getRowFile
    // instead.
    int row (const juce::String& name) const { return commands->indexOfVisiblePreset (name); }
    juce::String currentName() const { return selector.getCurrentName(); }

    QuorvelleAudioProcessor processor;
    pellingworth::ui_pro::controls::PresetSelector selector;
    quorvelle_test::ScriptedFileDialogs dialogs;
    quorvelle_test::ScriptedNamePrompt prompt;
    RecordingFailureAlert alert;
    juce::File folder;
    std::unique_ptr<PresetCommands> commands;
    int factoryApplied = 0;
    int stateReplaced = 0;
    juce::String statusText;
};
} // namespace

TEST_F (PresetCommandsTest, FactoryBankThenUserFilesAsSelectorRows)
{
    writeFile ("zeta.quorvellepreset", presetText ("Zeta", -20.0f));
    writeFile ("Alpha.quorvellepreset", presetText ("Alpha", -21.0f));

    // Factory rows come first in bank order, then the user rows, and after setup Init at row 0 is
    // current.
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Init", "Console Bed", "PSU Buzz", "Broadcast Snow", "Alpha", "Zeta" }));
    EXPECT_EQ (commands->getCurrentPresetIndex(), 0);
    EXPECT_EQ (selector.getCurrentIndex(), 0);
    EXPECT_EQ (selector.getPresetCount(), 6);
    EXPECT_EQ (currentName(), "Init");
    EXPECT_EQ (statusText, "Init");

    const auto& entries = selector.getEntries();
    for (int i = 0; i < 6; ++i)
    {
        const auto& entry = entries[static_cast<size_t> (i)];
        const bool factory = i < kNumFactoryPresets;
        EXPECT_EQ (entry.id, i);
        // Source 1 marks factory rows and 2 marks user rows; rows below kNumFactoryPresets are
        // factory.
        EXPECT_EQ (entry.source, factory ? 1 : 2) << entry.name;
        EXPECT_EQ (entry.current, i == 0) << entry.name;
        EXPECT_EQ (entry.category, factory ? "Factory" : "User") << entry.name;
        EXPECT_EQ (entry.mode, factory ? "Stereo" : "User") << entry.name;
        EXPECT_EQ (entry.author, "Pellingworth");
        EXPECT_FALSE (entry.favourite);
        EXPECT_FALSE (entry.recent);
    }
    EXPECT_EQ (entries[1].description, getFactoryPresets()[1].description);
    // A user row's description comes from its file's description attribute.
    EXPECT_EQ (entries[4].description, "kept");
}

TEST_F (PresetCommandsTest, PreviousAndNextWrap)
{
    struct Step
    {
        const char* from;
        int delta;
        const char* to;
    };
    const Step factoryOnly[] = { { "Broadcast Snow", 1, "Init" }, { "Init", -1, "Broadcast Snow" }, { "Console Bed", 1, "PSU Buzz" },
                                 { "PSU Buzz", -1, "Console Bed" } };

    for (const auto& step : factoryOnly)
    {
        // Loading by name makes each step start from a known preset.
        commands->loadVisiblePreset (row (step.from));
        selector.triggerNext(); // the selector's arrows run the commands
        selector.triggerPrevious();
        // Next then Previous through the selector must land back where it began, before the
        // commands are stepped directly.
        ASSERT_EQ (currentName(), step.from);
        commands->stepPreset (step.delta);
        // With no user files the factory bank wraps on itself: the last factory row plus one is
        // Init, and Init minus one is the last factory row.
        EXPECT_EQ (currentName(), step.to) << step.from << " " << step.delta;
    }

    writeFile ("Last.quorvellepreset", presetText ("Last", -22.0f));
    commands->loadVisiblePreset (row ("Last"));
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -22.0f);
    // With a user file the wrap covers the whole list: its row plus one is Init, and Init minus
    // one reloads that file's -22.
    commands->stepPreset (1);
    EXPECT_EQ (currentName(), "Init");
    commands->stepPreset (-1);
    EXPECT_EQ (currentName(), "Last");
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -22.0f);
}

TEST_F (PresetCommandsTest, WithNoCurrentPresetBothArrowsApplyTheFirstRow)
{
    for (const int delta : { -1, 1 })
    {
        // What plays after a host's restore is no preset.
        commands->loadVisiblePreset (2);
        commands->makeNoPresetCurrent();
        ASSERT_EQ (commands->getCurrentPresetIndex(), -1);
        EXPECT_EQ (selector.getCurrentName(), "-");
        EXPECT_EQ (statusText, "-");
        // With no preset current, the selector shows "-" yet keeps index 0.
        EXPECT_EQ (selector.getCurrentIndex(), 0);

        // Either direction applies row 0, instead of adding the step to -1.
        commands->stepPreset (delta);
        EXPECT_EQ (commands->getCurrentPresetIndex(), 0) << delta;
    }
}

TEST_F (PresetCommandsTest, EachCommandOnDiskAndAsCurrentRow)
{
    using Rig = PresetCommandsTest;
    struct Case
    {
        const char* name;
        std::function<void (Rig&)> run;
        juce::StringArray files;
        const char* current;
        const char* promptTitle; // "" when no prompt is expected
        const char* promptName;
    };

    // Writes a user preset and loads it, so the case starts with a user row current.
    const auto startWithBass = [] (Rig& rig) {
        rig.writeFile ("Bass.quorvellepreset", presetText ("Bass", -25.0f));
        rig.commands->loadVisiblePreset (rig.row ("Bass"));
    };

    const Case cases[] = {
        { "save as trims the name", [] (Rig& rig) { rig.selector.triggerSaveAs(); rig.prompt.accept ("  Bass  "); },
          { "Bass.quorvellepreset" }, "Bass", "Save Preset As", "My Preset" },
        { "save with a factory preset asks for a name", [] (Rig& rig) {
              // Save on a factory row writes no factory file; it prompts as Save As with the
              // default name.
              rig.commands->loadVisiblePreset (rig.row ("PSU Buzz"));
              rig.selector.triggerSave();
              rig.prompt.accept ("Buzz Copy"); },
          { "Buzz Copy.quorvellepreset" }, "Buzz Copy", "Save Preset As", "My Preset" },
        { "save as cancelled", [] (Rig& rig) { rig.commands->savePresetAs(); rig.prompt.cancel(); }, {}, "Init", "Save Preset As", "My Preset" },
        { "save as with a blank name", [] (Rig& rig) { rig.commands->savePresetAs(); rig.prompt.accept ("   "); }, {}, "Init", "Save Preset As", "My Preset" },
        { "save writes the current preset's own file", [startWithBass] (Rig& rig) {
              startWithBass (rig);
              ProcessorHarness::setPlain (rig.processor, "humLevel1", -12.0f);
              rig.selector.triggerSave(); },
          { "Bass.quorvellepreset" }, "Bass", "", "" },
        { "rename the selected row", [startWithBass] (Rig& rig) {
              startWithBass (rig);
              // Selecting the row in the selector picks the target for the selector's Rename.
              rig.selector.selectEntry (rig.row ("Bass"));
              rig.selector.triggerRename();
              rig.prompt.accept ("Lead"); },
          { "Lead.quorvellepreset" }, "Lead", "Rename Preset", "Bass" },
        { "rename to the same name", [startWithBass] (Rig& rig) {
              startWithBass (rig);
              // Renaming to the name it already has keeps the one file, and the preset stays
              // current.
              rig.commands->renamePreset (rig.row ("Bass"));
              rig.prompt.accept ("Bass"); },
          { "Bass.quorvellepreset" }, "Bass", "Rename Preset", "Bass" },
        { "rename a factory preset does nothing", [] (Rig& rig) { rig.commands->renamePreset (rig.row ("PSU Buzz")); }, {}, "Init", "", "" },
        { "duplicate a factory preset", [] (Rig& rig) {
              rig.commands->loadVisiblePreset (rig.row ("PSU Buzz"));
              // The duplicate prompt offers the row's name with " Copy" appended.
              rig.commands->duplicatePreset (rig.row ("PSU Buzz"));
              rig.prompt.accept ("PSU Buzz Copy"); },
          { "PSU Buzz Copy.quorvellepreset" }, "PSU Buzz Copy", "Duplicate Preset", "PSU Buzz Copy" },
        { "delete the current preset keeps the sound and marks Init", [startWithBass] (Rig& rig) {
              startWithBass (rig);
              rig.selector.selectEntry (rig.row ("Bass"));
              // Deleting the current preset's file keeps the parameters and marks Init as current.
              rig.selector.triggerDelete(); },
          {}, "Init", "", "" },
        { "delete another row keeps the current one", [startWithBass] (Rig& rig) {
              rig.writeFile ("Alto.quorvellepreset", presetText ("Alto", -26.0f));
              startWithBass (rig);
              rig.commands->deletePreset (rig.row ("Alto")); },
          { "Bass.quorvellepreset" }, "Bass", "", "" },
        { "delete a factory preset does nothing", [] (Rig& rig) { rig.commands->deletePreset (rig.row ("Console Bed")); }, {}, "Init", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from an empty folder, Init parameters, fresh rows and no recorded
        // questions, so no case sees another's files or prompts.
        folder.deleteRecursively();
        folder.createDirectory();
        commands->resetToInit();
        commands->setupPresets();
        prompt.questions.clear();

        c.run (*this);

        EXPECT_EQ (fileNames(), c.files);
        EXPECT_EQ (currentName(), c.current);
        EXPECT_EQ (statusText, c.current);
        // Every case has either answered its prompt or never opened one.
        EXPECT_FALSE (prompt.isOpen());

        // An empty title means the command must not ask at all, as with Save on a user row, the
        // deletes and the factory rename.
        if (juce::String (c.promptTitle).isEmpty())
        {
            EXPECT_TRUE (prompt.questions.empty());
        }
        else
        {
            ASSERT_EQ (prompt.questions.size(), 1u);
            EXPECT_EQ (prompt.questions[0].title, c.promptTitle);
            EXPECT_EQ (prompt.questions[0].initialName, c.promptName);
        }
    }
}

TEST_F (PresetCommandsTest, SaveKeepsTheDescriptionAndDeleteLeavesTheSound)
{
    const auto file = writeFile ("Bass.quorvellepreset", presetText ("Bass", -25.0f));
    commands->loadVisiblePreset (row ("Bass"));
    ProcessorHarness::setPlain (processor, "humLevel1", -12.0f);
    commands->saveCurrentPreset();

    EXPECT_FLOAT_EQ (storedHumLevel (file), -12.0f);
    // Save rewrites the parameter values but carries over the file's description attribute.
    EXPECT_EQ (UntrustedXml::readFile (file)->getStringAttribute ("description"), "kept");

    const auto before = plainValues (processor);
    commands->deletePreset (row ("Bass"));
    EXPECT_FALSE (file.exists());
    // Deleting removes only the file; the parameters stay as they were.
    EXPECT_EQ (plainValues (processor), before);
}

TEST_F (PresetCommandsTest, RowsActOnTheirOwnFileNotOnAnotherOfTheSameName)
{
    // Two presets named "Bass": one in its name's file, one copied in by hand under another file name.
    const auto own = writeFile ("Bass.quorvellepreset", presetText ("Bass", -25.0f));
    const auto copied = writeFile ("copied in.quorvellepreset", presetText ("Bass", -31.0f));
    const int copiedRow = 5; // "Bass…" sorts before "copied in…"
    // getRowFile ties each row to its own file, which is what lets two rows share a preset name.
    ASSERT_EQ (commands->getRowFile (copiedRow), copied);

    commands->loadVisiblePreset (copiedRow);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -31.0f);
    EXPECT_EQ (commands->getCurrentPresetIndex(), copiedRow);

    ProcessorHarness::setPlain (processor, "humLevel1", -30.0f);
    commands->saveCurrentPreset();
    // Save writes to the file the current row came from, while the other file of the same name
    // keeps its -25.
    EXPECT_FLOAT_EQ (storedHumLevel (copied), -30.0f);
    EXPECT_FLOAT_EQ (storedHumLevel (own), -25.0f);

    commands->renamePreset (commands->getCurrentPresetIndex());
    ASSERT_TRUE (prompt.accept ("Sub"));
    // Renaming the copied row writes "Sub" and removes the copied file, and the other "Bass" file
    // is still left alone.
    EXPECT_FALSE (copied.exists());
    EXPECT_FLOAT_EQ (storedHumLevel (own), -25.0f);
    EXPECT_EQ (currentName(), "Sub");

    commands->deletePreset (row ("Sub"));
    EXPECT_TRUE (own.existsAsFile());
    EXPECT_EQ (fileNames(), juce::StringArray ({ "Bass.quorvellepreset" }));
}

// The presets folder links to a synced folder whose preset links up and out of it. Save writes the preset the
// row was loaded from, never a new file where the link's path as written leads; a preset that cannot be
// written is left as it was, and nothing appears anywhere else.
TEST_F (PresetCommandsTest, SaveThroughALinkedPresetsFolderWritesThePresetTheLinkNames)
{
    const quorvelle_test::ScopedTemporaryFolder synced { "synced-presets" };
    const auto real = synced.getFile().getChildFile ("Shared").getChildFile ("Bass.quorvellepreset");
    const auto syncedPresets = synced.getFile().getChildFile ("presets");
    ASSERT_TRUE (syncedPresets.createDirectory());
    ASSERT_TRUE (real.getParentDirectory().createDirectory());
    ASSERT_TRUE (real.replaceWithText (presetText ("Bass", -25.0f)));
    ASSERT_TRUE (folder.deleteRecursively());
    // The presets folder itself becomes a symbolic link to the synced folder.
    ASSERT_TRUE (syncedPresets.createSymbolicLink (folder, false));
    // The relative target resolves from the synced folder's real location to the file under
    // Shared.
    ASSERT_TRUE (juce::File::createSymbolicLink (syncedPresets.getChildFile ("Bass.quorvellepreset"),
                                                 "../Shared/Bass.quorvellepreset", false));
    // Where ".." taken before the linked folder is followed would lead.
    const auto decoy = folder.getParentDirectory().getChildFile ("Shared");
    ASSERT_TRUE (decoy.createDirectory());
    // The rows are rebuilt only after both links are in place.
    commands->setupPresets();

    commands->loadVisiblePreset (row ("Bass"));
    ProcessorHarness::setPlain (processor, "humLevel1", -12.0f);
    commands->saveCurrentPreset();
    // The save reached the real file the link names, not the decoy.
    EXPECT_FLOAT_EQ (storedHumLevel (real), -12.0f);

    ProcessorHarness::setPlain (processor, "humLevel1", -40.0f);
    commands->setupPresets();
    commands->loadVisiblePreset (row ("Bass"));
    // Reloading after setting a different level shows that the load reads the real file back.
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -12.0f);
    EXPECT_EQ (currentName(), "Bass");

    ASSERT_TRUE (real.setReadOnly (true));
    ProcessorHarness::setPlain (processor, "humLevel1", -6.0f);
    // The real file is now read-only, so this save fails.
    commands->saveCurrentPreset();
    EXPECT_FLOAT_EQ (storedHumLevel (real), -12.0f);
    EXPECT_EQ (fileNames(), juce::StringArray ({ "Bass.quorvellepreset" }));
    // The failed save left no new file beside the real one, in the presets folder or in the decoy.
    EXPECT_EQ (real.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    EXPECT_EQ (decoy.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    // The decoy lies beside the presets folder, outside what TearDown removes.
    decoy.deleteRecursively();
}

TEST_F (PresetCommandsTest, UserPresetWithLinkOffLoadsExactlyAndClearsTheHistory)
{
    setDistinctValues (processor, false, 0.0f);
    const auto saved = plainValues (processor);
    // The two lanes really differ, so an exact round trip shows that each lane was stored and
    // loaded on its own.
    ASSERT_NE (saved[static_cast<size_t> (ParamIndex::humLevel1)], saved[static_cast<size_t> (ParamIndex::humLevel2)]);
    commands->savePresetAs();
    ASSERT_TRUE (prompt.accept ("Wide"));

    commands->loadVisiblePreset (row ("Console Bed"));
    // Loading a factory row reports through onFactoryPresetApplied.
    EXPECT_EQ (factoryApplied, 1);
    ASSERT_NE (plainValues (processor), saved);

    commands->loadVisiblePreset (row ("Wide"));
    EXPECT_EQ (plainValues (processor), saved);
    // Loading a user preset reports through onStateReplaced instead, restores every value exactly
    // and clears the undo history.
    EXPECT_EQ (stateReplaced, 1);
    EXPECT_EQ (currentName(), "Wide");
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

TEST_F (PresetCommandsTest, ImportAppliesThePresetSoSaveKeepsItsValues)
{
    const auto outside = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Outside Import.xml");
    ASSERT_TRUE (outside.replaceWithText (presetText ("Imported", -19.0f)));
    writeFile ("Imported.quorvellepreset", presetText ("Imported", -40.0f)); // taken: the import becomes "Imported 2"
    // -50 differs from both files, so the check after the import shows the imported value was
    // applied.
    ProcessorHarness::setPlain (processor, "humLevel1", -50.0f);

    selector.triggerImport();
    ASSERT_EQ (dialogs.requests.size(), 1u);
    EXPECT_EQ (dialogs.requests[0].title, "Import Quorvelle preset");
    EXPECT_EQ (dialogs.requests[0].patterns, "*.quorvellepreset;*.xml;*.preset");
    EXPECT_EQ (dialogs.requests[0].mode, FileDialogs::Mode::open);
    EXPECT_EQ (dialogs.requests[0].initialFile, juce::File());
    // Answering the scripted dialog runs the import.
    ASSERT_TRUE (dialogs.answer (outside));

    // The name "Imported" is taken, so the import is listed as "Imported 2" and applied.
    EXPECT_EQ (currentName(), "Imported 2");
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -19.0f);

    commands->saveCurrentPreset();
    // Save after the import writes the new file and leaves the older "Imported" file at -40.
    EXPECT_FLOAT_EQ (storedHumLevel (folder.getChildFile ("Imported 2.quorvellepreset")), -19.0f);
    EXPECT_FLOAT_EQ (storedHumLevel (folder.getChildFile ("Imported.quorvellepreset")), -40.0f);

    // A cancelled dialog or a file without parameters changes nothing.
    const auto rows = rowNames();
    commands->importPreset();
    // An empty File answers as a cancelled dialog.
    ASSERT_TRUE (dialogs.answer ({}));
    // A document without parameters must be refused.
    ASSERT_TRUE (outside.replaceWithText ("<svg/>"));
    commands->importPreset();
    ASSERT_TRUE (dialogs.answer (outside));
    EXPECT_EQ (rowNames(), rows);
    EXPECT_EQ (currentName(), "Imported 2");
    outside.deleteFile();
}

TEST_F (PresetCommandsTest, ExportWritesTheChosenFileWithTheRowsName)
{
    const auto home = platform::UserFolders::userHome();
    writeFile ("Bass.quorvellepreset", presetText ("Bass", -25.0f));
    // PSU Buzz is loaded and left unchanged, so the level on screen equals its stored -30.
    commands->loadVisiblePreset (row ("PSU Buzz"));

    struct Case
    {
        const char* row;
        const char* offered;
        float humLevel1;
    };
    // The current row writes the sound on screen; another row its own stored sound.
    const Case cases[] = { { "PSU Buzz", "PSU Buzz.quorvellepreset", -30.0f },
                           { "Bass", "Bass.quorvellepreset", -25.0f },
                           { "Broadcast Snow", "Broadcast Snow.quorvellepreset", findFactoryPreset ("Broadcast Snow")->humLevelDb } };
    // Broadcast Snow's stored level differs from what plays, so its export shows that a row that
    // is not current writes its own values.
    ASSERT_NE (cases[2].humLevel1, ProcessorHarness::getPlain (processor, "humLevel1"));

    for (const auto& c : cases)
    {
        dialogs.requests.clear();
        selector.selectEntry (row (c.row));
        selector.triggerExport();
        ASSERT_EQ (dialogs.requests.size(), 1u) << c.row;
        EXPECT_EQ (dialogs.requests[0].title, "Export Quorvelle preset");
        EXPECT_EQ (dialogs.requests[0].patterns, "*.quorvellepreset");
        EXPECT_EQ (dialogs.requests[0].mode, FileDialogs::Mode::save);
        // The save dialog offers the row's name with the preset extension in the user's home
        // folder.
        EXPECT_EQ (dialogs.requests[0].initialFile, home.getChildFile (c.offered));

        const auto target = home.getChildFile ("exported").getChildFile (c.offered);
        target.getParentDirectory().createDirectory();
        ASSERT_TRUE (dialogs.answer (target));
        EXPECT_FLOAT_EQ (storedHumLevel (target), c.humLevel1) << c.row;
        // The exported document carries the row's name.
        EXPECT_EQ (UntrustedXml::readFile (target)->getStringAttribute ("name"), c.row);
    }

    EXPECT_EQ (fileNames(), juce::StringArray ({ "Bass.quorvellepreset" })); // the list is not touched
    home.getChildFile ("exported").deleteRecursively();
}

TEST_F (PresetCommandsTest, AnswersAfterTheCommandsAreGoneDoNothing)
{
    commands->savePresetAs();
    // Destroys the commands while their prompt is still open.
    commands.reset();
    // The prompt still delivers the answer, but nothing happens and no file appears.
    EXPECT_TRUE (prompt.accept ("Late"));

    // The second instance gets an empty home folder and is again destroyed before its dialog is
    // answered.
    commands = std::make_unique<PresetCommands> (processor.getCore(), selector, folder, juce::File(), PresetCommands::Seams { dialogs, prompt, alert },
                                                 processor.getWindowMemory());
    commands->importPreset();
    commands.reset();
    EXPECT_TRUE (dialogs.answer (folder.getChildFile ("whatever.xml")));
    EXPECT_EQ (fileNames(), juce::StringArray());
}

TEST_F (PresetCommandsTest, SaveAsAndDuplicateNeverReplaceAnotherPreset)
{
    // "A?" and "A!" fold to one file-name stem; the second must not take the first one's file.
    using Rig = PresetCommandsTest;
    struct Case
    {
        const char* name;
        std::function<void (Rig&)> makeSecond;
    };
    const Case cases[] = {
        { "save as", [] (Rig& rig) { rig.selector.triggerSaveAs(); } },
        { "duplicate", [] (Rig& rig) {
              rig.selector.selectEntry (rig.row ("A?"));
              rig.selector.triggerDuplicate(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        folder.deleteRecursively();
        folder.createDirectory();
        // Clearing the folder and rebuilding the rows gives each case a fresh start.
        commands->setupPresets();

        ProcessorHarness::setPlain (processor, "humLevel1", -21.0f);
        commands->savePresetAs();
        // "A?" is saved with -21 under the stem with the punctuation replaced.
        ASSERT_TRUE (prompt.accept ("A?"));
        ProcessorHarness::setPlain (processor, "humLevel1", -22.0f);

        c.makeSecond (*this);
        // "A!" maps to the same stem, so both the file and the name get " 2": file "A_ 2", name
        // "A! 2". The first file keeps its -21.
        ASSERT_TRUE (prompt.accept ("A!"));

        ASSERT_EQ (fileNames(), juce::StringArray ({ "A_ 2.quorvellepreset", "A_.quorvellepreset" }));
        EXPECT_FLOAT_EQ (storedHumLevel (folder.getChildFile ("A_.quorvellepreset")), -21.0f);
        EXPECT_FLOAT_EQ (storedHumLevel (folder.getChildFile ("A_ 2.quorvellepreset")), -22.0f);
        EXPECT_TRUE (rowNames().contains ("A?"));
        EXPECT_EQ (currentName(), "A! 2");

        // Each row still loads its own file's value.
        commands->loadVisiblePreset (row ("A?"));
        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -21.0f);
        commands->loadVisiblePreset (row ("A! 2"));
        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -22.0f);
    }
}

TEST_F (PresetCommandsTest, DuplicateOfAFactoryRowThatIsNotLoadedHoldsThatPresetsValues)
{
    // The factory bank's "PSU Buzz" row, as plain values; what the preset leaves alone keeps Init's defaults.
    const std::map<juce::String, float> psuBuzz {
        { "link", 1.0f },         { "msMode", 0.0f },          { "laneEnable1", 1.0f },     { "laneEnable2", 1.0f },
        { "character", 1.0f },    { "humLevel1", -30.0f },     { "humLevel2", -30.0f },     { "brightness1", 0.55f },
        { "brightness2", 0.55f }, { "warmth1", 0.06f },        { "warmth2", 0.06f },        { "driftAmount1", 0.15f },
        { "driftAmount2", 0.15f }, { "rippleAmount1", 0.65f }, { "rippleAmount2", 0.65f },  { "hashAmount1", 0.20f },
        { "hashAmount2", 0.20f }, { "stereoSpread", 0.20f },   { "mismatchAmount", 0.08f }, { "outGain1", -0.5f },
        { "outGain2", -0.5f },
    };

    ASSERT_EQ (currentName(), "Init");
    const auto before = plainValues (processor);
    selector.selectEntry (row ("PSU Buzz"));
    selector.triggerDuplicate();
    ASSERT_TRUE (prompt.accept ("My Buzz"));

    const auto file = folder.getChildFile ("My Buzz.quorvellepreset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (currentName(), "Init") << "the loaded preset stays current";
    EXPECT_EQ (selector.getSelectedEntry()->name, "My Buzz");
    EXPECT_EQ (plainValues (processor), before) << "duplicating applies nothing";

    const auto document = UntrustedXml::readFile (file);
    ASSERT_NE (document, nullptr);
    const auto* parameters = document->getChildByName ("Parameters");
    ASSERT_NE (parameters, nullptr);
    for (size_t i = 0; i < kParameterIds.size(); ++i)
    {
        const juce::String id (kParameterIds[i]);
        // Every parameter is written to the copy and is looked up by its id attribute.
        const auto* param = parameters->getChildByAttribute ("id", id);
        ASSERT_NE (param, nullptr) << id;
        const auto found = psuBuzz.find (id);
        // Parameters outside the map expect the value from before, because Init was current when
        // the copy was made.
        const auto expected = found != psuBuzz.end() ? found->second : before[i];
        // The tolerance allows for float rounding in the stored text.
        EXPECT_NEAR (param->getDoubleAttribute ("value"), expected, 1.0e-4) << id;
    }

    // Loaded, the copy sounds exactly as the factory preset applied now does.
    commands->loadVisiblePreset (row ("My Buzz"));
    const auto copy = plainValues (processor);
    commands->loadVisiblePreset (row ("PSU Buzz"));
    const auto factory = plainValues (processor);
    for (size_t i = 0; i < copy.size(); ++i)
        EXPECT_NEAR (copy[i], factory[i], 1.0e-4f) << kParameterIds[i];
}

TEST_F (PresetCommandsTest, SaveAsWithAUserPresetsExactNameUpdatesThatPreset)
{
    struct Case
    {
        const char* what;
        const char* loaded;
        const char* typed;
        juce::StringArray files;
        const char* current;
        float bassLevel;
    };
    const Case cases[] = {
        { "the loaded preset's own name", "Bass", "  Bass  ", { "Alto.quorvellepreset", "Bass.quorvellepreset" }, "Bass", -12.0f },
        { "another user preset's name", "Alto", "Bass", { "Alto.quorvellepreset", "Bass.quorvellepreset" }, "Bass", -12.0f },
        { "from a factory preset", "PSU Buzz", "Bass", { "Alto.quorvellepreset", "Bass.quorvellepreset" }, "Bass", -12.0f },
        { "another letter case is another preset", "Bass", "bass",
          { "Alto.quorvellepreset", "Bass.quorvellepreset", "bass.quorvellepreset" }, "bass", -25.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        folder.createDirectory();
        const auto bass = writeFile ("Bass.quorvellepreset", presetText ("Bass", -25.0f));
        writeFile ("Alto.quorvellepreset", presetText ("Alto", -26.0f));
        // Each case loads its starting preset, then changes the level, so an overwrite shows as
        // -12.
        commands->loadVisiblePreset (row (c.loaded));
        ProcessorHarness::setPlain (processor, "humLevel1", -12.0f);

        selector.triggerSaveAs();
        ASSERT_TRUE (prompt.accept (c.typed));

        // A typed name that matches an existing user preset exactly after trimming overwrites that
        // preset's file with -12 and keeps its description. A name that differs only in letter
        // case writes a new "bass" file and leaves "Bass" at -25.
        EXPECT_EQ (fileNames(), c.files);
        EXPECT_EQ (currentName(), c.current);
        EXPECT_FLOAT_EQ (storedHumLevel (bass), c.bassLevel);
        EXPECT_EQ (UntrustedXml::readFile (bass)->getStringAttribute ("description"), "kept");
        // Alto's file is never touched, even when Alto was the loaded preset.
        EXPECT_FLOAT_EQ (storedHumLevel (folder.getChildFile ("Alto.quorvellepreset")), -26.0f);
    }
}

TEST_F (PresetCommandsTest, DuplicateOfARowThatIsNotLoadedLeavesTheLoadedPresetCurrent)
{
    const auto bass = writeFile ("Bass.quorvellepreset", presetText ("Bass", -25.0f));
    writeFile ("Alto.quorvellepreset", presetText ("Alto", -26.0f));
    commands->loadVisiblePreset (row ("Bass"));
    // The -14 on screen differs from Alto's stored -26, which tells which of the two the copy
    // holds.
    ProcessorHarness::setPlain (processor, "humLevel1", -14.0f);

    selector.selectEntry (row ("Alto"));
    selector.triggerDuplicate();
    ASSERT_TRUE (prompt.accept ("Alto Copy"));
    const auto copy = folder.getChildFile ("Alto Copy.quorvellepreset");
    // A copy of a row that is not loaded holds that row's stored values; the loaded preset stays
    // current and only the selection moves to the copy.
    EXPECT_FLOAT_EQ (storedHumLevel (copy), -26.0f);
    EXPECT_EQ (currentName(), "Bass");
    EXPECT_EQ (statusText, "Bass");
    EXPECT_EQ (selector.getSelectedEntry()->name, "Alto Copy");
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -14.0f);

    // Save and Export still act on the loaded preset.
    commands->saveCurrentPreset();
    EXPECT_FLOAT_EQ (storedHumLevel (bass), -14.0f);
    EXPECT_FLOAT_EQ (storedHumLevel (copy), -26.0f);
    // Exports the current row; the next lines answer its save dialog.
    commands->exportPreset (commands->getCurrentPresetIndex());
    const auto exported = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("exported bass.quorvellepreset");
    ASSERT_TRUE (dialogs.answer (exported));
    EXPECT_FLOAT_EQ (storedHumLevel (exported), -14.0f);
    EXPECT_EQ (UntrustedXml::readFile (exported)->getStringAttribute ("name"), "Bass");
    exported.deleteFile();

    // A copy of the loaded row holds what plays and becomes current.
    ProcessorHarness::setPlain (processor, "humLevel1", -15.0f);
    selector.selectEntry (row ("Bass"));
    selector.triggerDuplicate();
    ASSERT_TRUE (prompt.accept ("Bass Copy"));
    // A copy of the loaded row stores the -15 now playing, not Bass's file value.
    EXPECT_FLOAT_EQ (storedHumLevel (folder.getChildFile ("Bass Copy.quorvellepreset")), -15.0f);
    EXPECT_EQ (currentName(), "Bass Copy");
    EXPECT_EQ (selector.getSelectedEntry()->name, "Bass Copy");
}

TEST_F (PresetCommandsTest, ExportIntoThePresetsFolderListsWhatTheFileNowHolds)
{
    const auto alto = writeFile ("Alto.quorvellepreset", presetText ("Alto", -26.0f));
    commands->loadVisiblePreset (row ("PSU Buzz"));
    ProcessorHarness::setPlain (processor, "humLevel1", -17.0f);

    // Exporting onto an existing file in the presets folder overwrites Alto's file with PSU Buzz's
    // sound on screen.
    commands->exportPreset (row ("PSU Buzz"));
    ASSERT_TRUE (dialogs.answer (alto));

    // The rows are rebuilt from disk, so row 4 now shows the name inside the file, "PSU Buzz",
    // while its file is still Alto's.
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Init", "Console Bed", "PSU Buzz", "Broadcast Snow", "PSU Buzz" }));
    EXPECT_EQ (commands->getRowFile (4), alto);
    // Loading Init first resets the level, so the -17 after loading row 4 must come from the file.
    commands->loadVisiblePreset (row ("Init"));
    commands->loadVisiblePreset (4);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -17.0f);
}

TEST_F (PresetCommandsTest, ALongTakenNameKeepsItsSuffixInTheFileName)
{
    const auto repeated = [] (const char* text, int times) { return juce::String::repeatedString (juce::String::fromUTF8 (text), times); };
    struct Case
    {
        const char* what;
        juce::String base;
    };
    // In UTF-8, "a"×160 is 160 bytes, "日" is 3 bytes so ×60 is 180 bytes and ×50 exactly 150, and
    // the emoji is 4 bytes so ×40 is 160; "?" is replaced in file names.
    const Case cases[] = {
        { "ASCII", repeated ("a", 160) },
        { "three-byte letters", repeated (u8"日", 60) },
        { "three-byte letters ending at the limit", repeated (u8"日", 50) },
        { "four-byte emoji", repeated (u8"🔌", 40) },
        { "replaced punctuation", repeated ("?", 160) },
    };
    const auto source = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("long name import.xml");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        folder.createDirectory();
        commands->setupPresets();

        // Names that differ only past the file-name limit meet one taken file, whichever command writes them.
        const std::function<void()> steps[] = {
            [&] { commands->savePresetAs(); ASSERT_TRUE (prompt.accept (c.base + "A")); },
            [&] { commands->savePresetAs(); ASSERT_TRUE (prompt.accept (c.base + "B")); },
            [&] { commands->duplicatePreset (commands->getCurrentPresetIndex()); ASSERT_TRUE (prompt.accept (c.base + "C")); },
            [&] {
                // The import reuses the first step's name, so it too meets a taken name.
                ASSERT_TRUE (source.replaceWithText (presetText (c.base + "A", -20.0f)));
                commands->importPreset();
                ASSERT_TRUE (dialogs.answer (source)); },
        };

        for (int step = 0; step < static_cast<int> (std::size (steps)); ++step)
        {
            // Each step stores a different level: -30, -29, -28, then -27.
            ProcessorHarness::setPlain (processor, "humLevel1", -30.0f + static_cast<float> (step));
            const auto before = fileNames();
            steps[step]();
            const auto after = fileNames();
            // Every step adds exactly one file and overwrites none.
            ASSERT_EQ (after.size(), before.size() + 1) << "step " << step;

            const auto name = currentName();
            // The file is found by sanitising the listed name, so the shortened name and its file
            // must match.
            const auto file = folder.getChildFile (sanitisePresetFileName (name) + kExtension);
            const auto stem = file.getFileNameWithoutExtension();
            EXPECT_TRUE (file.existsAsFile()) << name;
            // The stem stays within 150 UTF-8 bytes; the 50-letter case already fills that limit
            // before the "A" is added.
            EXPECT_LE (stem.getNumBytesAsUTF8(), 150u);
            EXPECT_EQ (UntrustedXml::readFile (file)->getStringAttribute ("name"), name);

            // Step k, counted from 0, adds " k+1": the second save gets " 2", the duplicate " 3"
            // and the import " 4".
            if (step > 0)
            {
                const auto suffix = " " + juce::String (step + 1);
                EXPECT_TRUE (stem.endsWith (suffix)) << stem;
                EXPECT_TRUE (name.endsWith (suffix)) << name;
                // The name without its suffix is a prefix of the base, so the name is cut short,
                // not otherwise changed.
                EXPECT_TRUE (c.base.startsWith (name.dropLastCharacters (suffix.length()))) << name;
            }
        }
    }

    source.deleteFile();
}

TEST_F (PresetCommandsTest, AFailedWriteIsToldAndChangesNothing)
{
    using Rig = PresetCommandsTest;
    struct Case
    {
        const char* what;
        std::function<void (Rig&)> run;
        const char* title;
        // The preset loaded before the case runs: Bass unless the case names another.
        const char* loaded = "Bass";
    };
    const auto outside = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("failing import.xml");
    const auto exported = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("read-only export.quorvellepreset");
    const auto bassFile = [] (Rig& rig) { return rig.folder.getChildFile ("Bass.quorvellepreset"); };

    const Case cases[] = {
        { "save onto a read-only file", [bassFile] (Rig& rig) {
              // The preset's own file is made read-only, so Save must fail on it.
              bassFile (rig).setReadOnly (true);
              rig.selector.triggerSave(); },
          "Preset Not Saved" },
        { "save as with a read-only preset's exact name", [bassFile] (Rig& rig) {
              // With PSU Buzz loaded, typing Bass's exact name takes the overwrite path onto the
              // read-only file.
              bassFile (rig).setReadOnly (true);
              rig.selector.triggerSaveAs();
              rig.prompt.accept ("Bass"); },
          "Preset Not Saved", "PSU Buzz" },
        { "save as on a full disk", [] (Rig& rig) {
              rig.selector.triggerSaveAs();
              // The limit is set only after the command has asked, so only the write that the
              // answer starts meets it; it lives until the lambda returns.
              const quorvelle_test::FileSizeLimit full (0);
              rig.prompt.accept ("Tenor"); },
          "Preset Not Saved" },
        { "rename on a full disk", [] (Rig& rig) {
              rig.selector.selectEntry (rig.row ("Bass"));
              rig.selector.triggerRename();
              const quorvelle_test::FileSizeLimit full (0);
              rig.prompt.accept ("Lead"); },
          "Preset Not Renamed" },
        { "duplicate once the folder is gone", [] (Rig& rig) {
              rig.selector.selectEntry (rig.row ("Bass"));
              rig.selector.triggerDuplicate();
              // The folder disappears between the question and the answer.
              rig.folder.deleteRecursively();
              rig.prompt.accept ("Bass Copy"); },
          "Preset Not Duplicated" },
        { "import on a full disk", [outside] (Rig& rig) {
              EXPECT_TRUE (outside.replaceWithText (presetText ("Imported", -19.0f)));
              rig.selector.triggerImport();
              const quorvelle_test::FileSizeLimit full (0);
              rig.dialogs.answer (outside); },
          "Preset Not Imported" },
        { "export onto a read-only file", [exported] (Rig& rig) {
              EXPECT_TRUE (exported.replaceWithText ("kept"));
              exported.setReadOnly (true);
              rig.selector.selectEntry (rig.row ("Bass"));
              rig.selector.triggerExport();
              rig.dialogs.answer (exported); },
          "Preset Not Exported" },
        { "delete from a read-only folder", [] (Rig& rig) {
              rig.selector.selectEntry (rig.row ("Bass"));
              ASSERT_TRUE (rig.folder.setReadOnly (true));
              const quorvelle_test::FileModesBindRoot bound;
              rig.selector.triggerDelete(); },
          "Preset Not Deleted" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        folder.createDirectory();
        writeFile ("Bass.quorvellepreset", presetText ("Bass", -25.0f));
        commands->loadVisiblePreset (row (c.loaded));
        ProcessorHarness::setPlain (processor, "humLevel1", -12.0f);
        alert.shown.clear();
        const auto rows = rowNames();
        const auto current = currentName();
        // A copy of the A/B slots, compared entry by entry below.
        const auto slots = processor.getWindowMemory().abPresets;

        c.run (*this);
        // Restores the folder's permissions for the checks and for the next case's cleanup.
        folder.setReadOnly (false);

        ASSERT_EQ (alert.shown.size(), 1u);
        EXPECT_EQ (alert.shown[0].first, c.title);
        // Each failure shows exactly one alert, with the case's title and a message containing
        // "could not".
        EXPECT_TRUE (alert.shown[0].second.contains ("could not")) << alert.shown[0].second;
        EXPECT_EQ (currentName(), current);
        EXPECT_EQ (statusText, current);
        EXPECT_EQ (rowNames(), rows);
        for (size_t slot = 0; slot < slots.size(); ++slot)
        {
            EXPECT_EQ (processor.getWindowMemory().abPresets[slot].file, slots[slot].file);
            EXPECT_EQ (processor.getWindowMemory().abPresets[slot].name, slots[slot].name);
        }
        // The import's -19 must not have been applied.
        EXPECT_NE (ProcessorHarness::getPlain (processor, "humLevel1"), -19.0f);
        bassFile (*this).setReadOnly (false);
        // The duplicate case deleted the folder, so the file check runs only when the folder
        // exists.
        if (folder.isDirectory())
        {
            EXPECT_FLOAT_EQ (storedHumLevel (bassFile (*this)), -25.0f);
        }
    }

    exported.setReadOnly (false);
    // The failed export left the existing file's content "kept".
    EXPECT_EQ (exported.loadFileAsString(), "kept");
    exported.deleteFile();
    outside.deleteFile();
}

TEST_F (PresetCommandsTest, AnABSlotFollowsItsPresetThroughARename)
{
    const auto bass = writeFile ("Bass.quorvellepreset", presetText ("Bass", -25.0f));
    commands->loadVisiblePreset (row ("Bass"));
    // Stores the loaded Bass in slot A and switches to B, which still holds the state both slots
    // started with.
    commands->followABSwitch (pellingworth::ui_pro::controls::slotA, pellingworth::ui_pro::controls::slotB);
    ASSERT_EQ (currentName(), "Init"); // B holds what the slots started with
    ASSERT_EQ (processor.getWindowMemory().abPresets[0].file, bass);

    commands->renamePreset (row ("Bass"));
    ASSERT_TRUE (prompt.accept ("Lead"));
    // Switching back to A after the rename loads the renamed file and shows "Lead".
    commands->followABSwitch (pellingworth::ui_pro::controls::slotB, pellingworth::ui_pro::controls::slotA);
    EXPECT_EQ (currentName(), "Lead");
}
