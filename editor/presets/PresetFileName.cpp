/*
 * Turns a preset's name into a file-name stem, and fits a name plus a suffix into the same stem
 * budget. Each code point is kept if it is an ASCII letter, digit, space, hyphen or underscore, or
 * an allowed character from U+00A0 up; any other code point is replaced by an underscore. The stem
 * is then trimmed by a fixed space list, prefixed when it equals a device name, cut to
 * kMaxPresetStemBytes of UTF-8 and trimmed again. presetNameWithSuffix counts bytes by the same
 * rules.
 */
#include "editor/presets/PresetFileName.h"

#include "editor/presets/ParametersElement.h"

#include <vector>

namespace pellingworth::quorvelle
{
namespace
{
    constexpr juce::juce_wchar kReplacement = '_';
    constexpr juce::juce_wchar kFirstKeptNonAscii = 0xa0;
    constexpr juce::juce_wchar kLastCodePoint = 0x10ffff;

    struct Range
    {
        juce::juce_wchar first;
        juce::juce_wchar last;
    };

    // Code points from U+00A0 up that must not reach a file name: invisible and direction controls,
    // surrogates, private use and non-characters.
    constexpr Range kDenied[] {
        { 0x200b, 0x200f }, { 0x202a, 0x202e }, { 0x2060, 0x206f }, { 0xd800, 0xdfff }, { 0xe000, 0xf8ff },
        { 0xfdd0, 0xfdef }, { 0xfeff, 0xfeff }, { 0xf0000, 0x10ffff },
    };

    // White space trimmed at the ends, as a fixed list so the result does not depend on the locale.
    constexpr Range kSpaces[] {
        { 0x20, 0x20 }, { 0x1680, 0x1680 }, { 0x2000, 0x2006 }, { 0x2008, 0x200a }, { 0x205f, 0x205f }, { 0x3000, 0x3000 },
    };

    constexpr const char* kDeviceNames[] {
        "CON", "PRN", "AUX", "NUL",
        "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
        "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
    };

    template <size_t N>
    bool inRanges (const Range (&ranges)[N], juce::juce_wchar c) noexcept
    {
        for (const auto& range : ranges)
            if (c >= range.first && c <= range.last)
                return true;

        return false;
    }

    bool isKept (juce::juce_wchar c) noexcept
    {
        if (c < 0x80)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == ' ' || c == '-' || c == '_';

        // Catches the last two code points of every plane: U+FFFE, U+FFFF, U+1FFFE and so on.
        const bool nonCharacter = (c & 0xfffe) == 0xfffe;
        return c >= kFirstKeptNonAscii && c <= kLastCodePoint && ! nonCharacter && ! inRanges (kDenied, c);
    }

    using CodePoints = std::vector<juce::juce_wchar>;

    void trimSpaces (CodePoints& text)
    {
        // The end is trimmed first by popping; the front is then removed with a single erase.
        while (! text.empty() && inRanges (kSpaces, text.back()))
            text.pop_back();

        std::size_t start = 0;

        while (start < text.size() && inRanges (kSpaces, text[start]))
            ++start;

        text.erase (text.begin(), text.begin() + static_cast<std::ptrdiff_t> (start));
    }

    juce::String toString (const CodePoints& text)
    {
        juce::String result;
        // Four bytes per code point is the UTF-8 maximum.
        result.preallocateBytes (text.size() * 4);

        for (auto c : text)
            result += juce::String::charToString (c);

        return result;
    }

    bool isDeviceName (const juce::String& stem)
    {
        for (const auto* name : kDeviceNames)
            if (equalsIgnoringAsciiCase (stem, name))
                return true;

        return false;
    }

    // What one code point of a name takes in the stem: itself, or the one-byte replacement.
    std::size_t stemBytes (juce::juce_wchar c) noexcept
    {
        return isKept (c) ? juce::CharPointer_UTF8::getBytesRequiredFor (c) : 1;
    }

    void limitBytes (CodePoints& text)
    {
        std::size_t bytes = 0;

        for (std::size_t i = 0; i < text.size(); ++i)
        {
            bytes += stemBytes (text[i]);

            if (bytes > kMaxPresetStemBytes)
            {
                // Cut before the code point that passes the limit, so a multi-byte character is
                // dropped whole and never split.
                text.resize (i);
                return;
            }
        }
    }
} // namespace

juce::String sanitisePresetFileName (const juce::String& presetName)
{
    CodePoints stem;

    for (auto p = presetName.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        stem.push_back (isKept (c) ? c : kReplacement);
    }

    // Trimmed before the device check, so " nul " is caught as "nul".
    trimSpaces (stem);

    // Example: "Aux" becomes "_Aux", since the comparison ignores ASCII case.
    if (isDeviceName (toString (stem)))
        stem.insert (stem.begin(), kReplacement);

    // Cut after the prefix so the added underscore counts toward the limit; the cut may leave a
    // trailing space, hence the second trim.
    limitBytes (stem);
    trimSpaces (stem);

    // An empty stem, for example from a name made only of spaces, becomes "preset".
    return stem.empty() ? juce::String ("preset") : toString (stem);
}

juce::String presetNameWithSuffix (const juce::String& presetName, const juce::String& suffix)
{
    const auto suffixBytes = static_cast<std::size_t> (suffix.getNumBytesAsUTF8());
    // A suffix at or above the limit leaves a room of 0 instead of wrapping the unsigned
    // subtraction.
    const auto room = kMaxPresetStemBytes - juce::jmin (suffixBytes, kMaxPresetStemBytes);
    std::size_t used = 0;
    auto end = presetName.getCharPointer();

    // Leading spaces are trimmed from the stem and take no room there.
    for (auto p = presetName.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        // Once a non-space has been counted, later spaces count as well.
        if (used > 0 || ! inRanges (kSpaces, c))
            used += stemBytes (c);

        if (used > room)
            break;

        end = p;
    }

    // No space is left before the suffix, by the same locale-free list the stem uses.
    for (auto previous = end; end != presetName.getCharPointer() && inRanges (kSpaces, *--previous);)
        end = previous;

    return juce::String (presetName.getCharPointer(), end) + suffix;
}
} // namespace pellingworth::quorvelle
