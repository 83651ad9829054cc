/*
 * Machine facts a test sets by field: each override returns its public field, which a test may
 * change at any time; the defaults describe a Linux host with 16384 MB.
 */
#pragma once

#include "platform/MachineFacts.h"

namespace quorvelle_test
{
/** Machine facts set by the test. */
class FixedMachineFacts final : public pellingworth::platform::MachineFacts
{
public:
    juce::String operatingSystemName() const override { return osName; }
    juce::String cpuModel() const override { return cpuName; }
    int memoryMegabytes() const override { return ramMb; }
    juce::String hostDescription() const override { return hostName; }

    juce::String osName { "Linux" };
    juce::String cpuName { "Test CPU" };
    int ramMb = 16384;
    juce::String hostName;
};
} // namespace quorvelle_test
