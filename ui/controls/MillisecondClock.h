#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace pellingworth::ui_pro::controls
{

// Source of "now" in milliseconds for time-based drawing; tests hand in their own.
using MillisecondClock = std::function<double()>;

inline MillisecondClock systemMillisecondClock()
{
    return [] { return juce::Time::getMillisecondCounterHiRes(); };
}

} // namespace pellingworth::ui_pro::controls
