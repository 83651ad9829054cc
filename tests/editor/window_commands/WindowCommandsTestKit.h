#pragma once

#include "editor/QuorvelleAudioProcessorEditor.h"
#include "support/FixedClock.h"
#include "support/FixedMachineFacts.h"
#include "support/InMemoryClipboard.h"
#include "support/RecordingLinkOpener.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedNamePrompt.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvelle_window_test
{
/** A plug-in window on a processor, asking only fakes, with an empty presets folder in the test's HOME. */
class WindowTest : public testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    /** A new window on the processor in place of the open one. */
    void openWindow();

    juce::StringArray rowNames() const;
    int row (const juce::String& name) const;
    float plain (const char* id);
    void setPlain (const char* id, float value);

    QuorvelleAudioProcessor processor;
    quorvelle_test::InMemoryClipboard clipboard;
    quorvelle_test::RecordingLinkOpener opener;
    quorvelle_test::ScriptedFileDialogs dialogs;
    quorvelle_test::FixedMachineFacts machine;
    quorvelle_test::FixedClock clock { juce::Time (2026, 11, 13, 22, 13, 7, 45, false) };
    quorvelle_test::ScriptedNamePrompt prompt;
    juce::File presetsFolder;
    std::unique_ptr<QuorvelleAudioProcessorEditor> editor;
};
} // namespace quorvelle_window_test
