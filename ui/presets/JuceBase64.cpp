/*
 * Decodes the length-prefixed base-64 text that JUCE writes: a decimal byte count, a dot, then
 * exactly as many six-bit characters as that count needs. Each character is looked up in the
 * alphabet and its six bits are written into a zero-filled block, so any deviation from this form
 * gives nothing at all rather than a partial block.
 */
#include "ui/presets/JuceBase64.h"

namespace pellingworth::ui::presets
{
namespace
{
    // The alphabet of juce::MemoryBlock::toBase64Encoding, in value order.
    constexpr const char kAlphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    constexpr int kBitsPerCharacter = 6;
    constexpr int kMaxCountDigits = 10;

    int valueOf (juce::juce_wchar c) noexcept
    {
        // The bound stops before the array's terminating null, so a NUL character never matches
        // and gives -1.
        for (int i = 0; i < static_cast<int> (sizeof (kAlphabet)) - 1; ++i)
            if (c == static_cast<juce::juce_wchar> (kAlphabet[i]))
                return i;

        return -1;
    }
} // namespace

std::optional<juce::MemoryBlock> JuceBase64::decode (juce::StringRef text, std::size_t maxBytes)
{
    auto p = text.text;
    uint64_t count = 0;
    int digits = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
    {
        // Ten digits always fit in uint64_t, so the sum below cannot overflow; an eleventh digit
        // rejects the text.
        if (++digits > kMaxCountDigits)
            return std::nullopt;

        count = count * 10 + static_cast<uint64_t> (*p - '0');
    }

    if (digits == 0 || *p != '.' || count == 0 || count > maxBytes)
        return std::nullopt;

    ++p;
    const auto numBytes = static_cast<std::size_t> (count);
    // Bits are rounded up to whole characters: 3 bytes are 24 bits, so (24 + 5) / 6 = 4
    // characters; 1 byte is 8 bits, so (8 + 5) / 6 = 2.
    const auto expectedCharacters = (numBytes * 8 + kBitsPerCharacter - 1) / kBitsPerCharacter;

    // Extra or missing characters both reject the text.
    if (p.length() != expectedCharacters)
        return std::nullopt;

    juce::MemoryBlock block (numBytes, true);

    for (std::size_t i = 0; i < expectedCharacters; ++i)
    {
        const auto value = valueOf (p.getAndAdvance());

        if (value < 0)
            return std::nullopt;

        block.setBitRange (i * kBitsPerCharacter, kBitsPerCharacter, value);
    }

    return block;
}
} // namespace pellingworth::ui::presets
