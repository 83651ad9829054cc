/*
 * Pins the values of the shared style record: palette entries by position, typography heights,
 * header rectangles, fixed component geometry and colours, accent roles, and the UI scale and
 * fitting helpers. Each case reads a token through its public accessor and compares it with a
 * literal. The scale and fit tables check the size-to-scale arithmetic, including empty, negative
 * and oversized areas.
 */
#include "ui/style/StyleTokens.h"

#include <gtest/gtest.h>

namespace style = pellingworth::ui_pro::style;

namespace
{

TEST (StyleTokens, PaletteEntriesByRecordPosition)
{
    struct Case
    {
        int index;
        juce::uint32 argb;
    };
    // The positions other parts of the UI address as "palette N".
    const Case cases[] {
        { 0, 0xff0a0d0f }, { 1, 0xff10161a }, { 2, 0xff050708 }, { 3, 0x0f50788c }, { 5, 0xff151b20 }, { 6, 0xff07090b },
        { 7, 0xeb0c1114 }, { 11, 0xff252d34 }, { 12, 0xff3a4650 }, { 15, 0x1a646e73 }, { 18, 0xfff2f4f6 }, { 19, 0xffaab2ba },
        { 20, 0xff68727d }, { 21, 0xff4a535b }, { 24, 0xfff67f2d }, { 25, 0x33f67f2d }, { 26, 0xffffc857 }, { 27, 0xffff4d4f },
        { 28, 0xff5bd78f },
    };
    // Only the listed positions are pinned; the others in between are not checked here.
    const auto& palette = style::paletteTokens();
    for (const auto& c : cases)
        EXPECT_EQ (palette.at (c.index).getARGB(), c.argb) << "palette " << c.index;

    // Named fields and positions are the same record.
    EXPECT_EQ (palette.primaryText, palette.at (18));
    EXPECT_EQ (palette.dangerRed, palette.at (27));
    // Position 29 reads as all-zero ARGB.
    EXPECT_EQ (palette.at (29).getARGB(), 0u);
}

TEST (StyleTokens, TypographyPositionsReadByComponents)
{
    // Position 34 holds 0.3 and position 38 holds 0, so not every entry is a text height.
    const std::pair<int, float> cases[] { { 0, 22.0f }, { 5, 19.0f }, { 7, 38.0f }, { 9, 15.0f }, { 11, 15.0f }, { 13, 14.0f },
                                          { 15, 18.0f }, { 23, 12.0f }, { 27, 14.0f }, { 37, 14.0f }, { 38, 0.0f }, { 34, 0.3f } };
    const auto& typography = style::typographyTokens();
    for (const auto& [position, height] : cases)
        EXPECT_FLOAT_EQ (typography.at (position), height) << "typography position " << position;
    EXPECT_FLOAT_EQ (typography.at (style::typoHeaderTitle), 38.0f);
}

TEST (StyleTokens, HeaderRectanglesAndFixedGroups)
{
    using R = juce::Rectangle<int>;
    const R expected[] { R (1108, 18, 286, 32), R (1406, 18, 78, 32), R (1498, 18, 70, 32), R (1620, 18, 38, 32),
                         R (1024, 18, 72, 32), R (1572, 18, 40, 32), R (1086, 30, 56, 24) };
    // Header rectangles are numbered from 1, hence expected[number - 1].
    for (int number = 1; number <= 7; ++number)
        EXPECT_EQ (style::headerLayoutTokens().rect (number), expected[number - 1]) << "header rectangle " << number;

    const auto& canvas = style::canvasTokens();
    EXPECT_EQ (R (0, 0, canvas.designWidth, canvas.designHeight), R (0, 0, 1672, 951));
    EXPECT_EQ (R (0, 0, canvas.minEditorWidth, canvas.minEditorHeight), R (0, 0, 1338, 761));
    EXPECT_EQ (style::footerTokens().bar, R (12, 883, 1648, 56));
    EXPECT_EQ (style::spacingTokens().headerHeight, 68);
    EXPECT_EQ (style::latencyTokens().width, 86);
    EXPECT_EQ (style::outputModeTokens().selector, R (76, 0, 96, 44));
    EXPECT_EQ (style::presetSelectorTokens().previewBox, R (834, 154, 186, 74));
    EXPECT_EQ (style::knobTokens().dragDistanceFullRange, 140);
    EXPECT_EQ (style::knobTokens().disabledCap.getARGB(), 0xff090c0eu);
    EXPECT_EQ (style::menuTokens().disabled.getARGB(), 0xff4a535bu);
    EXPECT_EQ (style::oversamplingTokens().currentRow.getARGB(), 0x33181512u);
}

TEST (StyleTokens, AccentRolesFallBackOutsideOneToThirty)
{
    // Roles 0, -1 and 31 fall outside 1..30 and give the default accent; role 16 gives it too, and
    // role 30 has a colour of its own.
    const std::pair<int, juce::uint32> cases[] { { 0, 0xfff67f2d }, { -1, 0xfff67f2d }, { 31, 0xfff67f2d }, { 1, 0xffe8b51b },
                                                 { 13, 0xffff704f }, { 16, 0xfff67f2d }, { 29, 0xffe8b51b }, { 30, 0xffaab2ba } };
    for (const auto& [role, argb] : cases)
        EXPECT_EQ (style::accentColour (static_cast<style::AccentColorRole> (role)).getARGB(), argb) << "role " << role;
    EXPECT_EQ (style::defaultAccentColour().getARGB(), 0xfff67f2du);

    // Roles 17..28 repeat 1..12.
    for (int role = 17; role <= 28; ++role)
        EXPECT_EQ (style::accentColour (static_cast<style::AccentColorRole> (role)),
                   style::accentColour (static_cast<style::AccentColorRole> (role - 16)));
}

TEST (StyleTokens, RecordIsBuiltOnce)
{
    // Equal addresses show every call returns the same record rather than building a new one.
    EXPECT_EQ (&style::getStyleTokens(), &style::getStyleTokens());
    EXPECT_EQ (&style::paletteTokens(), &style::getStyleTokens().palette);
    EXPECT_FLOAT_EQ (style::baseUiScale(), 1.0f);
}

TEST (StyleTokens, UiScaleTable)
{
    using R = juce::Rectangle<int>;
    // The scale is the smaller of width / 1672 and height / 951: 836 x 951 gives 0.5, and 3344 x
    // 951 gives 1 from the height. Empty or non-positive areas give 1, and 16 x 9, whose ratios
    // are near 0.0095, gives 0.01.
    const std::pair<R, float> cases[] { { R(), 1.0f },
                                        { R (0, 0, -5, 10), 1.0f },
                                        { R (0, 0, 100, 0), 1.0f },
                                        { R (0, 0, 1672, 951), 1.0f },
                                        { R (0, 0, 16, 9), 0.01f },
                                        { R (0, 0, 836, 951), 0.5f },
                                        { R (5, 5, 3344, 1902), 2.0f },
                                        { R (0, 0, 3344, 951), 1.0f } };
    for (const auto& [area, scale] : cases)
        EXPECT_FLOAT_EQ (style::computeUiScale (area), scale) << area.toString();
}

TEST (StyleTokens, FitDesignBoundsTable)
{
    using R = juce::Rectangle<int>;
    // The design size is scaled to fit and then centred: 1672 x 1200 keeps scale 1 and a vertical
    // offset of 124.5, which lands on 124.
    const std::pair<R, R> cases[] {
        { R (0, 0, 1672, 1200), R (0, 124, 1672, 951) },
        { R (10, 20, 836, 951), R (10, 257, 836, 476) }, // 475.5 rounds to the even 476
        { R (0, 0, 1672, 951), R (0, 0, 1672, 951) },
        { R (0, 0, 3344, 951), R (836, 0, 1672, 951) },
        { R(), R (-836, -475, 1672, 951) }, // scale 1 for an empty area; halves truncate toward zero
    };
    for (const auto& [area, fitted] : cases)
        EXPECT_EQ (style::fitDesignBounds (area), fitted) << area.toString();
}

} // namespace
