#pragma once

#include "platform/MachineFacts.h"

namespace pellingworth::platform
{
/** Facts read from the running system through JUCE. */
class SystemMachineFacts final : public MachineFacts
{
public:
    juce::String operatingSystemName() const override;
    juce::String cpuModel() const override;
    int memoryMegabytes() const override;
    juce::String hostDescription() const override;
};
} // namespace pellingworth::platform
