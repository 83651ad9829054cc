#pragma once

#include <algorithm>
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

// The helpers below decide on the bits and select by masks, so that block loops over them vectorise (the
// compiler keeps IEEE comparisons that a branch guards out of vector code).

// True for every finite float.
inline bool hasFiniteBits (float x) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) != 0x7f800000u;
}

// x where keep holds, else +0.
inline float keptOrZero (float x, bool keep) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    bits &= keep ? 0xffffffffu : 0u;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

// 0 for anything not finite and for subnormals; every other value (zeros of either sign included) passes.
inline float finiteNormalOrZero (float x) noexcept
{
    return keptOrZero (x, hasFiniteBits (x) && ! isSubnormal (x));
}

// NaN as 0 and an infinity as 1 of its sign; every finite value passes.
inline float nonFiniteAsUnit (float x) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    const std::uint32_t magnitude = bits & 0x7fffffffu;
    const std::uint32_t unit = (bits & 0x80000000u) | 0x3f800000u;
    bits = magnitude > 0x7f800000u ? 0u : (magnitude == 0x7f800000u ? unit : bits);
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

// clampValue for a value that is not NaN, as a min and a max.
inline float clampedNumber (float x, float low, float high) noexcept
{
    return std::min (std::max (x, low), high);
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
