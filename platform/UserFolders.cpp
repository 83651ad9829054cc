#include "platform/UserFolders.h"

namespace pellingworth::platform
{
juce::File UserFolders::roamingApplicationData()
{
    // JUCE maps this to CSIDL_APPDATA on Windows and to the XDG configuration folder on Linux.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::File UserFolders::userHome()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
} // namespace pellingworth::platform
