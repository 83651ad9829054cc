/*
 * Tests the two preset file-name helpers against exact expected strings. sanitisePresetFileName is
 * run over one table of names in both the C and C.UTF-8 locales. Punctuation and invisible or
 * control code points become one underscore each, and white space at the ends is trimmed. Empty
 * names become preset, device names get a leading underscore, and long names are cut to 150 bytes
 * on a code-point boundary. presetNameWithSuffix is checked to shorten a name so that the suffix
 * survives that cut.
 */
#include "editor/presets/PresetFileName.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace
{
using pellingworth::quorvelle::sanitisePresetFileName;

std::string repeat (const std::string& text, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += text;

    return result;
}

struct Case
{
    const char* what;
    std::string name;
    std::string stem;
};

std::vector<Case> cases()
{
    // Worked cuts: 200 ASCII letters keep 150, and each Ω is two bytes, so 75 fit. Each 🔌 is four
    // bytes, so 37 fit in 148 bytes where 38 would need 152. 149 letters plus " b" cut at 150
    // bytes would end on a space, which is dropped. COM10 and Con Brio are not device names, and
    // AUX. stops being one once its dot becomes an underscore.
    return {
        { "plain", "My Preset", "My Preset" },
        { "only punctuation", "??", "__" },
        { "only white space", "  ", "preset" },
        { "empty", "", "preset" },
        { "punctuation replaced one for one", "A/B: test?", "A_B_ test_" },
        { "trimmed", "  padded  ", "padded" },
        { "dash and underscore kept", "a-b_c", "a-b_c" },
        { "path escape", "../../etc/passwd", "______etc_passwd" },
        { "control characters", "a\tb\nc", "a_b_c" },
        { "latin", u8"Café Crème", u8"Café Crème" },
        { "greek one", u8"Ωμέγα", u8"Ωμέγα" },
        { "greek two stays distinct", u8"Δέλτα", u8"Δέλτα" },
        { "cjk", u8"日本語のハム", u8"日本語のハム" },
        { "emoji above U+FFFF is one code point", u8"Hum 🔌", u8"Hum 🔌" },
        { "C1 control", "a\xc2\x85" "b", "a_b" },
        { "no-break space kept inside", u8"a\u00a0b", u8"a\u00a0b" },
        { "ideographic spaces trimmed", u8"\u3000wide\u3000", "wide" },
        { "zero width space", u8"zero\u200bwidth", "zero_width" },
        { "right-to-left override", u8"\u202eevil", "_evil" },
        { "byte order mark", u8"\ufeffbom", "_bom" },
        { "word joiner", u8"a\u2060b", "a_b" },
        { "private use", u8"a\ue000b", "a_b" },
        { "non-character", u8"a\ufdd0b\uffffc", "a_b_c" },
        { "supplementary private use", u8"a\U000F0000b", "a_b" },
        { "device name", "CON", "_CON" },
        { "device name in lower case", "lpt9", "_lpt9" },
        { "device name after trimming", "  nul ", "_nul" },
        { "device name with a number too many", "COM10", "COM10" },
        { "device name inside a longer name", "Con Brio", "Con Brio" },
        { "device name with a dot", "AUX.", "AUX_" },
        { "long ASCII cut at 150 bytes", repeat ("a", 200), repeat ("a", 150) },
        { "long Greek cut on a code point", repeat (u8"Ω", 100), repeat (u8"Ω", 75) },
        { "long emoji cut on a code point", repeat (u8"🔌", 60), repeat (u8"🔌", 37) },
        { "cut leaves no trailing space", repeat ("a", 149) + " b", repeat ("a", 149) },
    };
}

/** A plug-in runs in whatever locale its host set; the stems must not depend on it. */
class SanitiserUnderLocale : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // Copied into a string because the text setlocale returns may be overwritten by the next
        // setlocale call, and TearDown needs the original name.
        previous = std::setlocale (LC_ALL, nullptr);
        // The assertion stops the test when the system lacks the locale, instead of running the
        // cases under the wrong one.
        ASSERT_NE (std::setlocale (LC_ALL, GetParam()), nullptr) << GetParam();
    }

    void TearDown() override { std::setlocale (LC_ALL, previous.c_str()); }

    std::string previous;
};

TEST_P (SanitiserUnderLocale, GivesTheSameStemsInEveryLocale)
{
    for (const auto& c : cases())
        EXPECT_EQ (sanitisePresetFileName (juce::String::fromUTF8 (c.name.c_str())).toStdString(), c.stem) << c.what;
}

INSTANTIATE_TEST_SUITE_P (Locales, SanitiserUnderLocale, testing::Values ("C", "C.UTF-8"));

TEST (PresetNameWithSuffix, ShortensTheNameByWholeCodePointsSoTheSuffixReachesTheStem)
{
    struct SuffixCase
    {
        const char* what;
        std::string name;
        const char* suffix;
        std::string expected;
    };
    const SuffixCase suffixCases[] = {
        { "short name", "Bass", " 2", "Bass 2" },
        { "leading spaces take no room", "  " + repeat ("a", 148), " 2", "  " + repeat ("a", 148) + " 2" },
        { "cut before a word", repeat ("a", 148) + " bcd", " 2", repeat ("a", 148) + " 2" },
        { "no space left before the suffix", repeat ("a", 145) + u8"\u3000bcd", " 2", repeat ("a", 145) + " 2" },
        { "three-byte letters", repeat (u8"日", 60), " 2", repeat (u8"日", 49) + " 2" },
        { "four-byte emoji", repeat (u8"🔌", 40), " 12", repeat (u8"🔌", 36) + " 12" },
        { "replaced characters take one byte", repeat (u8"\u200b", 160), " 2", repeat (u8"\u200b", 148) + " 2" },
    };

    for (const auto& c : suffixCases)
    {
        const auto name = pellingworth::quorvelle::presetNameWithSuffix (juce::String::fromUTF8 (c.name.c_str()), c.suffix);
        EXPECT_EQ (name.toStdString(), c.expected) << c.what;
        // The suffix must also survive sanitising, which is what the shortening is for.
        EXPECT_TRUE (sanitisePresetFileName (name).endsWith (c.suffix)) << c.what;
    }
}
} // namespace
