#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::platform
{
/** Hands a web or mail link, or a folder, to the desktop (browser, mail program, file manager). */
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;

    /** True when the link was handed over; a refused or failed link changes nothing. */
    virtual bool openLink (const juce::String& link) = 0;

    /** True when the folder was handed to the file manager. */
    virtual bool openFolder (const juce::File& folder) = 0;
};
} // namespace pellingworth::platform
