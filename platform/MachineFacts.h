#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::platform
{
/** What the support page reports about the machine and the host the plug-in runs in. */
class MachineFacts
{
public:
    virtual ~MachineFacts() = default;

    virtual juce::String operatingSystemName() const = 0;
    /** The processor's model name; empty when it reports none. */
    virtual juce::String cpuModel() const = 0;
    virtual int memoryMegabytes() const = 0;
    /** The detected host's description. */
    virtual juce::String hostDescription() const = 0;
};
} // namespace pellingworth::platform
