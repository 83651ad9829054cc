#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace pellingworth::quorvelle
{

// Upper clamp for every one-pole smoothing coefficient, so that no filter can freeze at exactly 1.
inline const float kLargestBelowOne = std::nextafter (1.0f, 0.0f);

// True for +-0 and for every subnormal float. Decided from the exponent bits, because a host that has set
// denormals-are-zero makes a magnitude comparison against 2^-126 treat a subnormal as zero.
inline bool isZeroOrSubnormal (float x) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) == 0u;
}

inline bool isSubnormal (float x) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) == 0u && (bits & 0x007fffffu) != 0u;
}

// Replaces a subnormal by 0; every other value (zeros of either sign included) passes unchanged.
inline float flushSubnormal (float x) noexcept
{
    return isSubnormal (x) ? 0.0f : x;
}

inline void flushSubnormals (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = flushSubnormal (samples[i]);
}

template <typename T>
constexpr T clampValue (T value, T low, T high) noexcept
{
    return value < low ? low : (high < value ? high : value);
}

// Not finite (NaN or infinite) gives the fallback; anything else is clamped to the range.
inline float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

inline float sanitised (float value, float fallback, float low, float high) noexcept
{
    return clampValue (finiteOr (value, fallback), low, high);
}

} // namespace pellingworth::quorvelle
