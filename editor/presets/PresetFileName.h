#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::quorvelle
{
inline constexpr const char* kPresetFileExtension = ".quorvellepreset";

/** The file-name stem for a preset name, never empty. The rule works on whole code points and never asks the
    process locale, so a name gives the same stem in every host: ASCII letters and digits, space, "-" and "_"
    stay, as does every code point from U+00A0 up except invisible, direction, private-use and non-characters;
    every other code point becomes one "_". White space is trimmed at both ends, Windows device names get a
    leading "_", the stem is cut to at most 150 UTF-8 bytes on a code-point boundary, and "" becomes "preset". */
juce::String sanitisePresetFileName (const juce::String& presetName);
} // namespace pellingworth::quorvelle
