#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace pellingworth::platform
{
/** Asks the user for a file to open or to save to. Dialogs are asynchronous: the answer arrives later on the
    message thread, and never arrives once the dialog's owner has been deleted. */
class FileDialogs
{
public:
    enum class Mode
    {
        open,
        save ///< warns before replacing an existing file
    };

    struct Request
    {
        juce::String title;
        juce::File initialFile;
        juce::String patterns;
        Mode mode = Mode::open;
    };

    /** Receives the chosen file, or the empty `juce::File` when the user cancelled. */
    using Completion = std::function<void (const juce::File&)>;

    virtual ~FileDialogs() = default;

    /** Shows a dialog; a dialog still open from an earlier call is abandoned (its completion never runs). */
    virtual void choose (const Request& request, Completion completion) = 0;
};
} // namespace pellingworth::platform
