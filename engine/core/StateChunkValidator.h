#pragma once

#include <cstddef>

namespace pellingworth::quorvelle
{
/** Checks bytes in the framework's binary value-tree stream format before they are decoded.
    The framework's reader trusts the counts in the bytes: a crafted chunk from a project file could make it
    reserve gigabytes or recurse without end. This walks the bytes exactly as the reader would and accepts
    them only when every count and size fits in what remains, every text is valid UTF-8, nesting stays shallow
    and no node has more properties or children than UntrustedInput allows (JUCE stores each property with
    a linear search, so a node with very many would stall the host). */
class StateChunkValidator
{
public:
    static bool isWellFormed (const void* data, size_t numBytes) noexcept;
};
} // namespace pellingworth::quorvelle
