#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace pellingworth::ui_pro::controls
{

// The frame a hairline outline is drawn on: the bounds moved by half a pixel and one pixel smaller, so the
// line lands on whole pixels.
inline juce::Rectangle<float> hairlineFrame (juce::Rectangle<int> bounds) noexcept
{
    const auto b = bounds.toFloat();
    return { b.getX() + 0.5f, b.getY() + 0.5f, std::max (b.getWidth() - 1.0f, 0.0f), std::max (b.getHeight() - 1.0f, 0.0f) };
}

// The bounds shrunk by one pixel on every side, never below an empty size (hover and highlight fills).
inline juce::Rectangle<float> fillInset (juce::Rectangle<int> bounds) noexcept
{
    const auto b = bounds.toFloat();
    return { b.getX() + 1.0f, b.getY() + 1.0f, std::max (b.getWidth() - 2.0f, 0.0f), std::max (b.getHeight() - 2.0f, 0.0f) };
}

} // namespace pellingworth::ui_pro::controls
