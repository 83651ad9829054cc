/*
 * Shows a warning alert window with a single OK button. The window is kept in a member until the
 * dismiss callback deletes it.
 */
#include "editor/AlertWindowFailureAlert.h"

#include "editor/OwnedAlertWindow.h"

namespace pellingworth::quorvelle
{
namespace
{
constexpr int kResultOk = 1;
} // namespace

AlertWindowFailureAlert::AlertWindowFailureAlert() = default;

AlertWindowFailureAlert::~AlertWindowFailureAlert() = default;

void AlertWindowFailureAlert::show (const juce::String& title, const juce::String& message)
{
    dialog = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::WarningIcon, nullptr);
    // Return and Escape both give result 1; the callback ignores the result anyway.
    dialog->addButton ("OK", kResultOk, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));

    enterOwnedModalState (dialog, [this] (int) { dialog.reset(); });
}
} // namespace pellingworth::quorvelle
