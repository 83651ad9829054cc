/*
 * Asks for a preset name in a modal alert window and passes a trimmed, non-empty name to the
 * caller's callback. ask replaces any open dialog and hands it to enterOwnedModalState. dismissed
 * reads the field, destroys the dialog and calls back only after OK.
 */
#include "editor/AlertPresetNamePrompt.h"

#include "editor/OwnedAlertWindow.h"

namespace pellingworth::quorvelle
{
namespace
{
constexpr int kResultOk = 1;
constexpr int kResultCancel = 0;
} // namespace

AlertPresetNamePrompt::AlertPresetNamePrompt() = default;

AlertPresetNamePrompt::~AlertPresetNamePrompt() = default;

void AlertPresetNamePrompt::ask (const juce::String& title, const juce::String& initialName, Accepted accepted)
{
    dialog = std::make_unique<juce::AlertWindow> (title, kMessage, juce::MessageBoxIconType::NoIcon, nullptr);
    dialog->addTextEditor (kFieldName, initialName, {}, false);
    dialog->addButton ("OK", kResultOk, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", kResultCancel, juce::KeyPress (juce::KeyPress::escapeKey));

    enterOwnedModalState (dialog, [this, done = std::move (accepted)] (int result) { dismissed (result, done); });
}

void AlertPresetNamePrompt::dismissed (int result, const Accepted& accepted)
{
    // The text is read before reset, because reset destroys the window and its text editor.
    const auto name = dialog->getTextEditorContents (kFieldName).trim();
    dialog.reset();

    // Cancel, Escape, or a name of only spaces (which trims to empty) calls nothing.
    if (result == kResultOk && name.isNotEmpty() && accepted != nullptr)
        accepted (name);
}
} // namespace pellingworth::quorvelle
