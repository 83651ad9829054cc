/*
 * Turns clock time into a fall allowance and applies it. nextStepFallDb measures the time since
 * its previous call, and follow jumps straight up to a higher target but otherwise drops by at
 * most that allowance.
 */
#include "ui/controls/MeterBallistics.h"

#include "ui/controls/MeterScale.h"

#include <algorithm>
#include <utility>

namespace pellingworth::ui_pro::controls
{

MeterBallistics::MeterBallistics (MillisecondClock clockToUse) : clock (std::move (clockToUse)) {}

float MeterBallistics::nextStepFallDb()
{
    const double now = clock ? clock() : 0.0;
    const double previous = std::exchange (lastStepMs, now);
    // With no clock, the reading is 0 on every call, so every step allows no fall.
    if (previous <= 0.0)
        return 0.0f;
    // A clock that steps backwards must not push the level up.
    return static_cast<float> (std::max (now - previous, 0.0) / 1000.0 * kMeterFallDbPerSecond);
}

float MeterBallistics::follow (float currentDb, float targetDb, float fallDb) noexcept
{
    if (targetDb > currentDb)
        return targetDb;
    // For example, a current level of -10 with a target of -30 and a fall of 1.8 gives -11.8,
    // while a target of -5 is shown at once.
    return std::max (currentDb - fallDb, targetDb);
}

} // namespace pellingworth::ui_pro::controls
