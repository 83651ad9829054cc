#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::platform
{
/** The per-user shell folders the maker's files live in. On Windows they are the roaming
    application-data folder and the user's profile; elsewhere the nearest equivalents that
    JUCE knows (~/.config or $XDG_CONFIG_HOME, and $HOME on Linux). */
class UserFolders
{
public:
    /** Settings that follow the user between machines. */
    static juce::File roamingApplicationData();

    /** The user's home (profile) folder. */
    static juce::File userHome();
};
} // namespace pellingworth::platform
