/*
 * Forwards copying and reading text straight to JUCE's system clipboard calls, keeping no state
 * between calls.
 */
#include "platform/SystemClipboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::platform
{
void SystemClipboard::copyText (const juce::String& text)
{
    juce::SystemClipboard::copyTextToClipboard (text);
}

juce::String SystemClipboard::getText()
{
    return juce::SystemClipboard::getTextFromClipboard();
}
} // namespace pellingworth::platform
