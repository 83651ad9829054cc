#pragma once

#include "platform/Clipboard.h"

namespace pellingworth::platform
{
/** The desktop's clipboard; a clipboard that cannot be opened is left as it was. */
class SystemClipboard final : public Clipboard
{
public:
    void copyText (const juce::String& text) override;
    juce::String getText() override;
};
} // namespace pellingworth::platform
