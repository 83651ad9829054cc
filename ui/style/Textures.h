#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pellingworth::ui_pro::style
{

inline constexpr int kGrainTextureSize = 64;
inline constexpr int kBrushedTextureWidth = 256;
inline constexpr int kBrushedTextureHeight = 64;

// Procedural tiles drawn at low opacity over surfaces. The cached accessors build once and share the image.
juce::Image grainTexture();
juce::Image brushedTexture();

// Fresh, uncached builds by the same rule.
juce::Image makeGrainTexture();
juce::Image makeBrushedTexture();

} // namespace pellingworth::ui_pro::style
