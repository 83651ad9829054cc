/*
 * Reads the current wall-clock time from JUCE on every call.
 */
#include "platform/SystemClock.h"

namespace pellingworth::platform
{
juce::Time SystemClock::now() const
{
    return juce::Time::getCurrentTime();
}
} // namespace pellingworth::platform
