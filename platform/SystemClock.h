/*
 * Clock implementation returning JUCE's current system time on each call.
 */
#pragma once

#include "platform/Clock.h"

namespace pellingworth::platform
{
class SystemClock final : public Clock
{
public:
    juce::Time now() const override;
};
} // namespace pellingworth::platform
