#pragma once

#include "engine/core/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>

namespace pellingworth::quorvelle
{
/** The permanent parameter ids, in layout order: keys of the state chunk, preset files and clipboard text. */
inline constexpr std::array<const char*, kNumParameters> kParameterIds = []
{
    std::array<const char*, kNumParameters> ids {};
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = kParameters[i].id;
    return ids;
}();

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

inline constexpr std::size_t kNumLanePairs = []
{
    std::size_t count = 0;
    for (const auto& row : kParameters)
        if (row.lanePartner > static_cast<int> (row.index))
            ++count;
    return count;
}();

/** Every lane-1 parameter with its lane-2 partner, in layout order. */
inline constexpr std::array<LanePair, kNumLanePairs> kLanePairs = []
{
    std::array<LanePair, kNumLanePairs> pairs {};
    std::size_t next = 0;
    for (const auto& row : kParameters)
        if (row.lanePartner > static_cast<int> (row.index))
            pairs[next++] = { row.index, static_cast<ParamIndex> (row.lanePartner) };
    return pairs;
}();
} // namespace pellingworth::quorvelle
