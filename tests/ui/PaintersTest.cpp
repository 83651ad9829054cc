/*
 * Tests the style library in two parts. The texture tests regenerate the expected grain and
 * brushed pixels with a local xorshift generator and compare every pixel. They also check that the
 * cached accessors hand back one shared image, while the make functions build fresh but equal
 * ones. The painter tests run each entry of allPainters over a filled 40×30 canvas. They check
 * that empty areas and zero amounts leave it untouched, that clip and opacity are restored
 * afterwards, and a few pixel rules for the control well and the outline ring.
 */
#include "UiTestKit.h"

#include "ui/style/Painters.h"
#include "ui/style/Textures.h"

#include <gtest/gtest.h>

#include <functional>

namespace style = pellingworth::ui_pro::style;
using namespace quorvelle_ui_test;

namespace
{

// Reference generator written out independently of the library's.
std::uint32_t xorshiftStep (std::uint32_t s)
{
    // One step of a 32-bit xorshift with shifts 13, 17 and 5. Each texture test threads a single
    // state through all pixels in row-major order.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

juce::Colour greyOf (int v)
{
    return juce::Colour (static_cast<juce::uint8> (v), static_cast<juce::uint8> (v), static_cast<juce::uint8> (v));
}

TEST (Textures, GrainMatchesXorshiftSequence)
{
    const auto image = style::grainTexture();
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 64, 64));

    std::uint32_t s = 0x9e3779b9u;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            s = xorshiftStep (s);
            // Bits 8 to 13 of the state give 0..63, so every grain pixel is a grey from 96 to 159.
            const int grey = static_cast<int> ((s >> 8) & 0x3fu) + 96;
            ASSERT_EQ (image.getPixelAt (x, y), greyOf (grey)) << x << "," << y;
        }
}

TEST (Textures, BrushedMatchesClampedRandomWalk)
{
    const auto image = style::brushedTexture();
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 256, 64));

    // The generator state runs on across rows, while the walk value restarts at 128 at the start
    // of each row.
    std::uint32_t s = 0xc2b2ae35u;
    for (int y = 0; y < 64; ++y)
    {
        int v = 128;
        for (int x = 0; x < 256; ++x)
        {
            s = xorshiftStep (s);
            // The low three bits give steps of -3..+4, and the value is held within 96..160 after
            // each step.
            v += static_cast<int> (s & 7u) - 3;
            v = v > 160 ? 160 : (v < 96 ? 96 : v);
            ASSERT_EQ (image.getPixelAt (x, y), greyOf (v)) << x << "," << y;
        }
    }
}

TEST (Textures, CachedOnceFreshBuildsEqual)
{
    // juce::Image equality compares shared pixel data. So equal results mean the cached accessor
    // returns the same image each time, while a fresh make call differs by identity and must be
    // compared pixel by pixel with imagesEqual.
    EXPECT_EQ (style::grainTexture(), style::grainTexture()); // same shared pixel data
    EXPECT_EQ (style::brushedTexture(), style::brushedTexture());
    EXPECT_NE (style::makeGrainTexture(), style::grainTexture());
    EXPECT_TRUE (imagesEqual (style::makeGrainTexture(), style::grainTexture()));
    EXPECT_TRUE (imagesEqual (style::makeBrushedTexture(), style::brushedTexture()));
}

using Painter = std::function<void (juce::Graphics&, juce::Rectangle<float>)>;

std::vector<std::pair<const char*, Painter>> allPainters()
{
    // All painters share one base colour. The list is rebuilt on each call, so each test gets its
    // own copies.
    const juce::Colour base (0xff335577);
    return {
        { "panelFace", [=] (auto& g, auto a) { style::paintPanelFace (g, a, base, 5.0f); } },
        { "controlFace", [=] (auto& g, auto a) { style::paintControlFace (g, a, base, 5.0f); } },
        { "vignette", [] (auto& g, auto a) { style::paintVignette (g, a, 5.0f); } },
        { "edgeHighlights", [] (auto& g, auto a) { style::paintEdgeHighlights (g, a, 5.0f, 0.5f); } },
        { "edgeSheen", [] (auto& g, auto a) { style::paintEdgeSheen (g, a, 5.0f, 0.5f); } },
        { "outlineRing", [=] (auto& g, auto a) { style::paintOutlineRing (g, a, base, 5.0f, 1.0f); } },
        { "knobCap", [=] (auto& g, auto a) { style::paintKnobCap (g, a, base, base.darker()); } },
        { "controlWellIdle", [=] (auto& g, auto a) { style::paintControlWell (g, a, false, base, 4.0f); } },
        { "controlWellActive", [=] (auto& g, auto a) { style::paintControlWell (g, a, true, base, 4.0f); } },
        { "darkWell", [] (auto& g, auto a) { style::paintDarkWell (g, a, 2.0f); } },
        { "grain", [] (auto& g, auto a) { style::paintGrainOverlay (g, a, 4.0f, 0.5f); } },
        { "brushed", [] (auto& g, auto a) { style::paintBrushedOverlay (g, a, 4.0f, 0.5f); } },
    };
}

