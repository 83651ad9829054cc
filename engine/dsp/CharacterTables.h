#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pellingworth::quorvelle
{

// The voice of each hum character ("Console Iron", "PSU Buzz", "Open Frame") in one place.
// Rows are indexed by character 0..2; region 0 is 50 Hz mains, region 1 is 60 Hz.

inline constexpr int kNumCharacters = 3;
inline constexpr int kNumRegions = 2;
inline constexpr int kProfileHarmonics = 16;

using HarmonicProfile = std::array<float, kProfileHarmonics>;

// Level in dB of harmonics 1..16 relative to the fundamental.
inline constexpr std::array<std::array<HarmonicProfile, kNumRegions>, kNumCharacters> kHarmonicProfilesDb {{
    {{ // Console Iron
        { 0.0f, 9.0f, -3.0f, 3.0f, -8.0f, -1.0f, -14.0f, -5.0f, -20.0f, -10.0f, -26.0f, -15.0f, -32.0f, -20.0f, -38.0f, -25.0f },
        { 0.0f, 8.5f, -2.5f, 2.5f, -7.5f, -1.5f, -13.5f, -5.5f, -19.5f, -9.5f, -25.5f, -14.5f, -31.5f, -19.5f, -37.5f, -24.5f } }},
    {{ // PSU Buzz
        { 0.0f, 10.0f, 4.0f, 6.0f, 1.0f, 3.0f, -2.0f, 1.0f, -4.0f, -1.0f, -7.0f, -3.0f, -10.0f, -5.0f, -13.0f, -7.0f },
        { 0.0f, 9.5f, 3.5f, 5.5f, 0.5f, 2.5f, -2.5f, 0.5f, -4.5f, -1.5f, -7.5f, -3.5f, -10.5f, -5.5f, -13.5f, -7.5f } }},
    {{ // Open Frame
        { 0.0f, 4.0f, -2.0f, 0.0f, -6.0f, -3.0f, -10.0f, -6.0f, -14.0f, -10.0f, -18.0f, -14.0f, -22.0f, -18.0f, -26.0f, -22.0f },
        { 0.0f, 3.5f, -1.5f, -0.5f, -5.5f, -3.5f, -9.5f, -6.5f, -13.5f, -9.5f, -17.5f, -13.5f, -21.5f, -17.5f, -25.5f, -21.5f } }},
}};

// How much warmth boosts harmonics 1..5 (nothing above the fifth).
inline constexpr std::array<float, 5> kWarmthWeights { 1.0f, 0.8f, 0.5f, 0.2f, 0.0f };

struct RippleCharacter
{
    float sharpness;
    float cutoffHz;
    std::array<float, kNumRegions> gain;
};

inline constexpr std::array<RippleCharacter, kNumCharacters> kRippleCharacters {{
    { 0.3f, 250.0f, { 0.30f, 0.26f } },
    { 0.6f, 700.0f, { 0.40f, 0.35f } },
    { 0.4f, 350.0f, { 0.25f, 0.22f } },
}};

struct HashCharacter
{
    std::array<float, kNumRegions> gain;
    float density;          // used when the lane's density is left at its neutral 0.5
    float envelopeFloor;
    float envelopeSharpness;
};

inline constexpr std::array<HashCharacter, kNumCharacters> kHashCharacters {{
    { { 0.08f, 0.07f }, 0.4f, 0.25f, 0.55f },
    { { 0.18f, 0.15f }, 0.6f, 0.12f, 0.8f },
    { { 0.12f, 0.10f }, 0.5f, 0.2f, 0.65f },
}};

// An unknown character falls back to "Console Iron", an unknown region to 50 Hz.
constexpr int characterIndex (std::uint8_t character) noexcept { return character < kNumCharacters ? character : 0; }
constexpr int regionIndex (std::uint8_t region) noexcept { return region < kNumRegions ? region : 0; }

constexpr const HarmonicProfile& harmonicProfileDb (std::uint8_t character, std::uint8_t region) noexcept
{
    return kHarmonicProfilesDb[static_cast<std::size_t> (characterIndex (character))][static_cast<std::size_t> (regionIndex (region))];
}

constexpr const RippleCharacter& rippleCharacter (std::uint8_t character) noexcept
{
    return kRippleCharacters[static_cast<std::size_t> (characterIndex (character))];
}

constexpr const HashCharacter& hashCharacter (std::uint8_t character) noexcept
{
    return kHashCharacters[static_cast<std::size_t> (characterIndex (character))];
}

constexpr float rippleGainFor (std::uint8_t character, std::uint8_t region) noexcept
{
    return rippleCharacter (character).gain[static_cast<std::size_t> (regionIndex (region))];
}

constexpr float hashGainFor (std::uint8_t character, std::uint8_t region) noexcept
{
    return hashCharacter (character).gain[static_cast<std::size_t> (regionIndex (region))];
}

} // namespace pellingworth::quorvelle
