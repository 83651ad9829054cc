/*
 * Fixture plumbing for the window tests. SetUp empties the presets folder and opens an editor
 * wired to the fixture's fakes, and TearDown destroys the editor and removes the folder.
 * openWindow can replace the editor mid-test, and the small helpers read the preset list and
 * parameter values through the editor and the test harness.
 */
#include "WindowCommandsTestKit.h"

#include "editor/presets/PresetFiles.h"
#include "support/ProcessorHarness.h"

namespace quorvelle_window_test
{
void WindowTest::SetUp()
{
    presetsFolder = pellingworth::quorvelle::getPresetsFolder();
    // Deleting before creating leaves the folder empty even when an earlier run left files behind.
    presetsFolder.deleteRecursively();
    presetsFolder.createDirectory();
    openWindow();
}

void WindowTest::openWindow()
{
    // The processor is told before the editor is destroyed, as a host would do, so it drops its
    // pointer to the old editor.
    if (editor != nullptr)
        processor.editorBeingDeleted (editor.get());
    editor.reset();

    pellingworth::quorvelle::EditorSeams seams;
    seams.clipboard = &clipboard;
    seams.linkOpener = &opener;
    seams.machineFacts = &machine;
    seams.clock = &clock;
    seams.fileDialogs = &dialogs;
    seams.namePrompt = &prompt;
    // Each seam points at a fixture member, so the fakes must outlive the editor; TearDown resets
    // the editor first, and editor is also the last member declared, so it is destroyed first.
    editor = std::make_unique<QuorvelleAudioProcessorEditor> (processor, seams);
}

void WindowTest::TearDown()
{
    if (editor != nullptr)
        processor.editorBeingDeleted (editor.get());
    editor.reset();
    presetsFolder.deleteRecursively();
}

juce::StringArray WindowTest::rowNames() const
{
    juce::StringArray names;
    for (const auto& entry : editor->getPresetSelector().getEntries())
        names.add (entry.name);
    return names;
}

int WindowTest::row (const juce::String& name) const
{
    return editor->getPresetCommands().indexOfVisiblePreset (name);
}

float WindowTest::plain (const char* id)
{
    return ProcessorHarness::getPlain (processor, id);
}

void WindowTest::setPlain (const char* id, float value)
{
    ProcessorHarness::setPlain (processor, id, value);
}
} // namespace quorvelle_window_test
