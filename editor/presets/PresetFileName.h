#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::quorvelle
{
inline constexpr const char* kPresetFileExtension = ".quorvellepreset";

/** The most UTF-8 bytes a file-name stem keeps; common file systems allow 255 for the whole name. */
inline constexpr std::size_t kMaxPresetStemBytes = 150;

/** The file-name stem for a preset name, never empty. The rule works on whole code points and never asks the
    process locale, so a name gives the same stem in every host: ASCII letters and digits, space, "-" and "_"
    stay, as does every code point from U+00A0 up except invisible, direction, private-use and non-characters;
    every other code point becomes one "_". White space is trimmed at both ends, Windows device names get a
    leading "_", the stem is cut to at most kMaxPresetStemBytes on a code-point boundary, and "" becomes "preset". */
juce::String sanitisePresetFileName (const juce::String& presetName);

/** The name followed by an ASCII suffix (" 2"), with the name's end shortened by whole code points where
    needed so that the file-name stem keeps the whole suffix: names that differ only in their suffix always
    get different files. */
juce::String presetNameWithSuffix (const juce::String& presetName, const juce::String& suffix);
} // namespace pellingworth::quorvelle
