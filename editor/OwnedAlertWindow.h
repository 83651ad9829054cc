#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace pellingworth::quorvelle
{
/** Shows an alert window its owner holds, without a modal loop. The answer arrives later: `dismissed` runs with
    the result only while `owned` still holds that window, never once its owner was deleted or showed another. */
void enterOwnedModalState (std::unique_ptr<juce::AlertWindow>& owned, std::function<void (int result)> dismissed);
} // namespace pellingworth::quorvelle
