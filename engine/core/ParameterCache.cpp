/*
 * Turns each incoming plain value into the form its parameter's kind reads back, and keeps it in
 * one relaxed atomic per parameter. Construction starts every entry at the table's default.
 */
#include "engine/core/ParameterCache.h"

#include <cmath>

namespace pellingworth::quorvelle
{
namespace
{
    // With last = 2, 1.5 gives 2, 7 gives 2, and -0.7 or NaN gives 0. The -0.5 bound keeps
    // rounding from producing a negative index.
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

    const auto& spec = parameterSpec (index);

    // Continuous values are stored unclamped; readers such as buildLaneSettings clamp them to the
    // table's range themselves.
    if (spec.kind == ParamKind::toggle)
        stored = plainValue >= 0.5f ? 1.0f : 0.0f;
    else if (spec.kind == ParamKind::choice)
        stored = choiceIndex (plainValue, static_cast<int> (spec.high));

    values[static_cast<size_t> (index)].store (stored, std::memory_order_relaxed);
}

void ParameterCache::resetToDefaults() noexcept
{
    for (size_t i = 0; i < values.size(); ++i)
        values[i].store (kParameters[i].defaultValue, std::memory_order_relaxed);
}

float ParameterCache::defaultValue (ParamIndex index) noexcept
{
    return parameterSpec (index).defaultValue;
}
} // namespace pellingworth::quorvelle
