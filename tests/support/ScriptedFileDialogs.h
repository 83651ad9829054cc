#pragma once

#include "platform/FileDialogs.h"

#include <vector>

namespace quorvelle_test
{
/** File dialogs answered by the test: requests are recorded and stay open until `answer` is called. */
class ScriptedFileDialogs final : public pellingworth::platform::FileDialogs
{
public:
    void choose (const Request& request, Completion completion) override;

    /** Completes the open dialog with a file (the empty file cancels); false when none is open. */
    bool answer (const juce::File& file);

    bool isOpen() const noexcept { return pending != nullptr; }

    std::vector<Request> requests;

private:
    Completion pending;
};
} // namespace quorvelle_test
