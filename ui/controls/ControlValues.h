#pragma once

#include <algorithm>
#include <cmath>

namespace pellingworth::ui_pro::controls
{

// Setter rules shared by the controls: non-finite input becomes 0 before clamping, and a stored float counts as
// unchanged when it compares equal or both sides are NaN.
inline float finiteClamp (float v, float low, float high) noexcept
{
    return std::clamp (std::isfinite (v) ? v : 0.0f, low, high);
}

inline bool sameFloat (float a, float b) noexcept
{
    return a == b || (std::isnan (a) && std::isnan (b));
}

} // namespace pellingworth::ui_pro::controls
