/*
 * Maps each engine mode to its four texts by using the mode as an index into one table, and maps a
 * file token back to a mode by searching the same table in order; a mode outside the table's range
 * reads its first row.
 */
#include "settings/EngineMode.h"

#include <array>

namespace pellingworth::ui::settings
{
namespace
{
struct EngineModeTexts
{
    const char* shortLabel;
    const char* displayName;
    const char* factorLabel; // UTF-8: the multiplication sign is C3 97
    const char* token;
};

// Row order is the enum's order: row i holds the texts of mode i, so Live, Production, MixBus and
// Mastering index their rows directly.
constexpr std::array<EngineModeTexts, 4> kEngineModeTexts { {
    { "LIVE", "Live", "1\xc3\x97", "live" },
    { "DESIGN", "Production", "2\xc3\x97", "prod" },
    { "MIX", "Mix Bus", "4\xc3\x97", "mix" },
    { "MASTER", "Mastering", "8\xc3\x97", "master" },
} };

bool isEngineMode (int mode) noexcept
{
    return mode >= 0 && mode < static_cast<int> (kEngineModeTexts.size());
}

const EngineModeTexts& textsOf (int mode) noexcept
{
    // An out-of-range mode reads row 0, Live's texts, whereas clampEngineMode turns the same value
    // into Production.
    return kEngineModeTexts[static_cast<size_t> (isEngineMode (mode) ? mode : 0)];
}
} // namespace

EngineMode clampEngineMode (int mode) noexcept
{
    return isEngineMode (mode) ? static_cast<EngineMode> (mode) : Production;
}

juce::String engineModeShortLabel (int mode) { return juce::String::fromUTF8 (textsOf (mode).shortLabel); }
juce::String engineModeDisplayName (int mode) { return juce::String::fromUTF8 (textsOf (mode).displayName); }
juce::String factorLabel (int mode) { return juce::String::fromUTF8 (textsOf (mode).factorLabel); }
juce::String engineModeToToken (int mode) { return juce::String::fromUTF8 (textsOf (mode).token); }

EngineMode engineModeFromToken (const juce::String& token)
{
    // Each row's token is compared exactly and case-sensitively, so "PROD" or " prod" matches no
    // row and falls through to Live.
    for (size_t i = 0; i < kEngineModeTexts.size(); ++i)
        if (token == kEngineModeTexts[i].token)
            return static_cast<EngineMode> (i);

    return Live;
}
} // namespace pellingworth::ui::settings
