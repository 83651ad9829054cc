/*
 * Builds the single style-token record from constant tables and returns references to parts of it
 * through accessors. The palette, accent and typography tables are indexed by position, so each
 * table's order must match the field or role it fills. getStyleTokens builds the record once as a
 * function-local static, and every accessor reads from that one instance. computeUiScale and
 * fitDesignBounds fit the design canvas to an area.
 */
#include "ui/style/StyleTokens.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::ui_pro::style
{
namespace
{
// The floor keeps the scale positive even for a very small area.
constexpr float kMinUiScale = 0.01f;

// The entries are listed in PaletteTokens field order and paired by index with kPaletteFields.
constexpr std::array<std::uint32_t, kPaletteSize> kPaletteArgb {
    0xff0a0d0f, 0xff10161a, 0xff050708, 0x0f50788c, 0xff101418, 0xff151b20, 0xff07090b, 0xeb0c1114,
    0xf20e1418, 0xf5121414, 0x09ffffff, 0xff252d34, 0xff3a4650, 0x40b4c8d2, 0xbff67f2d, 0x1a646e73,
    0x73000000, 0x4d000000, 0xfff2f4f6, 0xffaab2ba, 0xff68727d, 0xff4a535b, 0xffd9e0e6, 0xfff67f2d,
    0xfff67f2d, 0x33f67f2d, 0xffffc857, 0xffff4d4f, 0xff5bd78f
};

// Record order of the palette; at() and the builder both walk it.
constexpr std::array<juce::Colour PaletteTokens::*, kPaletteSize> kPaletteFields {
    &PaletteTokens::background, &PaletteTokens::backgroundTop, &PaletteTokens::backgroundDeep,
    &PaletteTokens::backgroundGlow, &PaletteTokens::surface, &PaletteTokens::raisedSurface,
    &PaletteTokens::sunkenSurface, &PaletteTokens::translucentDarkSurface, &PaletteTokens::translucentSurfaceStrong,
    &PaletteTokens::translucentSurfaceWarm, &PaletteTokens::faintWhiteOverlay, &PaletteTokens::border,
    &PaletteTokens::strongBorder, &PaletteTokens::translucentLight, &PaletteTokens::translucentAccent,
    &PaletteTokens::faintGrey, &PaletteTokens::shadow, &PaletteTokens::lightShadow, &PaletteTokens::primaryText,
    &PaletteTokens::secondaryText, &PaletteTokens::mutedText, &PaletteTokens::disabledText, &PaletteTokens::lightTrace,
    &PaletteTokens::orange, &PaletteTokens::accent, &PaletteTokens::accentFill, &PaletteTokens::warningAmber,
    &PaletteTokens::dangerRed, &PaletteTokens::successGreen
};

// Accent roles outside 1..30 return this colour.
constexpr std::uint32_t kFallbackAccentArgb = 0xfff67f2d;

// Index 0 is role 1, and the 30 entries fill roles[0..29].
constexpr std::array<std::uint32_t, accentRoleLast> kAccentArgb {
    0xffe8b51b, 0xffb8e620, 0xff4cd964, 0xff22d68a, 0xff20c7d8, 0xff3e87f5, 0xff7d82ff, 0xffb26dff, 0xffe674ff, 0xffff78c9,
    0xffff858c, 0xffff7668, 0xffff704f, 0xfffb783e, 0xfff67f2d, 0xfff67f2d, 0xffe8b51b, 0xffb8e620, 0xff4cd964, 0xff22d68a,
    0xff20c7d8, 0xff3e87f5, 0xff7d82ff, 0xffb26dff, 0xffe674ff, 0xffff78c9, 0xffff858c, 0xffff7668, 0xffe8b51b, 0xffaab2ba
};

// Read by TypographyTokens::at, which takes the TypographyPosition indices.
constexpr std::array<float, kTypographySize> kTypography {
    22.0f, 12.0f, 10.0f, 12.0f, 9.0f, 19.0f, 1.8f, 38.0f, 1.2f, 15.0f, 5.0f, 15.0f, 0.0f, 14.0f, 0.0f, 18.0f, 0.8f, 15.0f, 0.6f, 13.0f,
    0.5f, 20.0f, 0.0f, 12.0f, 0.4f, 14.0f, 0.0f, 14.0f, 0.0f, 14.0f, 0.4f, 16.0f, 0.0f, 12.0f, 0.3f, 15.0f, 0.0f, 14.0f, 0.0f
};

// Packs a 32-bit ARGB value into a juce::Colour.
juce::Colour argb (std::uint32_t value) { return juce::Colour (static_cast<juce::uint32> (value)); }

// The three readouts and the output-mode record share these colours.
ReadoutColours readoutColours()
{
    return { argb (0xff0b1013), argb (0xff090c0e), argb (0xff252d34), argb (0xffaab2ba), argb (0xfff2f4f6), argb (0xff4a535b) };
}

// Readouts differ only in width; each other value is shared.
ReadoutTokens readout (int width)
{
    return { width, 44, 4, 8, 6, 20, 11.0f, 15.0f, readoutColours() };
}

PaletteTokens makePalette()
{
    // Each field is then set through its member pointer, in the order kPaletteFields gives.
    PaletteTokens palette {};
    for (size_t i = 0; i < kPaletteSize; ++i)
        palette.*kPaletteFields[i] = argb (kPaletteArgb[i]);
    return palette;
}

AccentTokens makeAccent()
{
    // Fills fallback first, then roles in order; the loop bound equals the roles array size.
    AccentTokens accent { argb (kFallbackAccentArgb), {} };
    for (size_t i = 0; i < kAccentArgb.size(); ++i)
        accent.roles[i] = argb (kAccentArgb[i]);
    return accent;
}

// The values are positional: they fill KnobTokens in declaration order, so reordering or adding a
// field moves every later value without any compiler error.
KnobTokens makeKnob()
{
    return { 86, 96, 2, 16, 18, 42, 5, 1, 24, 54, 140,
             11.0f, 13.0f, 3.0f, 2.5f, 6.0f, 1.25f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, -0.45f, 2.0f, 2.0f,
             argb (0xfff2f4f6), argb (0xfff2f4f6), argb (0xff4a535b), argb (0xff20262b), argb (0xff151a1e),
             argb (0x10ffffff), argb (0x00ffffff), argb (0x08000000), argb (0xff3b444b), argb (0xff6a747b),
             argb (0x80515b62), argb (0xff050708), argb (0x8c606a72), argb (0xbffff1a8), argb (0x00fff1a8),
             argb (0xff090c0e), argb (0xff8f9aa3), argb (0xfff67f2d),
             0.5f, 0.08f, 0.58f };
}

OversamplingTokens makeOversampling()
{
    return { 72, 44, 4, 8, 6, 20, 14, 180, 38, 8, 8, 8, 12, 5,
             11.0f, 15.0f, 14.0f, 1.35f,
             argb (0xff0b1013), argb (0xff11181d), argb (0xff090c0e), argb (0xff252d34), argb (0xbff67f2d),
             argb (0xffaab2ba), argb (0xffffffff), argb (0xff4a535b), argb (0xff8f9aa3), argb (0xfff67f2d),
             argb (0x01000000), argb (0xf80b1013), argb (0xff2b343b), argb (0x66000000), argb (0x2011181d),
             argb (0x33181512) };
}

MenuTokens makeMenu()
{
    return { 38, 32, 5, 16, 2, 4, 320, 220, 620, 42, 34, 12, 8, 12, 8, 8, 5,
             15.0f, 12.5f, 12.0f,
             argb (0xff0b1013), argb (0xff11181d), argb (0xff090c0e), argb (0xff252d34), argb (0xbff67f2d),
             argb (0xf80b1013), argb (0xff2b343b), argb (0x66000000), argb (0x01000000), argb (0x2011181d),
             argb (0xff252d34), argb (0xfff2f4f6), argb (0xff8f9aa3), argb (0xfff67f2d), argb (0xffaab2ba),
             argb (0xfff67f2d), argb (0xffff4d4f), argb (0xff4a535b) };
}
} // namespace

// The member pointer at the given position picks the field, so at(0) is background and at(28) is
// successGreen.
juce::Colour PaletteTokens::at (int index) const noexcept
{
    if (index < 0 || index >= kPaletteSize)
        return {};
    return this->*kPaletteFields[static_cast<size_t> (index)];
}

float TypographyTokens::at (int position) const noexcept
{
    if (position < 0 || position >= kTypographySize)
        return 0.0f;
    return values[static_cast<size_t> (position)];
}

// Numbering is 1-based: rect(1) returns rects[0], and 0 or 8 returns an empty rectangle.
juce::Rectangle<int> HeaderLayoutTokens::rect (int number) const noexcept
{
    if (number < 1 || number > static_cast<int> (rects.size()))
        return {};
    return rects[static_cast<size_t> (number - 1)];
}

StyleTokens makeDefaultStyleTokens()
{
    using R = juce::Rectangle<int>;

    // The braces follow StyleTokens member order, from canvas down to presetSelector, and the
    // inner lists follow each struct's field order.
    return {
        { 1672, 951, 1338, 761 },
        makePalette(),
        makeAccent(),
        { { 4, 4, 8, 12, 16, 24 }, 3, 5, 7, 1, 68, 56, 28, 54 },
        { 12, 30, 12 },
        { 12, 8, 6, 5, 4 },
        { 1.0f, 1.25f, 1.5f, 0.3f, 0.18f, 0.18f, 1 },
        { kTypography },
        makeKnob(),
        { { R (1108, 18, 286, 32), R (1406, 18, 78, 32), R (1498, 18, 70, 32), R (1620, 18, 38, 32),
            R (1024, 18, 72, 32), R (1572, 18, 40, 32), R (1086, 30, 56, 24) } },
        { R (12, 883, 1648, 56), 12, 6, 5, argb (0xff07090b), argb (0xff252d34), argb (0xff1b2228) },
        readout (72),
        readout (86),
        readout (82),
        { 174, 44, 4, 8, 6, 20, 72, R (76, 0, 96, 44), 11.0f, 15.0f, readoutColours() },
        makeOversampling(),
        { 78, 32, 36, 32, 6, 5, 1.6f, 4.5f, 3.5f,
          argb (0xff0b1013), argb (0xff11181d), argb (0xff181512), argb (0xff090c0e), argb (0xff252d34),
          argb (0xffaab2ba), argb (0xfff67f2d), argb (0xff4a535b) },
        { 70, 32, 28, 32, 14, 5, 2, 7, 4,
          argb (0xff0b1013), argb (0xff11181d), argb (0xff090c0e), argb (0xffaab2ba), argb (0xfff2f4f6),
          argb (0xff68727d), argb (0xff4a535b), argb (0xfff67f2d) },
        makeMenu(),
        { 18, 3, 5, 1.25f, argb (0x887f8a92), argb (0xb09aa6ae), argb (0x99f67f2d) },
        { 1052, 660, 8, 12, 34, R (16, 18, 984, 38), R (0, 70, 230, 548), R (238, 70, 570, 548), R (816, 70, 220, 548),
          R (238, 618, 570, 28), R (834, 154, 186, 74), argb (0xff07090b), argb (0x243d4850), argb (0xfff67f2d) }
    };
}

// The record is built on first call, with thread-safe initialisation, and reused for the life of
// the program.
const StyleTokens& getStyleTokens()
{
    static const StyleTokens tokens = makeDefaultStyleTokens();
    return tokens;
}

const CanvasTokens& canvasTokens() { return getStyleTokens().canvas; }
const PaletteTokens& paletteTokens() { return getStyleTokens().palette; }
juce::Colour defaultAccentColour() { return getStyleTokens().accent.fallback; }

// Any int can arrive cast to the role type. Role 16 maps to roles[15], while 0 or 31 gives the
// fallback.
juce::Colour accentColour (AccentColorRole role)
{
    const auto& accent = getStyleTokens().accent;
    const int index = static_cast<int> (role);
    if (index < accentRoleFirst || index > accentRoleLast)
        return accent.fallback;
    return accent.roles[static_cast<size_t> (index - accentRoleFirst)];
}

const SpacingTokens& spacingTokens() { return getStyleTokens().spacing; }
const ChromeTokens& chromeTokens() { return getStyleTokens().chrome; }
const RadiusTokens& radiusTokens() { return getStyleTokens().radius; }
const StrokeTokens& strokeTokens() { return getStyleTokens().stroke; }
const TypographyTokens& typographyTokens() { return getStyleTokens().typography; }
const KnobTokens& knobTokens() { return getStyleTokens().knob; }
const HeaderLayoutTokens& headerLayoutTokens() { return getStyleTokens().headerLayout; }
const FooterTokens& footerTokens() { return getStyleTokens().footer; }
const ReadoutTokens& cpuUsageTokens() { return getStyleTokens().cpuUsage; }
const ReadoutTokens& latencyTokens() { return getStyleTokens().latency; }
const ReadoutTokens& sampleRateTokens() { return getStyleTokens().sampleRate; }
const OutputModeTokens& outputModeTokens() { return getStyleTokens().outputMode; }
const OversamplingTokens& oversamplingTokens() { return getStyleTokens().oversampling; }
const CommandButtonTokens& commandButtonTokens() { return getStyleTokens().commandButton; }
const ABControlTokens& abControlTokens() { return getStyleTokens().abControl; }
const MenuTokens& menuTokens() { return getStyleTokens().menu; }
const ResizeHandleTokens& resizeHandleTokens() { return getStyleTokens().resizeHandle; }
const PresetSelectorTokens& presetSelectorTokens() { return getStyleTokens().presetSelector; }

float computeUiScale (juce::Rectangle<int> area)
{
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return 1.0f;

    const auto& canvas = canvasTokens();
    // Taking the smaller of the height and width ratios keeps the whole canvas inside the area.
    // With an 836x600 area the ratios are 600/951 ≈ 0.631 and 836/1672 = 0.5, so the scale is 0.5.
    const float scale = std::min (static_cast<float> (area.getHeight()) / static_cast<float> (canvas.designHeight),
                                  static_cast<float> (area.getWidth()) / static_cast<float> (canvas.designWidth));
    return std::max (scale, kMinUiScale);
}

juce::Rectangle<int> fitDesignBounds (juce::Rectangle<int> area)
{
    const auto& canvas = canvasTokens();
    const float scale = computeUiScale (area);
    // nearbyint rounds halves to even under the default rounding mode.
    const int width = static_cast<int> (std::nearbyint (static_cast<float> (canvas.designWidth) * scale));
    const int height = static_cast<int> (std::nearbyint (static_cast<float> (canvas.designHeight) * scale));
    // Integer division centres the bounds. At scale 0.5 on an 836x600 area the height is 475.5,
    // which rounds to 476, and the y offset is (600 − 476) / 2 = 62. A canvas larger than the
    // area, which is possible at the 0.01 floor, gives negative offsets.
    return { area.getX() + (area.getWidth() - width) / 2, area.getY() + (area.getHeight() - height) / 2, width, height };
}

// A constant 1, with no dependence on the canvas or any area.
float baseUiScale() { return 1.0f; }

} // namespace pellingworth::ui_pro::style
