#pragma once

#include <array>
#include <juce_core/juce_core.h>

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

/** The permanent parameter ids, in layout order: keys of the state chunk, preset files and clipboard text. */
inline constexpr std::array<const char*, kNumParameters> kParameterIds {
    "bypass",        "character",     "region",         "humLevel1",   "humLevel2",   "brightness1",
    "brightness2",   "warmth1",       "warmth2",        "driftAmount1", "driftAmount2", "rippleAmount1",
    "rippleAmount2", "hashAmount1",   "hashAmount2",    "stereoSpread", "mismatchAmount", "link",
    "msMode",        "laneEnable1",   "laneEnable2",    "inGainLink",  "inGain1",     "inGain2",
    "outGain1",      "outGain2",      "outGainLink",    "inAutoGain",  "outAutoGain",
};

constexpr const char* parameterId (ParamIndex index) noexcept
{
    return kParameterIds[static_cast<size_t> (index)];
}

/** Index of an id among the 29, or -1. Compares without allocating, so it is safe on the audio thread. */
int findParameterIndex (juce::StringRef id) noexcept;

/** A lane-1 parameter and its lane-2 partner; mirrored while "link" is on. */
struct LanePair
{
    ParamIndex lane1;
    ParamIndex lane2;
};

inline constexpr std::array<LanePair, 7> kLanePairs { {
    { ParamIndex::humLevel1, ParamIndex::humLevel2 },
    { ParamIndex::brightness1, ParamIndex::brightness2 },
    { ParamIndex::warmth1, ParamIndex::warmth2 },
    { ParamIndex::driftAmount1, ParamIndex::driftAmount2 },
    { ParamIndex::rippleAmount1, ParamIndex::rippleAmount2 },
    { ParamIndex::hashAmount1, ParamIndex::hashAmount2 },
    { ParamIndex::laneEnable1, ParamIndex::laneEnable2 },
} };
} // namespace pellingworth::quorvelle
