/*
 * Fixed design tokens for the support page: a 1672 by 941 canvas in design pixels, spacing and
 * size metrics, font heights, and colours packed as 0xAARRGGBB words for juce::Colour. Every
 * member is a static constexpr value, so the struct holds no state and needs no instance; readers
 * take the numbers directly.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pellingworth::ui_pro::style
{
// The support page's own design canvas, colours and metrics (design pixels at scale 1).
struct SupportPanelTokens
{
    static constexpr int designWidth = 1672;
    static constexpr int designHeight = 941;

    static constexpr int margin = 40;
    static constexpr int columnGap = 18;
    static constexpr int headerHeight = 96;
    static constexpr int headerToCards = 14;
    static constexpr int aboutHeight = 196;
    static constexpr int privacyHeight = 88;
    static constexpr int cardGap = 12;
    static constexpr int privacyToFooter = 14;
    static constexpr int footerBottom = 18;
    static constexpr int footerPadTop = 14;
    static constexpr int footerPadBottom = 16;
    static constexpr int buttonGap = 12;
    static constexpr int buttonHeight = 46;
    static constexpr int closeWidth = 220;
    static constexpr int closeHeight = 44;

    static constexpr float maxTitleFontHeight = 30.0f;
    static constexpr float cardTitleFontHeight = 14.0f;
    static constexpr float rowFontHeight = 13.5f;
    static constexpr float buttonFontHeight = 13.5f;
    static constexpr int rowLabelWidth = 150;
    static constexpr int rowHeight = 24;
    // Pitch is the step between row tops, so with a height of 24 each pair of rows leaves a
    // 6-pixel gap; counting from rowsTop = 60, the third row starts at 60 + 2 × 30 = 120.
    static constexpr int rowPitch = 30;
    static constexpr int rowsTop = 60;
    static constexpr int rowsInset = 22;

    static constexpr juce::uint32 backgroundTop = 0xff15171a;
    static constexpr juce::uint32 backgroundBottom = 0xff0c0d0f;
    static constexpr juce::uint32 titleText = 0xffffffff;
    static constexpr juce::uint32 mutedText = 0xff8c8d92;
    static constexpr juce::uint32 valueText = 0xffeeeeee;
    static constexpr juce::uint32 cardTop = 0xff20232a;
    static constexpr juce::uint32 cardBottom = 0xff141618;
    static constexpr juce::uint32 cardBorder = 0xff2a2c30;
    // The top byte is alpha, so this is white at 0x10 of 0xff, roughly 6% opacity.
    static constexpr juce::uint32 cardHighlight = 0x10ffffff;
    static constexpr juce::uint32 badgeFill = 0xff262a30;
    static constexpr juce::uint32 badgeBorder = 0xff353a42;
    static constexpr juce::uint32 footerTop = 0xff181a1d;
    static constexpr juce::uint32 footerBottomColour = 0xff0e1013;
    static constexpr float footerAccentAlpha = 0.35f;

    // Action buttons: fill, border and text per scheme (neutral, primary, danger).
    static constexpr juce::uint32 buttonFill[3] = { 0xff1d1f23, 0xfff67f2d, 0xff1d1f23 };
    // The danger scheme shares the neutral fill and differs only in its red border and text.
    static constexpr juce::uint32 buttonBorder[3] = { 0xff3a3c40, 0xfff67f2d, 0xffff4d4f };
    static constexpr juce::uint32 buttonText[3] = { 0xffd2d4d7, 0xff111213, 0xffff4d4f };
    // Unitless amounts for the pressed and hover states.
    static constexpr float buttonPressedDarker = 0.15f;
    static constexpr float buttonHoverBrighter = 0.1f;
};
} // namespace pellingworth::ui_pro::style
