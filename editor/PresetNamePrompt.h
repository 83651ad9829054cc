#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace pellingworth::quorvelle
{
/** Asks the user for a preset name: the window's modal prompt in the product, a scripted one in tests. */
class PresetNamePrompt
{
public:
    /** Receives the name the user accepted, trimmed and never empty. */
    using Accepted = std::function<void (const juce::String&)>;

    virtual ~PresetNamePrompt() = default;

    /** Shows the prompt with the name filled in; a prompt still open is closed first without an answer.
        `accepted` runs only for OK with a name that is not blank, and never once the prompt is gone. */
    virtual void ask (const juce::String& title, const juce::String& initialName, Accepted accepted) = 0;
};
} // namespace pellingworth::quorvelle
