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

} // namespace pellingworth::ui_pro::style
