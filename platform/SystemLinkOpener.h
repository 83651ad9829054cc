#pragma once

#include "platform/LinkOpener.h"

namespace pellingworth::platform
{
/** Opens links and folders with the desktop's handlers.

    On Linux JUCE's own calls run the text through `/bin/sh -c`, so a link or a folder path holding `$(…)` or
    backticks would run commands, a path naming a program would be started, and the child is never reaped.
    There this opener accepts only http, https and mailto links and existing folders, starts `xdg-open` with
    the text as its one argument (no shell) and reaps the child. Other platforms use JUCE's calls. */
class SystemLinkOpener final : public LinkOpener
{
public:
    bool openLink (const juce::String& link) override;
    bool openFolder (const juce::File& folder) override;

    /** Whether a link may be handed to the desktop: an http, https or mailto link without control characters. */
    static bool isOpenableLink (const juce::String& link);

    /** Whether a folder may be handed to the desktop: an existing directory given by an absolute path. */
    static bool isOpenableFolder (const juce::File& folder);
};
} // namespace pellingworth::platform
