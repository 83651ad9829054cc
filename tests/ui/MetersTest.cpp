/*
 * Checks the meter controls against hand-computed numbers: the linear-to-dB mapping, the timed
 * fall of displayed levels, which segments light in which colour, readout text, layout rectangles
 * and the gain-reduction rules. The timing tests give each meter a ManualClock source, so levels
 * move only when a test sets nowMs before calling setLevel or setLevels. Colour checks render a
 * component with renderComponent and read single pixels with argbAt at points chosen inside
 * segments.
 */
#include "UiTestKit.h"

#include "ui/controls/MeterPair.h"
#include "ui/controls/MeterStrip.h"
#include "ui/controls/SmallMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace controls = pellingworth::ui_pro::controls;
using namespace quorvelle_ui_test;

namespace
{

// A clock the test moves by hand.
struct ManualClock
{
    double nowMs = 1000.0;
    // The returned function captures this, so the clock must outlive, and stay at the same address
    // as, every meter built from it.
    controls::MillisecondClock source()
    {
        return [this] { return nowMs; };
    }
};

constexpr juce::uint32 kUnlit = 0xff0c1014;
constexpr juce::uint32 kAmber = 0xffffc857;
constexpr juce::uint32 kRed = 0xffff4d4f;

// The cases pin the range to -48..+12 dB. 0.01 gives 20·log10(0.01) = -40. 0.001 would be -60 and
// is raised to -48. 4.0 would be about +12.04 and is lowered to +12. NaN and both infinities, +inf
// included, land on the floor.
TEST (Meters, DecibelMappingTable)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] {
        { 0.0f, -48.0f },  { -1.0f, -48.0f },   { 1.0e-7f, -48.0f }, { 1.0e-6f, -48.0f }, { 0.001f, -48.0f },
        { 0.01f, -40.0f }, { 0.5f, -6.0206f },  { 1.0f, 0.0f },      { 4.0f, 12.0f },     { 1.0e9f, 12.0f },
        // A broken reading shows the floor, never full scale.
        { std::nanf (""), -48.0f }, { inf, -48.0f }, { -inf, -48.0f },
    };
    for (const auto& [linear, db] : cases)
        EXPECT_NEAR (controls::SmallMeter::linearToDb (linear), db, 1.0e-3f) << linear;
}

TEST (Meters, FallAt36DbPerSecondOfInjectedClock)
{
    ManualClock clock;
    controls::SmallMeter meter (clock.source());
    controls::MeterStrip strip (clock.source());

    struct Step
    {
        double atMs;
        float linear;
        float expectedDb;
    };
    // Worked fall at 36 dB/s: 500 ms from 0 dB gives -18. At 1600 the decayed -21.6 is below
    // -6.02, so the new value is taken at once. 1000 ms later it is -6.02 - 36 = -42.02. Another
    // second would give -78, which is held at -48.
    const Step steps[] {
        { 1000.0, 1.0f, 0.0f },    // first update rises at once
        { 1500.0, 0.0f, -18.0f },  // 500 ms of fall
        { 1600.0, 0.5f, -6.0206f }, // a rise is instant
        { 2600.0, 0.0f, -42.0206f },
        { 3600.0, 0.0f, -48.0f },  // never below the floor
    };
    for (const auto& s : steps)
    {
        clock.nowMs = s.atMs;
        meter.setLevel (s.linear);
        // The output channel is fed 1.0 throughout, so it stays at 0 dB while the input falls;
        // each channel decays on its own.
        strip.setLevels (s.linear, 1.0f);
        EXPECT_NEAR (meter.getLevelDb(), s.expectedDb, 1.0e-3f) << s.atMs;
        EXPECT_NEAR (strip.getInputDb(), s.expectedDb, 1.0e-3f) << s.atMs;
        EXPECT_FLOAT_EQ (strip.getOutputDb(), 0.0f);
    }
}

TEST (Meters, SmallMeterSegmentColoursByLevel)
{
    const juce::Colour bar (0xff3366aa);
    struct Case
    {
        float linear;
        int litCount;
    };
    // 240 pixels: 24 segments of pitch 10; the probe avoids each segment's highlight strip.
    for (const auto c : { Case { 4.0f, 24 }, Case { 1.0f, 19 }, Case { 0.0f, 0 }, Case { std::nanf (""), 0 } })
    {
        controls::SmallMeter meter;
        meter.setBounds (0, 0, 240, 10);
        meter.setColour (bar);
        meter.setLevel (c.linear);
        const auto image = renderComponent (meter);
        if (c.litCount == 24)
            saveRender ("small-meter-full", renderComponent (meter, 3.0f));

        // Each segment covers 60/24 = 2.5 dB, and segment i tops out at (i+1)·2.5 - 48. That makes
        // 19 and 20 (tops +2 and +4.5) amber and 21 to 23 (tops from +7) red. A level of 1.0 is 0
        // dB, which fills segments 0 to 18, whose tops reach at most -0.5 dB; segment 19 would
        // need +2 dB.
        for (int i = 0; i < 24; ++i)
        {
            const float topDb = static_cast<float> (i + 1) / 24.0f * 60.0f - 48.0f;
            const juce::uint32 lit = topDb >= 6.0f ? kRed : (topDb >= 0.0f ? kAmber : bar.getARGB());
            EXPECT_EQ (argbAt (image, i * 10 + 6, 5), i < c.litCount ? lit : kUnlit) << "level " << c.linear << " segment " << i;
        }
    }
}

