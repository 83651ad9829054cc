#pragma once

#include "editor/PresetNamePrompt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace pellingworth::quorvelle
{
/** The name prompt as a modal alert window with a text field, OK (Return) and Cancel (Escape).

    JUCE cancels a modal window that is deleted and still calls its callback later, with result 0. The
    callback therefore only acts while its own window is still alive, which also means this owner is:
    deleting the owner (with the plug-in window) or asking again leaves the old callback with nothing to do. */
class AlertPresetNamePrompt final : public PresetNamePrompt
{
public:
    static constexpr const char* kMessage = "Enter a preset name:";
    static constexpr const char* kFieldName = "name";

    AlertPresetNamePrompt();
    ~AlertPresetNamePrompt() override;

    void ask (const juce::String& title, const juce::String& initialName, Accepted accepted) override;

    /** The open prompt, or null. */
    juce::AlertWindow* getDialog() const noexcept { return dialog.get(); }

private:
    void dismissed (int result, const Accepted& accepted);

    std::unique_ptr<juce::AlertWindow> dialog;

    JUCE_DECLARE_NON_COPYABLE (AlertPresetNamePrompt)
};
} // namespace pellingworth::quorvelle
