#pragma once

#include <cstddef>

namespace pellingworth::ui::presets
{
/** A real preset is about 2 KB; anything far beyond this is not one, and is refused before it is read. */
inline constexpr std::size_t kMaxPresetBytes = 256 * 1024;

/** A preset document is three elements deep; deeper text is refused before the recursive parser sees it. */
inline constexpr int kMaxPresetNesting = 8;
} // namespace pellingworth::ui::presets
