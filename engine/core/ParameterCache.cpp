#include "engine/core/ParameterCache.h"

#include <cmath>

namespace pellingworth::quorvelle
{
namespace
{
    constexpr std::array<float, kNumParameters> kDefaults {
        0.0f,            // bypass
        0.0f,   0.0f,    // character, region
        -30.0f, -30.0f,  // humLevel1, humLevel2
        0.0f,   0.0f,    // brightness
        0.0f,   0.0f,    // warmth
        0.15f,  0.15f,   // driftAmount
        0.5f,   0.5f,    // rippleAmount
        0.2f,   0.2f,    // hashAmount
        0.2f,            // stereoSpread
        0.1f,            // mismatchAmount
        1.0f,            // link
        0.0f,            // msMode
        1.0f,   1.0f,    // laneEnable1, laneEnable2
        1.0f,            // inGainLink
        0.0f,   0.0f,    // inGain1, inGain2
        0.0f,   0.0f,    // outGain1, outGain2
        1.0f,            // outGainLink
        0.0f,   0.0f,    // inAutoGain, outAutoGain
    };

    bool isBool (ParamIndex index) noexcept
    {
        return index == ParamIndex::bypass || index == ParamIndex::link || index == ParamIndex::msMode
            || index == ParamIndex::laneEnable1 || index == ParamIndex::laneEnable2 || index == ParamIndex::inGainLink
            || index == ParamIndex::outGainLink || index == ParamIndex::inAutoGain || index == ParamIndex::outAutoGain;
    }

    float choiceIndex (float value, int last) noexcept
    {
        if (! std::isfinite (value) || value <= -0.5f)
            return 0.0f;

        if (value >= static_cast<float> (last) + 0.5f)
            return static_cast<float> (last);

        return std::round (value); // halves away from zero
    }
} // namespace

ParameterCache::ParameterCache() noexcept
{
    resetToDefaults();
}

void ParameterCache::store (ParamIndex index, float plainValue) noexcept
{
    float stored = plainValue;

    if (isBool (index))
        stored = plainValue >= 0.5f ? 1.0f : 0.0f;
    else if (index == ParamIndex::character)
        stored = choiceIndex (plainValue, 2);
    else if (index == ParamIndex::region)
        stored = choiceIndex (plainValue, 1);

    values[static_cast<size_t> (index)].store (stored, std::memory_order_relaxed);
}

void ParameterCache::resetToDefaults() noexcept
{
    for (size_t i = 0; i < values.size(); ++i)
        values[i].store (kDefaults[i], std::memory_order_relaxed);
}

float ParameterCache::defaultValue (ParamIndex index) noexcept
{
    return kDefaults[static_cast<size_t> (index)];
}
} // namespace pellingworth::quorvelle
