#include "editor/AlertWindowFailureAlert.h"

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
    dialog->addButton ("OK", kResultOk, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));

    const juce::Component::SafePointer<juce::AlertWindow> shown (dialog.get());
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create ([this, shown] (int) {
                                 // Gone means this owner was deleted or showed another alert: nothing to close.
                                 if (shown != nullptr && shown.getComponent() == dialog.get())
                                     dialog.reset();
                             }),
                             false);
}
} // namespace pellingworth::quorvelle
