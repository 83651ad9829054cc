/*
 * Records each request and keeps only the latest completion until answer runs it once.
 */
#include "support/ScriptedFileDialogs.h"

namespace quorvelle_test
{
void ScriptedFileDialogs::choose (const Request& request, Completion completion)
{
    requests.push_back (request);
    pending = std::move (completion);
}

bool ScriptedFileDialogs::answer (const juce::File& file)
{
    // Taken out first, so a completion that opens another dialog leaves that one pending.
    auto completion = std::move (pending);
    pending = nullptr;

    if (completion == nullptr)
        return false;

    completion (file);
    return true;
}
} // namespace quorvelle_test
