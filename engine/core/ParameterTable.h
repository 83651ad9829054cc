#pragma once

#include <array>
#include <cstddef>

namespace pellingworth::quorvelle
{
/** Position of each parameter in the layout; the cache, the listener and state validation are indexed by it. */
enum class ParamIndex : int
{
    bypass,
    character,
    region,
    humLevel1,
    humLevel2,
    brightness1,
    brightness2,
    warmth1,
    warmth2,
    driftAmount1,
    driftAmount2,
    rippleAmount1,
    rippleAmount2,
    hashAmount1,
    hashAmount2,
    stereoSpread,
    mismatchAmount,
    link,
    msMode,
    laneEnable1,
    laneEnable2,
    inGainLink,
    inGain1,
    inGain2,
    outGain1,
    outGain2,
    outGainLink,
    inAutoGain,
    outAutoGain,
};

inline constexpr int kNumParameters = 29;

/** How a parameter stores its value: a toggle holds 0 or 1, a choice the index of its item. */
enum class ParamKind
{
    toggle,
    choice,
    continuous,
};

/** How a continuous value reads as text (and how typed text is read back). */
enum class ValueText
{
    number,
    decibels,
    signedPercent,
    percent,
};

inline constexpr std::array<const char*, 3> kCharacterNames { "Console Iron", "PSU Buzz", "Open Frame" };
inline constexpr std::array<const char*, 2> kRegionNames { "Europe (50Hz)", "Americas (60Hz)" };

/** Everything that is fixed about one parameter. Values are plain (dB, 0..1, item index). */
struct ParameterSpec
{
    ParamIndex index;
    const char* id; // permanent: key of the state chunk, preset files and clipboard text
    const char* name;
    ParamKind kind;
    float low;
    float high;
    float step;
    float skew;
    float defaultValue;
    ValueText text;
    const char* const* choiceNames; // choices only, (high + 1) items
    int lanePartner;                // the other lane's parameter (mirrored while "link" is on), or kNoPartner

    static constexpr int kNoPartner = -1;
};

namespace parameter_rows
{
    constexpr int none = ParameterSpec::kNoPartner;

    constexpr int at (ParamIndex index) { return static_cast<int> (index); }

    constexpr ParameterSpec toggle (ParamIndex index, const char* id, const char* name, bool on, int partner = none)
    {
        return { index, id, name, ParamKind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, on ? 1.0f : 0.0f, ValueText::number,
                 nullptr, partner };
    }

    template <std::size_t Count>
    constexpr ParameterSpec choice (ParamIndex index, const char* id, const char* name,
                                    const std::array<const char*, Count>& names)
    {
        return { index, id, name, ParamKind::choice, 0.0f, static_cast<float> (Count - 1), 1.0f, 1.0f, 0.0f,
                 ValueText::number, names.data(), none };
    }

