#pragma once

#include "editor/FailureAlert.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace pellingworth::quorvelle
{
/** The failure alert as an alert window with a warning icon and OK (Return or Escape), the same kind of window
    as the name prompt. It is owned here, so closing the plug-in window closes it too. */
class AlertWindowFailureAlert final : public FailureAlert
{
public:
    AlertWindowFailureAlert();
    ~AlertWindowFailureAlert() override;

    void show (const juce::String& title, const juce::String& message) override;

    /** The open alert, or null. */
    juce::AlertWindow* getDialog() const noexcept { return dialog.get(); }

private:
    std::unique_ptr<juce::AlertWindow> dialog;

    JUCE_DECLARE_NON_COPYABLE (AlertWindowFailureAlert)
};
} // namespace pellingworth::quorvelle
