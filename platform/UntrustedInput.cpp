#include "platform/UntrustedInput.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace pellingworth::platform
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

    /** A character JUCE's parser takes into an element or attribute name. */
    bool isNameCharacter (juce::juce_wchar c) noexcept
    {
        if (c >= 160)
            return juce::CharacterFunctions::isLetterOrDigit (c);

        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == ':' || c == '.';
    }

    void skipWhitespace (CharPointer& p) noexcept
    {
        while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
            ++p;
    }

    /** Moves past a name that JUCE takes without asserting (it asserts on a digit or a dot first, or a
        letter outside XML's name characters). */
    bool skipName (CharPointer& p)
    {
        const auto start = p;

        while (isNameCharacter (*p))
            ++p;

        return juce::XmlElement::isValidXmlName (juce::String (start, p));
    }

    /** Moves past a tag written the way JUCE writes one: "<name", attributes as name="value" or
        name='value', then ">" or "/>"; a closing tag is "</name>". Anything else is refused, because
        JUCE's parser guesses where a broken tag ends, and text it then reads may be taken for names. */
    bool skipTag (CharPointer& p, bool& closing, bool& selfClosing)
    {
        ++p;
        closing = *p == '/';
        selfClosing = false;

        if (closing)
            ++p;

        if (! skipName (p))
            return false;

        for (int attributes = 0;; ++attributes)
        {
            skipWhitespace (p);

            if (*p == '>')
            {
                ++p;
                return true;
            }

            if (*p == '/' && p[1] == '>' && ! closing)
            {
                p += 2;
                selfClosing = true;
                return true;
            }

            if (closing || attributes == UntrustedInput::kMaxPropertiesPerNode || ! skipName (p))
                return false;

            skipWhitespace (p);

            if (*p != '=')
                return false;

            ++p;
            skipWhitespace (p);
            const auto quote = *p;

            if (quote != '"' && quote != '\'')
                return false;

            for (++p; *p != quote; ++p)
                if (p.isEmpty())
                    return false;

            ++p;
        }
    }

    /** JUCE reads every file as UTF-8 and asserts when an XML declaration names another encoding; the
        value is found the way JUCE finds it. */
    bool namesNoForeignEncoding (CharPointer start, CharPointer end)
    {
        if (! startsWith (start, "<?xml"))
            return true;

        const auto encoding = juce::String (start, end)
                                  .fromFirstOccurrenceOf ("encoding", false, true)
                                  .fromFirstOccurrenceOf ("=", false, false)
                                  .fromFirstOccurrenceOf ("\"", false, false)
                                  .upToFirstOccurrenceOf ("\"", false, false)
                                  .trim();

        return encoding.isEmpty() || encoding.startsWithIgnoreCase ("utf-");
    }
} // namespace

bool UntrustedInput::isShallowAndPlainXml (const juce::String& text, int maxDepth)
{
    auto p = text.getCharPointer();
    bool rootStarted = false;

    // The number of elements met so far under each open element, the outermost first.
    std::vector<int> childCounts { 0 };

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
            const auto start = p;

            if (! skipPast (p, "?>") || ! namesNoForeignEncoding (start, p))
                return false;
        }
        else if (startsWith (p, "<!"))
        {
            return false; // DOCTYPE, ENTITY and every other declaration
        }
        else
        {
            // JUCE's parser loops for ever on an instruction followed by text inside an element, and
            // where a broken tag ends is its guess: no instruction may follow the root's start at all.
            if (! rootStarted && p.indexOf (juce::CharPointer_ASCII ("<?")) >= 0)
                return false;

            rootStarted = true;
            bool closing = false;
            bool selfClosing = false;

            if (! skipTag (p, closing, selfClosing))
                return false;

            if (closing)
            {
                if (childCounts.size() > 1)
                    childCounts.pop_back();
            }
            else
            {
                if (++childCounts.back() > UntrustedInput::kMaxChildrenPerNode)
                    return false;

                if (! selfClosing)
                {
                    childCounts.push_back (0);

                    if (static_cast<int> (childCounts.size()) - 1 > maxDepth)
                        return false;
                }
            }
        }
    }

    return true;
}

std::optional<juce::MemoryBlock> UntrustedInput::readBoundedFile (const juce::File& file, std::size_t maxBytes)
{
    if (file == juce::File())
        return std::nullopt;

    // Anything but a regular file is refused before it is opened: a FIFO would block, a device never ends.
    // The path is handed over as UTF-8: a narrow string would be read in the ANSI code page where paths are wide.
    std::error_code error;
    const auto status = std::filesystem::status (std::filesystem::u8path (file.getFullPathName().toRawUTF8()), error);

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
} // namespace pellingworth::platform
