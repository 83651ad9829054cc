#pragma once

#include "ui/controls/MillisecondClock.h"

namespace pellingworth::ui_pro::controls
{

// Peak-meter motion: a rise shows at once, a fall is limited to 36 dB per second of clock time.
class MeterBallistics
{
public:
    explicit MeterBallistics (MillisecondClock clock);

    // Reads the clock and returns how far a level may fall since the previous step (0 on the first step).
    float nextStepFallDb();

    // The new level in dB for a target reached by a step that allows fallDb of fall.
    static float follow (float currentDb, float targetDb, float fallDb) noexcept;

private:
    MillisecondClock clock;
    double lastStepMs = 0.0; // 0 means no step yet
};

} // namespace pellingworth::ui_pro::controls
