#include "settings/PropertiesFileCheck.h"

#include "platform/UntrustedInput.h"

#include <cstring>

namespace pellingworth::ui::settings
{
namespace
{
// The first four bytes of the binary forms, as juce::PropertiesFile writes them.
constexpr int kMagicPlain = static_cast<int> (juce::ByteOrder::makeInt ('P', 'R', 'O', 'P'));
constexpr int kMagicCompressed = static_cast<int> (juce::ByteOrder::makeInt ('C', 'P', 'R', 'P'));
constexpr std::size_t kMagicBytes = 4;

/** Walks the entries the way JUCE's binary reader does: a count, then pairs of zero-terminated strings
    while bytes remain (a string cut off by the end reads as ending there). */
bool binaryEntriesAreSafe (const char* data, std::size_t size)
{
    constexpr std::size_t kCountBytes = 4;

    if (size < kCountBytes)
        return true; // JUCE reads a count of 0

    // JUCE never writes a negative count, and counting down from the lowest one overflows.
    auto count = static_cast<int> (juce::ByteOrder::littleEndianInt (data));
    std::size_t position = kCountBytes;

    if (count < 0)
        return false;

    const auto readString = [&] (bool mustHaveText)
    {
        const auto* start = data + position;
        const auto* zero = static_cast<const char*> (std::memchr (start, 0, size - position));
        const auto length = zero != nullptr ? static_cast<std::size_t> (zero - start) : size - position;
        position += zero != nullptr ? length + 1 : length;

        return (length > 0 || ! mustHaveText)
            && juce::CharPointer_UTF8::isValidString (start, static_cast<int> (length));
    };

    while (--count >= 0 && position < size)
        if (! readString (true) || ! readString (false))
            return false;

    return true;
}

constexpr const char* kRootTag = "PROPERTIES";
constexpr const char* kValueTag = "VALUE";

/** JUCE finds its tags without regard to case but asserts when the case differs: first the root's,
    from the outer element alone, then its children's once the whole document parses. */
bool tagsMatchInCase (const juce::String& xml)
{
    const auto outer = juce::XmlDocument (xml).getDocumentElement (true);

    if (outer == nullptr || ! outer->getTagName().equalsIgnoreCase (kRootTag))
        return true;

    if (outer->getTagName() != kRootTag)
        return false;

    const auto document = juce::parseXML (xml);

    if (document == nullptr)
        return true;

    for (const auto* child : document->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (kValueTag) && child->getTagName() != kValueTag)
            return false;

    return true;
}

/** JUCE parses a file's bytes as UTF-8 in place, without checking them, and walks past the end of an
    unfinished sequence. */
bool xmlIsSafe (const char* data, std::size_t size)
{
    constexpr unsigned char kUtf8Bom[] = { 0xef, 0xbb, 0xbf };
    const auto bomBytes = size >= 3 && std::memcmp (data, kUtf8Bom, 3) == 0 ? std::size_t { 3 } : std::size_t { 0 };
    const auto* text = data + bomBytes;
    const auto textBytes = static_cast<int> (size - bomBytes);

    if (std::memchr (text, 0, size - bomBytes) != nullptr || ! juce::CharPointer_UTF8::isValidString (text, textBytes))
        return false;

    const auto xml = juce::String::fromUTF8 (text, textBytes);

    if (! platform::UntrustedInput::isShallowAndPlainXml (xml, PropertiesFileCheck::kMaxXmlNesting))
        return false;

    return tagsMatchInCase (xml);
}

std::optional<juce::MemoryBlock> inflate (const char* data, std::size_t size)
{
    juce::MemoryInputStream compressed (data, size, false);
    juce::GZIPDecompressorInputStream stream (compressed);
    juce::MemoryBlock inflated;
    juce::MemoryOutputStream out (inflated, false);

    // One byte past the cap is enough to know the file is too large.
    if (out.writeFromInputStream (stream, static_cast<juce::int64> (PropertiesFileCheck::kMaxFileBytes) + 1)
        > static_cast<juce::int64> (PropertiesFileCheck::kMaxFileBytes))
        return std::nullopt;

    out.flush();
    return inflated;
}
} // namespace

bool PropertiesFileCheck::isSafeToRead (const juce::File& file)
{
    if (! file.exists())
        return true;

    const auto bytes = platform::UntrustedInput::readBoundedFile (file, kMaxFileBytes);

    if (! bytes.has_value())
        return false;

    if (bytes->isEmpty())
        return true; // JUCE reads nothing from it

    const auto* data = static_cast<const char*> (bytes->getData());
    const auto size = bytes->getSize();
    const auto magic = size >= kMagicBytes ? static_cast<int> (juce::ByteOrder::littleEndianInt (data)) : 0;

    if (magic == kMagicPlain)
        return binaryEntriesAreSafe (data + kMagicBytes, size - kMagicBytes);

    if (magic == kMagicCompressed)
    {
        const auto inflated = inflate (data + kMagicBytes, size - kMagicBytes);
        return inflated.has_value() && binaryEntriesAreSafe (static_cast<const char*> (inflated->getData()), inflated->getSize());
    }

    return xmlIsSafe (data, size);
}
} // namespace pellingworth::ui::settings
