#pragma once

#include "editor/EditorTestKit.h"
#include "editor/QuorvelleAudioProcessorEditor.h"
#include "support/InMemoryClipboard.h"

namespace quorvelle_state_test
{
/** The product's window on the processor, with the test's clipboard in place of the system's. */
inline quorvelle_editor_test::EditorPtr openEditor (QuorvelleAudioProcessor& processor, quorvelle_test::InMemoryClipboard& clipboard)
{
    pellingworth::quorvelle::EditorSeams seams;
    seams.clipboard = &clipboard;
    return quorvelle_editor_test::EditorPtr (std::make_unique<QuorvelleAudioProcessorEditor> (processor, seams).release());
}

inline QuorvelleAudioProcessorEditor& asEditor (const quorvelle_editor_test::EditorPtr& editor)
{
    return *dynamic_cast<QuorvelleAudioProcessorEditor*> (editor.get());
}
} // namespace quorvelle_state_test