TEST (Meters, MeterPairReadouts)
{
    // -48 and -47.9 both read as a dash while -47.8 shows a number. Other values keep one decimal,
    // so -12.34 reads -12.3.
    const std::pair<float, const char*> texts[] { { -48.0f, "-" }, { -47.9f, "-" }, { -47.8f, "-47.8" }, { -12.34f, "-12.3" }, { 12.0f, "12.0" } };
    for (const auto& [db, text] : texts)
        EXPECT_EQ (controls::MeterPair::readoutText (db), juce::String (text)) << db;

    ManualClock clock;
    controls::MeterPair pair ("HUM 1", "HUM 2", clock.source());
    pair.setBounds (0, 0, 300, 48);
    // Before any setLevels the displayed value is -60, below the -48 floor that every reading maps
    // to. Channel 1, fed 0.0, then shows that floor.
    EXPECT_FLOAT_EQ (pair.getDisplayedDb (0), -60.0f);
    pair.setLevels (0.5f, 0.0f);
    EXPECT_NEAR (pair.getDisplayedDb (0), -6.0206f, 1.0e-3f);
    EXPECT_FLOAT_EQ (pair.getDisplayedDb (1), -48.0f);

    // r = 22, bar height 11, bar width 204.
    EXPECT_EQ (pair.getMeter (0).getBounds(), juce::Rectangle<int> (46, 7, 204, 11));
    EXPECT_EQ (pair.getMeter (1).getBounds(), juce::Rectangle<int> (46, 29, 204, 11));
    EXPECT_EQ (pair.getNameLabel (1).getBounds(), juce::Rectangle<int> (4, 24, 36, 22));
    EXPECT_EQ (pair.getNameLabel (0).getText(), "HUM 1");
    saveRender ("meter-pair", renderComponent (pair, 2.0f));
}

TEST (Meters, MeterStripGainReductionRules)
{
    controls::MeterStrip strip;
    EXPECT_FALSE (strip.isGainReductionShown());
    // All cases run in order on one strip. A negative reduction is stored by magnitude, 50 is held
    // at 36 and NaN stores 0. 6.005 arriving after 6.0 reads back 6.0, while 6.02 is taken.
    const std::pair<float, float> cases[] { { -6.0f, 6.0f }, { 50.0f, 36.0f }, { std::nanf (""), 0.0f }, { 6.0f, 6.0f }, { 6.005f, 6.0f }, { 6.02f, 6.02f } };
    for (const auto& [input, stored] : cases)
    {
        strip.setGainReduction (input);
        EXPECT_TRUE (strip.isGainReductionShown());
        EXPECT_FLOAT_EQ (strip.getGainReductionDb(), stored) << input;
    }
}

TEST (Meters, MeterStripLayoutAndColours)
{
    controls::MeterStrip narrow;
    narrow.setBounds (0, 0, 40, 200);
    const auto layout = narrow.computeBarLayout();
    EXPECT_EQ (layout.scaleWidth, 28);
    EXPECT_EQ (layout.barWidth, 1);
    EXPECT_EQ (layout.barCount, 2);

    ManualClock clock;
    controls::MeterStrip strip (clock.source());
    strip.setBounds (0, 0, 90, 330); // bars 24 wide, 32 segments of pitch 9 from y = 20
    strip.setColours (juce::Colour (0xff2288cc), juce::Colour (0xff22cc88));
    strip.setLevels (4.0f, 0.0f);
    const auto full = strip.computeBarLayout();
    ASSERT_EQ (full.barsTop, 20);
    ASSERT_EQ (full.barsHeight, 288);

    const auto image = renderComponent (strip);
    // Probes sit 12 pixels into the 24-wide input bar, and the output bar starts barWidth + 4
    // further right. Each probe is 5 pixels into its 9-pixel segment, with segment 0 at the top.
    const int inX = full.firstBarX + 12;
    const int outX = inX + full.barWidth + 4;
    const auto probeY = [&full] (int segment) { return full.barsTop + segment * 9 + 5; };
    // Input 4.0 is held at +12 dB, so the whole input bar lights: the top segment is red and the
    // bottom one takes the first colour given to setColours. The output, fed 0.0, stays unlit.
    EXPECT_EQ (argbAt (image, inX, probeY (0)), kRed);
    EXPECT_EQ (argbAt (image, inX, probeY (5)), kAmber); // top edge at +2.6 dB
    EXPECT_EQ (argbAt (image, inX, probeY (31)), 0xff2288ccu);
    EXPECT_EQ (argbAt (image, outX, probeY (31)), kUnlit);

    strip.setGainReduction (9.0f); // 8 of 32 segments from the top
    strip.setLabels ("L", "R");
    const auto withReduction = strip.computeBarLayout();
    // Showing gain reduction adds a third bar and narrows all bars to 15. 9 dB filling 8 of 32
    // segments means 1.125 dB per segment, which spreads the 36 dB cap over the bar. So segment 7
    // is lit and segment 8 is not.
    EXPECT_EQ (withReduction.barCount, 3);
    EXPECT_EQ (withReduction.barWidth, 15);
    const auto reductionImage = renderComponent (strip);
    const int grX = withReduction.firstBarX + 2 * (withReduction.barWidth + 4) + 8;
    EXPECT_EQ (argbAt (reductionImage, grX, probeY (7)), 0xffff665fu);
    EXPECT_EQ (argbAt (reductionImage, grX, probeY (8)), kUnlit);
    saveRender ("meter-strip", renderComponent (strip, 2.0f));
}

} // namespace
