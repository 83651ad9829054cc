/*
 * Reads the operating system, processor, memory and host description from JUCE on each call; on
 * Windows the version is named from JUCE's type enumeration rather than from JUCE's name string.
 */
#include "platform/SystemMachineFacts.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace pellingworth::platform
{
namespace
{
#if JUCE_WINDOWS
juce::String windowsName (juce::SystemStats::OperatingSystemType type)
{
    switch (type)
    {
        case juce::SystemStats::Win2000:   return "Windows 2000";
        case juce::SystemStats::WinXP:     return "Windows XP";
        case juce::SystemStats::WinVista:  return "Windows Vista";
        case juce::SystemStats::Windows7:  return "Windows 7";
        case juce::SystemStats::Windows8_0: return "Windows 8.0";
        case juce::SystemStats::Windows8_1: return "Windows 8.1";
        case juce::SystemStats::Windows10: return "Windows 10";
        case juce::SystemStats::Windows11: return "Windows 11";
        // Any type not listed here is reported as "Unknown OS".
        default:                           return "Unknown OS";
    }
}
#endif
} // namespace

juce::String SystemMachineFacts::operatingSystemName() const
{
#if JUCE_WINDOWS
    return windowsName (juce::SystemStats::getOperatingSystemType());
#else
    return juce::SystemStats::getOperatingSystemName();
#endif
}

juce::String SystemMachineFacts::cpuModel() const
{
    // Trimmed, so a name made only of spaces becomes empty.
    return juce::SystemStats::getCpuModel().trim();
}

int SystemMachineFacts::memoryMegabytes() const
{
    return juce::SystemStats::getMemorySizeInMegabytes();
}

juce::String SystemMachineFacts::hostDescription() const
{
    // A fresh PluginHostType is built on every call to read the description.
    return juce::PluginHostType().getHostDescription();
}
} // namespace pellingworth::platform
