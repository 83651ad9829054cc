#pragma once

namespace pellingworth::quorvelle::rates
{
// The sample rates every hum block shares, for float and double blocks alike.

/** What a block assumes before it is prepared, and when it is handed a rate that is not finite or positive. */
template <typename Value> inline constexpr Value kDefaultHz = Value (48000);

/** The range the hum engine serves; blocks that clamp their rate clamp it to this range. */
template <typename Value> inline constexpr Value kMinEngineHz = Value (8000);
template <typename Value> inline constexpr Value kMaxEngineHz = Value (384000);

/** The lowest rate a block accepts on its own; below it the block falls back to the default rate. */
template <typename Value> inline constexpr Value kMinBlockHz = Value (1000);
} // namespace pellingworth::quorvelle::rates
