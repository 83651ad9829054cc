#pragma once

#include "FuzzBytes.h"

#include <array>
#include <cmath>
#include <limits>

namespace quorvelle_fuzz
{
/** The hum guard's ceiling on a lane's output while the lane is not bypassed. */
inline constexpr float kLaneGuardLimit = 8.0f;

/** A sample a host may hand over: ordinary audio most of the time, else one of the values that
    break careless arithmetic. */
inline float takeSample (FuzzBytes& input)
{
    static constexpr std::array<float, 10> kHostile {
        std::numeric_limits<float>::quiet_NaN(),       std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),      std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),    std::numeric_limits<float>::min() * 0.5f,
        std::numeric_limits<float>::max(),            -std::numeric_limits<float>::max(),
        1.0e30f,                                       -1.0e6f,
    };

    const auto code = input.take<uint8_t>();
    if (code < 224)
        return static_cast<float> (input.take<int16_t>()) / 32768.0f;
    return kHostile[code % kHostile.size()];
}

/** A value meant for 0..1: its edges, beyond them, non-finite, or anything between. */
inline float takeUnitRangeValue (FuzzBytes& input)
{
    static constexpr std::array<float, 8> kEdges {
        0.0f, 1.0f, 0.5f, -0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN(),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
    };

    const auto code = input.take<uint8_t>();
    if (code < 128)
        return static_cast<float> (code) / 127.0f;
    return kEdges[code % kEdges.size()];
}

inline bool allFinite (const float* samples, int n)
{
    for (int i = 0; i < n; ++i)
        if (! std::isfinite (samples[i]))
            return false;
    return true;
}

inline bool allWithin (const float* samples, int n, float limit)
{
    for (int i = 0; i < n; ++i)
        if (! (std::abs (samples[i]) <= limit))
            return false;
    return true;
}
} // namespace quorvelle_fuzz
