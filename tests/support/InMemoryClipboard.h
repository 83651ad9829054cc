#pragma once

#include "platform/Clipboard.h"

namespace quorvelle_test
{
/** A clipboard that lives in the test: what was copied last, and how often anything was copied. */
class InMemoryClipboard final : public pellingworth::platform::Clipboard
{
public:
    void copyText (const juce::String& text) override;
    juce::String getText() override;

    juce::String text;
    int copies = 0;
};
} // namespace quorvelle_test
