/*
 * Drives the alert-window prompt that asks for a preset name. Each answer is given by setting the
 * field text and pressing a key on the real dialog, then pumping messages so the asynchronous
 * result is delivered. The cases cover trimming, cancelling and blank answers, a second ask
 * replacing the first, and the prompt being destroyed while its window is still up.
 */
#include "editor/AlertPresetNamePrompt.h"
#include "../EditorTestKit.h"

#include <gtest/gtest.h>

using pellingworth::quorvelle::AlertPresetNamePrompt;
using quorvelle_editor_test::pumpMessages;

namespace
{
constexpr int kPumpMs = 100;

// Types into the field and presses a key on the window, as the user would.
void answer (AlertPresetNamePrompt& prompt, const juce::String& typed, int keyCode)
{
    auto* dialog = prompt.getDialog();
    // A failed assertion here returns only from this helper; the calling test goes on and fails on
    // its own checks.
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor (AlertPresetNamePrompt::kFieldName)->setText (typed);
    // The call goes through the Component base, where keyPressed is public, and virtual dispatch
    // still reaches the dialog's own handler.
    EXPECT_TRUE (static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (keyCode)));
    // The answer reaches the callback only once the message loop has run.
    pumpMessages (kPumpMs);
}
} // namespace

TEST (AlertPresetNamePrompt, AnswersTable)
{
    struct Case
    {
        const char* typed;
        int key;
        const char* accepted; // nullptr: the callback must not run
    };
    const Case cases[] = {
        { "  Bass  ", juce::KeyPress::returnKey, "Bass" },
        { "Lead", juce::KeyPress::escapeKey, nullptr },
        { "", juce::KeyPress::returnKey, nullptr },
        { "   ", juce::KeyPress::returnKey, nullptr },
    };

    for (const auto& c : cases)
    {
        // A fresh prompt for each row, so no dialog or callback carries over between cases.
        AlertPresetNamePrompt prompt;
        juce::StringArray answers;
        prompt.ask ("Save Preset As", "My Preset", [&answers] (const juce::String& name) { answers.add (name); });

        auto* dialog = prompt.getDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), "Save Preset As");
        EXPECT_TRUE (dialog->isCurrentlyModal());
        EXPECT_EQ (dialog->getTextEditorContents (AlertPresetNamePrompt::kFieldName), "My Preset");
        EXPECT_EQ (dialog->getNumButtons(), 2);

        answer (prompt, c.typed, c.key);
        EXPECT_EQ (prompt.getDialog(), nullptr) << c.typed;
        // Return accepts the trimmed text, so "  Bass  " gives "Bass". Escape, an empty field and
        // an all-space field each close the dialog without running the callback.
        EXPECT_EQ (answers, c.accepted != nullptr ? juce::StringArray (c.accepted) : juce::StringArray()) << c.typed;
    }
}

TEST (AlertPresetNamePrompt, AskingAgainDropsTheFirstPrompt)
{
    AlertPresetNamePrompt prompt;
    juce::StringArray answers;
    prompt.ask ("Rename Preset", "Old", [&answers] (const juce::String& name) { answers.add ("first " + name); });
    // Replaces the open dialog, so the first callback must never run.
    prompt.ask ("Duplicate Preset", "Old Copy", [&answers] (const juce::String& name) { answers.add ("second " + name); });
    pumpMessages (kPumpMs); // the replaced window's cancellation arrives and must do nothing

    EXPECT_EQ (prompt.getDialog()->getName(), "Duplicate Preset");
    answer (prompt, "New", juce::KeyPress::returnKey);
    EXPECT_EQ (answers, juce::StringArray ("second New"));
}

TEST (AlertPresetNamePrompt, DeletedWhileOpenTheLateCancellationTouchesNothing)
{
    int answers = 0;
    {
        auto prompt = std::make_unique<AlertPresetNamePrompt>();
        prompt->ask ("Save Preset As", "My Preset", [&answers] (const juce::String&) { ++answers; });
        ASSERT_NE (prompt->getDialog(), nullptr);
    }
    // JUCE now runs the deleted window's callback with result 0; under AddressSanitizer any touch of the
    // deleted owner fails the test.
    pumpMessages (kPumpMs);
    EXPECT_EQ (answers, 0);
}
