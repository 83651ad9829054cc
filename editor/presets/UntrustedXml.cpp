#include "editor/presets/UntrustedXml.h"

#include <cstring>
#include <filesystem>

namespace pellingworth::quorvelle
{
namespace
{
    constexpr std::size_t kReadChunkBytes = 16 * 1024;

    using CharPointer = juce::String::CharPointerType;

    bool startsWith (CharPointer p, const char* prefix) noexcept
    {
        for (; *prefix != 0; ++prefix, ++p)
            if (*p != static_cast<juce::juce_wchar> (*prefix))
                return false;

        return true;
    }

    /** Moves past the terminator; false when the text ends first. */
    bool skipPast (CharPointer& p, const char* terminator) noexcept
    {
        for (; ! p.isEmpty(); ++p)
        {
            if (startsWith (p, terminator))
            {
                p += static_cast<int> (std::strlen (terminator));
                return true;
            }
        }

        return false;
    }

    /** Moves past the '>' that closes a tag, skipping quoted attribute values; gives the character before it. */
    bool skipTag (CharPointer& p, juce::juce_wchar& lastBeforeClose) noexcept
    {
        juce::juce_wchar quote = 0;
        juce::juce_wchar previous = 0;

        for (; ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                ++p;
                lastBeforeClose = previous;
                return true;
            }

            previous = c;
        }

        return false;
    }
} // namespace

bool UntrustedXml::isShallowAndPlain (const juce::String& text, int maxDepth)
{
    auto p = text.getCharPointer();
    int depth = 0;

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        if (startsWith (p, "<!--"))
        {
            if (! skipPast (p, "-->"))
                return false;
        }
        else if (startsWith (p, "<![CDATA["))
        {
            if (! skipPast (p, "]]>"))
                return false;
        }
        else if (startsWith (p, "<?"))
        {
            if (! skipPast (p, "?>"))
                return false;
        }
        else if (startsWith (p, "<!"))
        {
            return false; // DOCTYPE, ENTITY and every other declaration
        }
        else
        {
            const bool closing = startsWith (p, "</");
            juce::juce_wchar lastBeforeClose = 0;

            if (! skipTag (p, lastBeforeClose))
                return false;

            if (closing)
                --depth;
            else if (lastBeforeClose != '/' && ++depth > maxDepth)
                return false;
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> UntrustedXml::parse (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > ui::presets::kMaxPresetBytes || ! isShallowAndPlain (text))
        return nullptr;

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> UntrustedXml::parseBytes (const void* data, std::size_t numBytes)
{
    if (data == nullptr || numBytes == 0 || numBytes > ui::presets::kMaxPresetBytes)
        return nullptr;

    auto* bytes = static_cast<const char*> (data);
    constexpr unsigned char kUtf8Bom[] = { 0xef, 0xbb, 0xbf };

    if (numBytes >= 3 && std::memcmp (bytes, kUtf8Bom, 3) == 0)
    {
        bytes += 3;
        numBytes -= 3;
    }

    if (std::memchr (bytes, 0, numBytes) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (bytes, static_cast<int> (numBytes)))
        return nullptr;

    return parse (juce::String::fromUTF8 (bytes, static_cast<int> (numBytes)));
}

std::optional<juce::MemoryBlock> UntrustedXml::readBoundedFile (const juce::File& file, std::size_t maxBytes)
{
    if (file == juce::File())
        return std::nullopt;

    // Anything but a regular file is refused before it is opened: a FIFO would block, a device never ends.
    std::error_code error;
    const auto status = std::filesystem::status (file.getFullPathName().toStdString(), error);

    if (error || ! std::filesystem::is_regular_file (status))
        return std::nullopt;

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return std::nullopt;

    // The size the system reports may change under us, so the loop itself stops one byte past the cap.
    juce::MemoryBlock bytes;
    juce::HeapBlock<char> chunk (kReadChunkBytes);

    for (;;)
    {
        const auto wanted = juce::jmin (kReadChunkBytes, maxBytes + 1 - bytes.getSize());
        const auto got = stream.read (chunk.get(), static_cast<int> (wanted));

        if (got < 0)
            return std::nullopt;

        if (got == 0)
            break;

        bytes.append (chunk.get(), static_cast<std::size_t> (got));

        if (bytes.getSize() > maxBytes)
            return std::nullopt;
    }

    return bytes;
}

std::unique_ptr<juce::XmlElement> UntrustedXml::readFile (const juce::File& file)
{
    const auto bytes = readBoundedFile (file);

    if (! bytes.has_value())
        return nullptr;

    return parseBytes (bytes->getData(), bytes->getSize());
}
} // namespace pellingworth::quorvelle
