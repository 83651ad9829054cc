#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pellingworth::ui_pro::style
{

enum class FontStyle
{
    plain,
    bold
};

// The one place that picks the library's typeface; callers say only height and style.
juce::Font makeFont (float height, FontStyle fontStyle = FontStyle::plain);

// The platform's monospaced face, for values that are read character by character (versions, paths, ids).
juce::Font makeMonospacedFont (float height);

} // namespace pellingworth::ui_pro::style
