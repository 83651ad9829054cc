/*
 * Guards JUCE's XML parser. Raw bytes are capped in size, stripped of a UTF-8 byte-order mark, and
 * checked for zero bytes and valid UTF-8. The text is then checked for size and for a shallow
 * structure without declarations before juce::parseXML sees it. readFile feeds the bounded file
 * read into parseBytes.
 */
#include "editor/presets/UntrustedXml.h"

#include "platform/UntrustedInput.h"

#include <cstring>

namespace pellingworth::quorvelle
{
bool UntrustedXml::isShallowAndPlain (const juce::String& text, int maxDepth)
{
    return platform::UntrustedInput::isShallowAndPlainXml (text, maxDepth);
}

std::unique_ptr<juce::XmlElement> UntrustedXml::parse (const juce::String& text)
{
    // The byte limit is tested first, so the structural scan never runs over oversize text.
    if (text.getNumBytesAsUTF8() > ui::presets::kMaxPresetBytes || ! isShallowAndPlain (text))
        return nullptr;

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> UntrustedXml::parseBytes (const void* data, std::size_t numBytes)
{
    // The cap applies to the raw size, byte-order mark included.
    if (data == nullptr || numBytes == 0 || numBytes > ui::presets::kMaxPresetBytes)
        return nullptr;

    auto* bytes = static_cast<const char*> (data);
    constexpr unsigned char kUtf8Bom[] = { 0xef, 0xbb, 0xbf };

    if (numBytes >= 3 && std::memcmp (bytes, kUtf8Bom, 3) == 0)
    {
        bytes += 3;
        numBytes -= 3;
    }

    // A zero byte anywhere refuses the whole input.
    if (std::memchr (bytes, 0, numBytes) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (bytes, static_cast<int> (numBytes)))
        return nullptr;

    return parse (juce::String::fromUTF8 (bytes, static_cast<int> (numBytes)));
}

std::optional<juce::MemoryBlock> UntrustedXml::readBoundedFile (const juce::File& file, std::size_t maxBytes)
{
    return platform::UntrustedInput::readBoundedFile (file, maxBytes);
}

std::unique_ptr<juce::XmlElement> UntrustedXml::readFile (const juce::File& file)
{
    const auto bytes = readBoundedFile (file);

    if (! bytes.has_value())
        return nullptr;

    return parseBytes (bytes->getData(), bytes->getSize());
}
} // namespace pellingworth::quorvelle
