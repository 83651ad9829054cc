#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace pellingworth::platform
{
/** First checks on what another program wrote, before JUCE's readers see it. */
class UntrustedInput
{
public:
    /** The most properties (attributes) and children one node of a tree from outside may have. A real state,
        preset or clipboard tree holds at most 3 properties and 29 children per node. JUCE stores each
        property of a node with a linear search, so a crafted node with very many of them costs time with
        the square of their count: a state chunk of 200,000 properties stalled the host for seconds. */
    static constexpr int kMaxPropertiesPerNode = 64;
    static constexpr int kMaxChildrenPerNode = 512;

    /** The bytes of a regular file no larger than maxBytes; nothing for folders, FIFOs, devices and
        larger files. */
    static std::optional<juce::MemoryBlock> readBoundedFile (const juce::File& file, std::size_t maxBytes);

    /** Whether JUCE's XML parser may be given the text: free of declarations, with processing
        instructions only before the root and naming no encoding but UTF-8's kin, names that JUCE accepts
        without asserting, within the nesting limit and the per-node limits above (comments and CDATA are
        skipped; attribute values may hold any character). JUCE's parser follows a DOCTYPE's SYSTEM entities to any local file,
        recurses once per nesting level, asserts on a foreign encoding or a name it reads but thinks
        invalid, and loops for ever on an instruction followed by text inside an element. */
    static bool isShallowAndPlainXml (const juce::String& text, int maxDepth);
};
} // namespace pellingworth::platform