// The canvas starts opaque in one colour, so any stray drawing changes some pixel and shows up in
// imagesEqual.
juce::Image filledCanvas()
{
    juce::Image image (juce::Image::ARGB, 40, 30, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colour (0xff102030));
    return image;
}

TEST (Painters, EmptyAreasAndZeroAmountsDrawNothing)
{
    // The three areas have zero width, zero height and negative width; for each, every painter
    // must leave every canvas pixel as it was.
    const juce::Rectangle<float> empties[] { { 5.0f, 5.0f, 0.0f, 20.0f }, { 5.0f, 5.0f, 20.0f, 0.0f }, { 5.0f, 5.0f, -3.0f, 10.0f } };
    const auto reference = filledCanvas();

    auto painters = allPainters();
    // These extra entries ignore the area argument and paint into a fixed nonempty area. What they
    // check is that a zero amount, radius, intensity or opacity on its own draws nothing.
    painters.push_back ({ "ringAmountZero", [] (auto& g, auto) { style::paintOutlineRing (g, { 2, 2, 20, 20 }, juce::Colours::white, 3.0f, 0.0f); } });
    painters.push_back ({ "glowRadiusZero", [] (auto& g, auto) { style::paintGlowDot (g, { 10, 10 }, 0.0f, juce::Colours::white, 1.0f); } });
    painters.push_back ({ "glowIntensityZero", [] (auto& g, auto) { style::paintGlowDot (g, { 10, 10 }, 8.0f, juce::Colours::white, 0.0f); } });
    painters.push_back ({ "brushedOpacityZero", [] (auto& g, auto) { style::paintBrushedOverlay (g, { 2, 2, 20, 20 }, 3.0f, 0.0f); } });

    for (const auto& [name, paint] : painters)
        for (const auto& area : empties)
        {
            auto image = filledCanvas();
            {
                juce::Graphics g (image);
                paint (g, area);
            }
            EXPECT_TRUE (imagesEqual (image, reference)) << name << " " << area.toString();
        }
}

TEST (Painters, ClipAndOpacityAreRestored)
{
    for (const auto& [name, paint] : allPainters())
    {
        auto image = filledCanvas();
        juce::Graphics g (image);
        // A painter that left its clip reduced would show here as changed clip bounds. One that
        // left opacity lowered would leave pixels short of pure white after the fill below.
        const auto clipBefore = g.getClipBounds();
        paint (g, { 4.0f, 4.0f, 30.0f, 20.0f });
        EXPECT_EQ (g.getClipBounds(), clipBefore) << name;

        // Opaque white over everything must reach every pixel at full strength.
        g.setColour (juce::Colours::white);
        g.fillAll();
        EXPECT_EQ (argbAt (image, 0, 0), 0xffffffffu) << name;
        EXPECT_EQ (argbAt (image, 39, 29), 0xffffffffu) << name;
        EXPECT_EQ (argbAt (image, 20, 15), 0xffffffffu) << name;
    }
}

TEST (Painters, ControlWellIdleAndActiveFaces)
{
    const juce::Colour accent (0xfff67f2d);
    auto render = [&] (bool active)
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        style::paintControlWell (g, { 0.0f, 0.0f, 40.0f, 40.0f }, active, accent, 4.0f);
        return image;
    };
    const auto idle = render (false);
    const auto active = render (true);
    saveRender ("control-well-idle", idle);
    saveRender ("control-well-active", active);

    // Near the bottom the face gradient reaches its base colour; the active well adds only a faint accent tint.
    EXPECT_LE (channelDistance (idle.getPixelAt (20, 38), juce::Colour (0xff0a0d10)), 1);
    // The active well is allowed a wider tolerance, 6 against 1, because its accent tint moves the
    // bottom pixel off its base colour.
    EXPECT_LE (channelDistance (active.getPixelAt (20, 38), juce::Colour (0xff14181c)), 6);

    // Only the idle well carries the white highlight line along the top.
    EXPECT_GT (idle.getPixelAt (20, 0).getBrightness(), juce::Colour (0xff0a0d10).darker (0.14f).getBrightness() + 0.01f);
    EXPECT_LT (active.getPixelAt (20, 0).getBrightness(), juce::Colour (0xff14181c).getBrightness());
}

TEST (Painters, OutlineRingAmountIsClampedToOne)
{
    auto render = [] (float amount)
    {
        auto image = filledCanvas();
        juce::Graphics g (image);
        style::paintOutlineRing (g, { 5.0f, 5.0f, 30.0f, 20.0f }, juce::Colours::white, 3.0f, amount);
        return image;
    };
    // An amount of 3.0 renders exactly like 1.0 while 0.5 differs, so amounts above one are held
    // at one rather than brightening further.
    EXPECT_TRUE (imagesEqual (render (3.0f), render (1.0f)));
    EXPECT_FALSE (imagesEqual (render (0.5f), render (1.0f)));
}

} // namespace
