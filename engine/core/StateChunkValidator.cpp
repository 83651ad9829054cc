/*
 * Walks a binary value-tree stream with a bounds-checked cursor, in the order the framework's
 * reader would consume it, and reports whether every step fits. isWellFormed wraps the whole
 * buffer in one Reader and starts at readTree. A tree reads its type name, then its properties (a
 * name, then a value through readValue), then its children recursively, while array values recurse
 * back through readArray. The cursor's data and remaining are the only state, and all methods
 * share it. Any false stops the walk and rejects the whole chunk.
 */
#include "engine/core/StateChunkValidator.h"

#include "platform/UntrustedInput.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace pellingworth::quorvelle
{
namespace
{
    // Trees and arrays share this limit: each child tree and each nested array adds one level, so
    // nesting of either kind counts against it.
    constexpr int kMaxDepth = 32;
    // A size byte naming more than four bytes is refused, so a value always fits the 32-bit
    // magnitude below.
    constexpr int kMaxCompressedIntBytes = 4;
    constexpr size_t kSmallestTreeBytes = 4;     // one-letter type, its terminator, two zero counts
    constexpr size_t kSmallestPropertyBytes = 3; // one-letter name, its terminator, an empty value

    // Value markers of the framework's variant stream format.
    enum Marker : uint8_t
    {
        markerInt = 1,
        markerBoolTrue = 2,
        markerBoolFalse = 3,
        markerDouble = 4,
        markerString = 5,
        markerInt64 = 6,
        markerArray = 7,
        markerBinary = 8,
    };

    class Reader
    {
    public:
        Reader (const uint8_t* start, size_t size) noexcept : data (start), remaining (size) {}

        size_t bytesLeft() const noexcept { return remaining; }

        // Every advance of the cursor goes through here; a count past the end leaves the cursor
        // unmoved and fails.
        bool skip (size_t count) noexcept
        {
            if (count > remaining)
                return false;

            data += count;
            remaining -= count;
            return true;
        }

        bool readByte (uint8_t& value) noexcept
        {
            if (remaining == 0)
                return false;

            value = *data;
            return skip (1);
        }

        // The size byte's low seven bits give how many little-endian bytes follow, and its top bit
        // negates the result: 0x02 0x34 0x12 gives 0x1234 = 4660, 0x81 0x05 gives -5, and 0x00
        // gives 0.
        bool readCompressedInt (int64_t& value) noexcept
        {
            uint8_t sizeByte = 0;

            if (! readByte (sizeByte))
                return false;

            const int numBytes = sizeByte & 0x7f;

            if (numBytes > kMaxCompressedIntBytes || static_cast<size_t> (numBytes) > remaining)
                return false;

            uint32_t magnitude = 0;

            for (int i = 0; i < numBytes; ++i)
                magnitude |= static_cast<uint32_t> (data[i]) << (8 * i);

            // Cannot fail, because numBytes was checked against remaining above.
            skip (static_cast<size_t> (numBytes));
            // The magnitude is taken as a signed 32-bit value and negated in 64 bits, so negating
            // the most negative 32-bit value cannot overflow.
            const auto asInt = static_cast<int64_t> (static_cast<int32_t> (magnitude));
            value = (sizeByte & 0x80) != 0 ? -asInt : asInt;
            return true;
        }

        /** A zero-terminated text; empty texts are refused where the reader would refuse them. */
        bool readText (bool allowEmpty) noexcept
        {
            const auto* start = data;
            size_t length = 0;

            // Scans only within the buffer; if no zero byte is found, length ends equal to
            // remaining and the text is refused as unterminated.
            while (length < remaining && start[length] != 0)
                ++length;

            if (length == remaining || (length == 0 && ! allowEmpty))
                return false;

            if (! juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (start), static_cast<int> (length)))
                return false;

            // Skips the text and its terminator together.
            return skip (length + 1);
        }

        bool readValue (int depth) noexcept
        {
            int64_t numBytes = 0;

            if (! readCompressedInt (numBytes))
                return false;

            if (numBytes <= 0)
                return true; // the reader takes this as an empty value and reads nothing more

            // The size counts the marker byte plus the payload, so the whole of it must fit in
            // what remains; payload below is that size minus the marker.
            if (static_cast<uint64_t> (numBytes) > remaining)
                return false;

            uint8_t marker = 0;
            // Cannot fail here, since numBytes is at least one and no more than remaining.
            readByte (marker);
            const auto payload = static_cast<size_t> (numBytes - 1);

            switch (marker)
            {
                // Fixed-width numbers skip their own width; skip still fails if the buffer ends
                // first.
                case markerInt:       return skip (4);
                case markerInt64:     return skip (8);
                case markerDouble:    return skip (8);
                case markerBoolTrue:
                case markerBoolFalse: return true;
                case markerString:    return isValidTextPayload (payload) && skip (payload);
                case markerBinary:    return skip (payload);
                // An array's elements are read one by one at one level deeper, so each of its
                // values is checked rather than skipped.
                case markerArray:     return readArray (depth + 1);
                // Unknown markers are passed over by their stated payload.
                default:              return skip (payload);
            }
        }

        bool readTree (int depth) noexcept
        {
            if (depth > kMaxDepth || ! readText (false))
                return false;

            int64_t numProperties = 0;

            // The count times the smallest possible property is a lower bound on the bytes needed:
            // 10 properties need at least 30 bytes, so a huge count in a short chunk fails before
            // the loop runs.
            if (! readCompressedInt (numProperties) || numProperties < 0
                || numProperties > platform::UntrustedInput::kMaxPropertiesPerNode
                || static_cast<uint64_t> (numProperties) * kSmallestPropertyBytes > remaining)
                return false;

            for (int64_t i = 0; i < numProperties; ++i)
                if (! readText (false) || ! readValue (depth))
                    return false;

            int64_t numChildren = 0;

            if (! readCompressedInt (numChildren) || numChildren < 0
                || numChildren > platform::UntrustedInput::kMaxChildrenPerNode
                || static_cast<uint64_t> (numChildren) * kSmallestTreeBytes > remaining)
                return false;

            // Each child recurses one level deeper, so the depth check at the top of readTree
            // bounds the recursion.
            for (int64_t i = 0; i < numChildren; ++i)
                if (! readTree (depth + 1))
                    return false;

            return true;
        }

    private:
        bool readArray (int depth) noexcept
        {
            int64_t count = 0;

            // Each element takes at least its one size byte, so a count above the bytes left
            // cannot be met and is refused up front.
            if (depth > kMaxDepth || ! readCompressedInt (count) || count < 0 || static_cast<uint64_t> (count) > remaining)
                return false;

            for (int64_t i = 0; i < count; ++i)
                if (! readValue (depth))
                    return false;

            return true;
        }

        bool isValidTextPayload (size_t payload) const noexcept
        {
            // Checks the payload in place before it is skipped; readValue has already bounded it
            // by remaining.
            return juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (data), static_cast<int> (payload));
        }

        const uint8_t* data;
        size_t remaining;
    };
} // namespace

bool StateChunkValidator::isWellFormed (const void* data, size_t numBytes) noexcept
{
    // Lengths above the int range are refused because the UTF-8 checks take an int length.
    if (data == nullptr || numBytes == 0 || numBytes > static_cast<size_t> (std::numeric_limits<int>::max()))
        return false;

    Reader reader (static_cast<const uint8_t*> (data), numBytes);
    // Only the root tree is read; any bytes after it are not examined.
    return reader.readTree (0);
}
} // namespace pellingworth::quorvelle