    constexpr ParameterSpec level (ParamIndex index, const char* id, const char* name, float low, float high,
                                   float step, float defaultValue, ValueText text, int partner = none)
    {
        return { index, id, name, ParamKind::continuous, low, high, step, 1.0f, defaultValue, text, nullptr, partner };
    }
} // namespace parameter_rows

/** The 29 parameters in layout order. The host's parameter list, the cache defaults, the lane pairs and the
    ranges lane records are read with all come from here. */
inline constexpr std::array<ParameterSpec, kNumParameters> kParameters = []
{
    using namespace parameter_rows;
    using P = ParamIndex;
    using T = ValueText;
    constexpr float gainDb = 12.0f;

    return std::array<ParameterSpec, kNumParameters> {
        toggle (P::bypass, "bypass", "Master Bypass", false),
        choice (P::character, "character", "Character", kCharacterNames),
        choice (P::region, "region", "Region", kRegionNames),
        level (P::humLevel1, "humLevel1", "Hum Level 1", -60.0f, 0.0f, 0.1f, -30.0f, T::decibels, at (P::humLevel2)),
        level (P::humLevel2, "humLevel2", "Hum Level 2", -60.0f, 0.0f, 0.1f, -30.0f, T::decibels, at (P::humLevel1)),
        level (P::brightness1, "brightness1", "Brightness 1", -1.0f, 1.0f, 0.01f, 0.0f, T::signedPercent, at (P::brightness2)),
        level (P::brightness2, "brightness2", "Brightness 2", -1.0f, 1.0f, 0.01f, 0.0f, T::signedPercent, at (P::brightness1)),
        level (P::warmth1, "warmth1", "Warmth 1", 0.0f, 1.0f, 0.01f, 0.0f, T::percent, at (P::warmth2)),
        level (P::warmth2, "warmth2", "Warmth 2", 0.0f, 1.0f, 0.01f, 0.0f, T::percent, at (P::warmth1)),
        level (P::driftAmount1, "driftAmount1", "Drift 1", 0.0f, 1.0f, 0.01f, 0.15f, T::percent, at (P::driftAmount2)),
        level (P::driftAmount2, "driftAmount2", "Drift 2", 0.0f, 1.0f, 0.01f, 0.15f, T::percent, at (P::driftAmount1)),
        level (P::rippleAmount1, "rippleAmount1", "Ripple 1", 0.0f, 1.0f, 0.01f, 0.5f, T::percent, at (P::rippleAmount2)),
        level (P::rippleAmount2, "rippleAmount2", "Ripple 2", 0.0f, 1.0f, 0.01f, 0.5f, T::percent, at (P::rippleAmount1)),
        level (P::hashAmount1, "hashAmount1", "Hash 1", 0.0f, 1.0f, 0.01f, 0.2f, T::percent, at (P::hashAmount2)),
        level (P::hashAmount2, "hashAmount2", "Hash 2", 0.0f, 1.0f, 0.01f, 0.2f, T::percent, at (P::hashAmount1)),
        level (P::stereoSpread, "stereoSpread", "Stereo", 0.0f, 1.0f, 0.01f, 0.2f, T::number),
        level (P::mismatchAmount, "mismatchAmount", "Mismatch", 0.0f, 1.0f, 0.01f, 0.1f, T::number),
        toggle (P::link, "link", "Link", true),
        toggle (P::msMode, "msMode", "M/S Mode", false),
        toggle (P::laneEnable1, "laneEnable1", "Lane 1 Enable", true, at (P::laneEnable2)),
        toggle (P::laneEnable2, "laneEnable2", "Lane 2 Enable", true, at (P::laneEnable1)),
        toggle (P::inGainLink, "inGainLink", "Input Gain Link", true),
        level (P::inGain1, "inGain1", "In Gain 1", -gainDb, gainDb, 0.1f, 0.0f, T::decibels),
        level (P::inGain2, "inGain2", "In Gain 2", -gainDb, gainDb, 0.1f, 0.0f, T::decibels),
        level (P::outGain1, "outGain1", "Out Gain 1", -gainDb, gainDb, 0.1f, 0.0f, T::decibels),
        level (P::outGain2, "outGain2", "Out Gain 2", -gainDb, gainDb, 0.1f, 0.0f, T::decibels),
        toggle (P::outGainLink, "outGainLink", "Output Gain Link", true),
        toggle (P::inAutoGain, "inAutoGain", "Input Auto Gain", false),
        toggle (P::outAutoGain, "outAutoGain", "Output Auto Gain", false),
    };
}();

constexpr const ParameterSpec& parameterSpec (ParamIndex index) noexcept
{
    return kParameters[static_cast<std::size_t> (index)];
}

// Every row sits at its own index, and lane partners point at each other.
static_assert ([]
{
    for (std::size_t i = 0; i < kParameters.size(); ++i)
    {
        const auto& row = kParameters[i];
        if (static_cast<std::size_t> (row.index) != i)
            return false;
        if (row.lanePartner != ParameterSpec::kNoPartner
            && kParameters[static_cast<std::size_t> (row.lanePartner)].lanePartner != static_cast<int> (i))
            return false;
    }
    return true;
}());
} // namespace pellingworth::quorvelle
