#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::platform
{
/** Text clipboard the product writes to and reads from; the system one in the product, an in-memory one in tests. */
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    virtual void copyText (const juce::String& text) = 0;
    virtual juce::String getText() = 0;
};
} // namespace pellingworth::platform
