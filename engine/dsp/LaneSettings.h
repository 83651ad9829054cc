#pragma once

#include <cstdint>

namespace pellingworth::quorvelle
{
/** What one hum lane generates. Built from the parameter cache every block and handed to the lane's engine,
    which sanitises it again and reconfigures only when it differs from the last record it applied.
    Field order matters: records are compared member by member. */
struct LaneSettings
{
    bool bypassed = false;
    bool driftEnabled = true;
    int32_t harmonicDensity = 1;   // 2 gives 12 harmonics, 3 gives 16, 0 and 1 give 8
    uint8_t character = 0;         // 0 Console Iron, 1 PSU Buzz, 2 Open Frame
    uint8_t region = 0;            // 0 Europe (50 Hz), 1 Americas (60 Hz)
    uint8_t driftShape = 0;        // 0 none, 1 arcsine, 2 cubic
    float humMix = 1.0f;           // linear gain of the hum in the output
    float humLevelDb = -30.0f;
    float brightness = 0.0f;
    float warmth = 0.0f;
    float driftAmount = 0.15f;
    float driftRateHz = 0.12f;
    float rippleAmount = 0.5f;
    float hashAmount = 0.2f;
    float hashDensity = 0.5f;      // exactly 0.5 selects the character's own density
    float harmonicLevel = 0.65f;
    float oddEvenBalance = 0.0f;
    float stereoSpread = 0.2f;
    float mismatchAmount = 0.1f;
    float decorrelation = 0.0f;
    uint32_t seed = 0;

    bool operator== (const LaneSettings& other) const noexcept;
    bool operator!= (const LaneSettings& other) const noexcept { return ! (*this == other); }
};
} // namespace pellingworth::quorvelle
