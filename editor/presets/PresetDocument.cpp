/*
 * Builds preset documents and their texts. create wraps a copy of a parameters element in a root
 * that carries a name, a description and a timestamp. toText serialises the document with JUCE,
 * then rewrites the numeric character references JUCE made for printable non-ASCII characters back
 * into UTF-8. fitsReader measures the text as the file will be written, and stateText base-64
 * encodes the parameters' own XML text.
 */
#include "editor/presets/PresetDocument.h"

#include "ui/presets/PresetLimits.h"

#include <cstring>

namespace pellingworth::quorvelle
{
const juce::Identifier PresetDocument::rootTag { "QuorvellePreset" };
const juce::Identifier PresetDocument::nameAttribute { "name" };
const juce::Identifier PresetDocument::descriptionAttribute { "description" };
const juce::Identifier PresetDocument::createdAttribute { "created" };

namespace
{
    juce::String padded (int value, int digits)
    {
        return juce::String (value).paddedLeft ('0', digits);
    }

    // Text characters that need no reference: from U+00A0 up (C1 controls stay references), XML's
    // character range without surrogates and U+FFFE/U+FFFF.
    bool isPlainText (juce::int64 c) noexcept
    {
        return (c >= 0xa0 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
    }

    // The character a numeric reference at text stands for ("&#12354;"), and the byte after it; 0 when it is
    // none or not plain text.
    juce::juce_wchar plainReferenceAt (const char* text, const char** after) noexcept
    {
        constexpr int kMaxDigits = 7; // U+10FFFF is 1114111
        if (text[0] != '&' || text[1] != '#')
            return 0;

        juce::int64 value = 0;
        int digits = 0;
        auto p = text + 2;

        // At most eight digits are read, so the value cannot overflow; an eighth digit makes the
        // test below refuse it.
        for (; *p >= '0' && *p <= '9' && digits <= kMaxDigits; ++p, ++digits)
            value = value * 10 + (*p - '0');

        // Example: "&#233;" gives U+00E9, while "&#10;" and hexadecimal forms such as "&#xE9;"
        // give 0 and stay as written.
        if (digits == 0 || digits > kMaxDigits || *p != ';' || ! isPlainText (value))
            return 0;

        *after = p + 1;
        return static_cast<juce::juce_wchar> (value);
    }

    // JUCE writes "&" itself as "&amp;", so every "&#" in its output is a reference it made for one character.
    juce::String withPlainTextUnescaped (const juce::String& text)
    {
        const auto* source = text.toRawUTF8();
        juce::MemoryOutputStream out (text.getNumBytesAsUTF8());
        // copied marks the start of the text not yet written, so runs without references are
        // written in one piece.
        auto copied = source;

        for (auto p = source; *p != 0;)
        {
            const char* after = nullptr;
            const auto c = plainReferenceAt (p, &after);

            if (c == 0)
            {
                ++p;
                continue;
            }

            out.write (copied, static_cast<size_t> (p - copied));
            // Eight zeroed bytes leave room for the longest UTF-8 sequence, which is four bytes.
            char encoded[8] = {};
            juce::CharPointer_UTF8 writer (encoded);
            writer.write (c);
            out.write (encoded, static_cast<size_t> (writer.getAddress() - encoded));
            p = copied = after;
        }

        out.write (copied, std::strlen (copied));
        return out.toUTF8();
    }
} // namespace

std::unique_ptr<juce::XmlElement> PresetDocument::create (const juce::String& name, const juce::String& description,
                                                          const juce::XmlElement& parameters, juce::Time created)
{
    auto document = std::make_unique<juce::XmlElement> (rootTag);
    document->setAttribute (nameAttribute, name);
    document->setAttribute (descriptionAttribute, description);
    document->setAttribute (createdAttribute, createdStamp (created));
    // The caller's element is copied, not taken; release hands the copy to addChildElement, which
    // takes raw owning pointers.
    document->addChildElement (std::make_unique<juce::XmlElement> (parameters).release()); // the document owns it
    return document;
}

juce::String PresetDocument::toText (const juce::XmlElement& document)
{
    return withPlainTextUnescaped (document.toString());
}

bool PresetDocument::fitsReader (const juce::String& text)
{
    juce::MemoryOutputStream bytes;
    // Converted to UTF-8 with CR LF line ends and no byte order mark, so the byte count matches
    // the file; a failed write counts as not fitting.
    return bytes.writeText (text, false, false, "\r\n") && bytes.getDataSize() <= ui::presets::kMaxPresetBytes;
}

juce::String PresetDocument::createdStamp (juce::Time time)
{
    // getMonth counts from 0, hence the +1: a March date gives 2 and is written "03".
    return padded (time.getYear(), 4) + "-" + padded (time.getMonth() + 1, 2) + "-" + padded (time.getDayOfMonth(), 2)
         + "T" + padded (time.getHours(), 2) + ":" + padded (time.getMinutes(), 2) + ":" + padded (time.getSeconds(), 2)
         + "." + padded (time.getMilliseconds(), 3) + time.getUTCOffsetString (true);
}

juce::String PresetDocument::stateText (const juce::XmlElement& parameters)
{
    const auto text = parameters.toString();
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()).toBase64Encoding();
}
} // namespace pellingworth::quorvelle
