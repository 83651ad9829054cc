#pragma once

#include "platform/Clock.h"

namespace quorvelle_test
{
/** A clock that always reads the time the test set. */
class FixedClock final : public pellingworth::platform::Clock
{
public:
    explicit FixedClock (juce::Time fixedTime) : time (fixedTime) {}

    juce::Time now() const override { return time; }

    juce::Time time;
};
} // namespace quorvelle_test
