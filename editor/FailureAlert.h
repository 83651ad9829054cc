#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::quorvelle
{
/** Tells the user that something they asked for did not happen: the window's alert in the product, a
    recording one in tests. */
class FailureAlert
{
public:
    virtual ~FailureAlert() = default;

    /** Shows the alert with an OK button; an alert still open is closed first. */
    virtual void show (const juce::String& title, const juce::String& message) = 0;
};
} // namespace pellingworth::quorvelle
