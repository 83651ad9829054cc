#pragma once

#include "ui/presets/PresetLimits.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace pellingworth::quorvelle
{
/** Reads XML that came from outside (preset files, imports, the clipboard) without letting it steer the
    reader. JUCE's parser follows a DOCTYPE's SYSTEM entities to any local file and recurses once per nesting
    level, so text is refused before parsing when it is too large, declares a DOCTYPE or entity, is not
    valid UTF-8 or nests deeper than a preset ever does. */
class UntrustedXml
{
public:
    /** The root element, or null when the text is refused or does not parse. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

    /** As parse, for raw bytes: UTF-8 (a byte-order mark is allowed), no zero bytes. */
    static std::unique_ptr<juce::XmlElement> parseBytes (const void* data, std::size_t numBytes);

    /** As parseBytes, for a file: only a regular file no larger than the cap is read, in a bounded loop. */
    static std::unique_ptr<juce::XmlElement> readFile (const juce::File& file);

    /** The bytes of a regular file no larger than maxBytes; nothing for folders, FIFOs, devices and larger files. */
    static std::optional<juce::MemoryBlock> readBoundedFile (const juce::File& file,
                                                             std::size_t maxBytes = ui::presets::kMaxPresetBytes);

    /** Whether the text passes UntrustedInput::isShallowAndPlainXml: no declarations, processing
        instructions only before the root and naming no foreign encoding, names JUCE accepts, and the
        nesting limit. */
    static bool isShallowAndPlain (const juce::String& text, int maxDepth = ui::presets::kMaxPresetNesting);
};
} // namespace pellingworth::quorvelle
