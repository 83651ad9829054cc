#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::platform
{
/** The wall clock, so time stamps in reports and file names can be fixed in tests. */
class Clock
{
public:
    virtual ~Clock() = default;

    virtual juce::Time now() const = 0;
};
} // namespace pellingworth::platform
