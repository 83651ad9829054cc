/*
 * Records each question and keeps the latest callback; accept runs it at most once and cancel
 * drops it.
 */
#include "support/ScriptedNamePrompt.h"

namespace quorvelle_test
{
void ScriptedNamePrompt::ask (const juce::String& title, const juce::String& initialName, Accepted accepted)
{
    questions.push_back ({ title, initialName });
    pending = std::move (accepted);
}

bool ScriptedNamePrompt::accept (const juce::String& typed)
{
    auto answer = std::move (pending);
    pending = nullptr;

    if (answer == nullptr)
        return false;

    // A blank answer still closes the prompt but calls nothing: "  " trims to empty.
    if (const auto name = typed.trim(); name.isNotEmpty())
        answer (name);

    return true;
}

bool ScriptedNamePrompt::cancel()
{
    const bool wasOpen = pending != nullptr;
    pending = nullptr;
    return wasOpen;
}
} // namespace quorvelle_test
