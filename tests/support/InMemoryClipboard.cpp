/*
 * Copying replaces the held text and counts one copy; reading returns it unchanged.
 */
#include "support/InMemoryClipboard.h"

namespace quorvelle_test
{
void InMemoryClipboard::copyText (const juce::String& newText)
{
    text = newText;
    ++copies;
}

juce::String InMemoryClipboard::getText()
{
    return text;
}
} // namespace quorvelle_test
