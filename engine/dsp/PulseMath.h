#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pellingworth::quorvelle
{

// Float helpers for the pulse shapes of the ripple and the hash envelope: |sin| and powers of values in
// 0..1. Written without branches (choices pick between constants, not between computations, which IEEE
// trapping rules would keep apart) so that block loops over them vectorise; each agrees with the library
// functions to a few float steps, far below what the pulses' filters and gains can show. The rounding
// shifts need IEEE round-to-nearest arithmetic, which the build keeps (no fast-math).

// x, or 0 when x is below the floor; a mask on the bits, so that the result can be computed on.
inline float zeroBelow (float x, float floor) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    bits &= x < floor ? 0u : 0xffffffffu;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

// |sin (pi h)| for h in half cycles; never below 0 or above 1.
inline float absSineOfHalfTurns (float halfTurns) noexcept
{
    constexpr float kPi = 3.14159265f;
    constexpr float kRoundingShift = 12582912.0f; // 1.5 * 2^23: adding and removing it rounds to whole numbers

    // |sin (pi h)| = sin (pi |f|) with f = h minus its nearest whole number, in -1/2..1/2.
    const float nearestWhole = (halfTurns + kRoundingShift) - kRoundingShift;
    const float a = std::abs (halfTurns - nearestWhole) * kPi; // 0..pi/2, where the series below is accurate to 6e-8
    const float a2 = a * a;
    return a * (1.0f + a2 * (-1.0f / 6.0f + a2 * (1.0f / 120.0f + a2 * (-1.0f / 5040.0f + a2 * (1.0f / 362880.0f
           + a2 * (-1.0f / 39916800.0f))))));
}

// x^exponent for x in 0..1 and exponent >= 1, as 2^(exponent log2 x); results below 2^-126.5 are 0.
inline float unitPower (float x, float exponent) noexcept
{
    constexpr float kLog2E = 1.44269504f;
    constexpr float kLn2 = 0.693147181f;

    constexpr std::uint32_t kMantissaMask = 0x007fffffu;
    constexpr std::uint32_t kSqrtTwoMantissa = 0x003504f3u;
    constexpr std::uint32_t kOneBits = 0x3f800000u;
    constexpr std::uint32_t kOctaveBits = 0x00800000u;
    constexpr std::uint32_t kExponentBias = 127u;

    // x = m 2^k with m in sqrt(1/2)..sqrt(2), and ln m from the atanh series of (m - 1) / (m + 1). Mantissas
    // above sqrt 2 are halved (one octave up), chosen on the integer bits so that no float choice is needed.
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    const std::uint32_t high = (bits & kMantissaMask) > kSqrtTwoMantissa ? 1u : 0u;
    const std::uint32_t mantissaBits = ((bits & kMantissaMask) | kOneBits) - high * kOctaveBits;
    float m = 1.0f;
    std::memcpy (&m, &mantissaBits, sizeof m);
    const auto k = static_cast<float> (static_cast<std::int32_t> ((bits >> 23) + high) - static_cast<std::int32_t> (kExponentBias));
    const float t = (m - 1.0f) / (m + 1.0f);
    const float t2 = t * t;
    const float lnM = 2.0f * t * (1.0f + t2 * (1.0f / 3.0f + t2 * (1.0f / 5.0f + t2 * (1.0f / 7.0f + t2 * (1.0f / 9.0f)))));
    const float y = exponent * (k + lnM * kLog2E);

    // 2^y = 2^i 2^f with i the nearest whole number, so f in -1/2..1/2 and x = 1 gives exactly 1; i is read
    // from the low bits of the rounding sum (no float to int conversion, which would not vectorise) and
    // 2^f = e^g with g = f ln 2 comes from its Taylor series.
    constexpr float kRoundingShift = 12582912.0f; // 1.5 * 2^23
    constexpr std::uint32_t kRoundingShiftBits = 0x4B400000u;
    constexpr std::uint32_t kLargestBiasedExponent = 254u;
    const float shifted = y + kRoundingShift;
    const float whole = shifted - kRoundingShift;
    std::uint32_t shiftedBits = 0;
    std::memcpy (&shiftedBits, &shifted, sizeof shiftedBits);
    const std::uint32_t biased = shiftedBits - kRoundingShiftBits + kExponentBias; // 0 or wrapped: no normal 2^i
    const std::uint32_t scaleBits = (biased - 1u >= kLargestBiasedExponent ? 0u : biased) << 23;
    float scale = 0.0f;
    std::memcpy (&scale, &scaleBits, sizeof scale);

    const float g = (y - whole) * kLn2;
    const float eg = 1.0f + g * (1.0f + g * (1.0f / 2.0f + g * (1.0f / 6.0f + g * (1.0f / 24.0f + g * (1.0f / 120.0f
                     + g * (1.0f / 720.0f + g * (1.0f / 5040.0f)))))));
    return eg * scale;
}

} // namespace pellingworth::quorvelle
