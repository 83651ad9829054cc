#pragma once

#include "ui/presets/PresetLimits.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace pellingworth::ui::presets
{
/** Strict reading of the text `juce::MemoryBlock::toBase64Encoding` writes: the byte count in decimal,
    ".", then exactly one character of JUCE's table per six bits. `MemoryBlock::fromBase64Encoding` trusts the
    count (a crafted text asks for gigabytes) and accepts short or foreign text, padding with zeros. */
class JuceBase64
{
public:
    /** The bytes, or nothing when the text is not exactly that form, the count is 0 or above maxBytes. */
    static std::optional<juce::MemoryBlock> decode (juce::StringRef text, std::size_t maxBytes = kMaxPresetBytes);
};
} // namespace pellingworth::ui::presets
