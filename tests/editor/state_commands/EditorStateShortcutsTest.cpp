/*
 * Exercises the editor's whole-state copy and paste through real key presses sent to its desktop
 * peer, with an in-memory clipboard standing in for the system one. The state is set, copied with
 * Ctrl+C, changed, and pasted back with Ctrl+V; the copied values must return with no undo step,
 * and Ctrl+Shift+V must go unhandled.
 */
#include "EditorStateKit.h"
#include "StateTestKit.h"

#include <gtest/gtest.h>

namespace
{
using namespace quorvelle_state_test;
using quorvelle_editor_test::pumpMessages;
using quorvelle_test::InMemoryClipboard;

constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;

// The window on the desktop with the keyboard focus; keys travel JUCE's own route from the peer.
bool press (juce::Component& window, const juce::KeyPress& key)
{
    // Focus may not arrive at once on a new desktop window, so this retries up to 200 times and
    // pumps 10 ms of messages between tries.
    for (int attempt = 0; attempt < 200 && ! window.hasKeyboardFocus (true); ++attempt)
    {
        window.getPeer()->grabFocus();
        window.grabKeyboardFocus();
        if (! window.hasKeyboardFocus (true))
            pumpMessages (10);
    }

    EXPECT_TRUE (window.hasKeyboardFocus (true)) << "the window could not take the keyboard focus";
    // The result says whether any component consumed the key, which is how a handled shortcut is
    // told from an ignored one.
    return window.getPeer()->handleKeyPress (key);
}

TEST (EditorStateShortcuts, CtrlCCopiesAndCtrlVPastesTheWholeState)
{
    QuorvelleAudioProcessor processor;
    setStart (processor, false, true, 0.0f);
    const auto copied = plainValues (processor);
    InMemoryClipboard clipboard;
    auto editor = openEditor (processor, clipboard);
    editor->addToDesktop (0);
    editor->setVisible (true);

    ASSERT_TRUE (press (*editor, juce::KeyPress ('C', juce::ModifierKeys (kCtrl), 'c')));
    ASSERT_EQ (clipboard.copies, 1);

    setStart (processor, true, false, 0.37f);
    ASSERT_NE (plainValues (processor), copied);

    ASSERT_TRUE (press (*editor, juce::KeyPress ('V', juce::ModifierKeys (kCtrl), 'v')));
    // Messages are pumped so that any work the paste queued has run before the values are read.
    pumpMessages (100);
    EXPECT_EQ (plainValues (processor), copied);
    EXPECT_FALSE (processor.getUndoManager().canUndo());

    // Ctrl+Shift+V is not paste.
    setStart (processor, true, false, 0.37f);
    EXPECT_FALSE (press (*editor, juce::KeyPress ('V', juce::ModifierKeys (kCtrl | juce::ModifierKeys::shiftModifier), 'V')));
    EXPECT_NE (plainValues (processor), copied);
}
} // namespace
