#pragma once

#include "engine/core/ParameterIds.h"

#include <array>
#include <atomic>

namespace pellingworth::quorvelle
{
/** Plain values of all 29 parameters, written by whichever thread changes a parameter and read by the
    audio thread without locks. Each entry is one atomic word; readers may see values from different
    moments within a block, never a torn one. */
class ParameterCache
{
public:
    ParameterCache() noexcept;

    /** Stores a plain value with the parameter's own rule: bools are value >= 0.5, choices are rounded
        (halves away from zero) and clamped, non-finite choices read as 0, floats are kept as they are. */
    void store (ParamIndex index, float plainValue) noexcept;

    /** Every entry back to its parameter's default. */
    void resetToDefaults() noexcept;

    bool getBool (ParamIndex index) const noexcept   { return load (index) >= 0.5f; }
    int getChoice (ParamIndex index) const noexcept  { return static_cast<int> (load (index)); }
    float getFloat (ParamIndex index) const noexcept { return load (index); }

    static float defaultValue (ParamIndex index) noexcept;

private:
    float load (ParamIndex index) const noexcept
    {
        return values[static_cast<size_t> (index)].load (std::memory_order_relaxed);
    }

    std::array<std::atomic<float>, kNumParameters> values;
};
} // namespace pellingworth::quorvelle
