#pragma once

#include "editor/PresetNamePrompt.h"

#include <vector>

namespace quorvelle_test
{
/** A name prompt answered by the test: each question is recorded and stays open until answered. */
class ScriptedNamePrompt final : public pellingworth::quorvelle::PresetNamePrompt
{
public:
    struct Question
    {
        juce::String title;
        juce::String initialName;
    };

    void ask (const juce::String& title, const juce::String& initialName, Accepted accepted) override;

    /** OK with the text typed; trimmed, and a blank text answers nothing, as the real prompt does. False when
        no prompt is open. */
    bool accept (const juce::String& typed);
    /** Cancel; false when no prompt is open. */
    bool cancel();

    bool isOpen() const noexcept { return pending != nullptr; }

    std::vector<Question> questions;

private:
    Accepted pending;
};
} // namespace quorvelle_test
