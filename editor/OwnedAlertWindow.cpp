#include "editor/OwnedAlertWindow.h"

namespace pellingworth::quorvelle
{
void enterOwnedModalState (std::unique_ptr<juce::AlertWindow>& owned, std::function<void (int result)> dismissed)
{
    const juce::Component::SafePointer<juce::AlertWindow> shown (owned.get());
    owned->enterModalState (true,
                            juce::ModalCallbackFunction::create ([&owned, shown, done = std::move (dismissed)] (int result) {
                                // Gone means its owner was deleted (so is `owned`) or replaced it: nothing to answer.
                                if (shown != nullptr && shown.getComponent() == owned.get())
                                    done (result);
                            }),
                            false);
}
} // namespace pellingworth::quorvelle
