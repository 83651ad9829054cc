/*
 * Checks the spectrum chart's static geometry, trace-value, legend and painting helpers, and the
 * behaviour of a live chart component. Pure mappings are compared against numbers worked out by
 * hand. Painting goes through paintOnBlack, which renders Chart::paintChart into a software image
 * over a black fill, so pixel probes such as columnShows can tell drawn colour from background.
 * The component cases drive setters, snapshots and mouse presses on a Chart instance directly.
 * They then read back its state, a repaint count, or images from renderComponent.
 */
#include "RepaintCounter.h"
#include "UiTestKit.h"

#include "ui/controls/SpectrumChartComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace controls = pellingworth::ui_pro::controls;
using Chart = controls::SpectrumChartComponent;
using namespace quorvelle_ui_test;

namespace
{

// Non-finite inputs below check that every helper maps NaN and infinities to a fixed edge or
// fallback instead of passing them into path coordinates.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// The bounds sit at the origin, so image pixel coordinates equal chart coordinates, and the
// 1000-pixel width gives 333.33 pixels per decade over 20 Hz..20 kHz.
const juce::Rectangle<float> kChartBounds (0.0f, 0.0f, 1000.0f, 400.0f);
// Expected colour of the DIFF trace and baseline, and the colour an extra trace resolves to in the
// legend when none is set.
const juce::Colour kAccent (0xfff67f2d);
// Drawn at half alpha for the waiting text, so the waiting render is probed for that blend.
const juce::Colour kMutedText (0xff68727d);

// Collects the vertices of a path; subPaths counts path breaks, so a path split by skipped points
// shows up as more than one.
struct PathPoints
{
    std::vector<juce::Point<float>> points;
    int subPaths = 0;
};

// Records only start and line-to vertices; curve and close elements are walked but not stored.
PathPoints pointsOf (const juce::Path& path)
{
    PathPoints result;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            ++result.subPaths;
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            result.points.emplace_back (it.x1, it.y1);
    }
    return result;
}

// Returns true for an empty point list, so callers check the count separately.
bool allFinite (const PathPoints& p)
{
    for (auto point : p.points)
        if (! std::isfinite (point.x) || ! std::isfinite (point.y))
            return false;
    return true;
}

// The image is sized to the right and bottom edges of bounds times scale, so bounds offset from
// the origin still fit inside it.
juce::Image paintOnBlack (juce::Rectangle<float> bounds,
                          const controls::SpectrumChartSnapshot& snapshot,
                          controls::SpectrumChartVisibility visibility,
                          const std::vector<controls::SpectrumChartExtraTrace>& extras,
                          float scale = 1.0f,
                          controls::SpectrumChartTraceConfig config = {})
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (bounds.getRight() * scale), juce::roundToInt (bounds.getBottom() * scale), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black); // the caller owns the background
    // The transform is added after the fill so the black covers the whole scaled image, while the
    // chart is drawn in unscaled coordinates.
    g.addTransform (juce::AffineTransform::scale (scale));
    Chart::paintChart (g, bounds, snapshot, visibility, 16, scale, config, extras);
    return image;
}

// Whether some pixel of the column within +-radius of y is closer to the colour than to black by a clear margin.
bool columnShows (const juce::Image& image, int x, float y, int radius, juce::Colour colour)
{
    // Rows outside the image are skipped, so probes near the top or bottom edge stay in range.
    for (int dy = -radius; dy <= radius; ++dy)
    {
        const int row = juce::roundToInt (y) + dy;
        if (row < 0 || row >= image.getHeight())
            continue;
        const auto pixel = image.getPixelAt (x, row);
        // The brightness floor of 0.15 rejects faint anti-aliased pixels that are nearer the
        // colour than black only by chance.
        if (channelDistance (pixel, colour) < channelDistance (pixel, juce::Colours::black) && pixel.getBrightness() > 0.15f)
            return true;
    }
    return false;
}

} // namespace

TEST (SpectrumChartGeometry, AxesAndTraceValues)
{
    // Bounds offset by (10, 20) show that the left and top edges are added to the mapped
    // positions.
    const juce::Rectangle<float> b (10.0f, 20.0f, 1000.0f, 400.0f);
    struct XCase { float f; float x; };
    // Log scale over three decades: x = 10 + 1000 * log10(f / 20) / 3, so 200 Hz gives 343.33.
    // Anything at or below 20 Hz, zero, negative or NaN pins to the left edge; above 20 kHz or
    // infinity pins to the right.
    for (auto c : { XCase { 20.0f, 10.0f }, XCase { 200.0f, 343.33f }, XCase { 2000.0f, 676.67f }, XCase { 20000.0f, 1010.0f },
                    XCase { 40000.0f, 1010.0f }, XCase { 10.0f, 10.0f }, XCase { 0.0f, 10.0f }, XCase { -5.0f, 10.0f },
                    XCase { kNaN, 10.0f }, XCase { kInf, 1010.0f } })
        EXPECT_NEAR (Chart::frequencyToX (c.f, b), c.x, 0.01f) << c.f;
    // Zero-width bounds return the left edge, 5, instead of dividing by the zero width.
    EXPECT_EQ (Chart::frequencyToX (1000.0f, { 5.0f, 0.0f, 0.0f, 10.0f }), 5.0f);

    struct YCase { float v; float low; float high; float y; };
    // y = bottom - height * (v - low) / (high - low) on bounds from y 20 to 420. For example 24 on
    // -84..24 gives 20, and 0 on -18..18 gives 220. 30 clamps to the top and NaN drops to the
    // bottom.
    for (auto c : { YCase { -84.0f, -84.0f, 24.0f, 420.0f }, YCase { 24.0f, -84.0f, 24.0f, 20.0f }, YCase { 30.0f, -84.0f, 24.0f, 20.0f },
                    YCase { 0.0f, -18.0f, 18.0f, 220.0f }, YCase { 9.0f, 0.0f, 18.0f, 220.0f }, YCase { kNaN, -18.0f, 18.0f, 420.0f } })
        EXPECT_NEAR (Chart::valueToY (c.v, c.low, c.high, b), c.y, 0.01f) << c.v;

    // Point i of n sits at 20 * 1000^(i / (n - 1)) Hz. For (1, 3) that is 20 * sqrt(1000) =
    // 632.46. A single point gives 20 instead of dividing by zero.
    EXPECT_EQ (Chart::defaultPointFrequency (0, 1), 20.0f);
    EXPECT_EQ (Chart::defaultPointFrequency (0, 1024), 20.0f);
    EXPECT_NEAR (Chart::defaultPointFrequency (1023, 1024), 20000.0f, 0.5f);
    EXPECT_NEAR (Chart::defaultPointFrequency (1, 3), 632.46f, 0.01f);

    struct FadeCase { float f; float fade; };
    // Fade is 1 up to 18 kHz and falls linearly to 0 at 20 kHz, so 19 kHz gives 0.5; non-finite
    // frequencies keep full weight.
    for (auto c : { FadeCase { 1000.0f, 1.0f }, FadeCase { 18000.0f, 1.0f }, FadeCase { 19000.0f, 0.5f }, FadeCase { 20000.0f, 0.0f },
                    FadeCase { 30000.0f, 0.0f }, FadeCase { kNaN, 1.0f }, FadeCase { kInf, 1.0f } })
        EXPECT_FLOAT_EQ (Chart::highFrequencyFade (c.f), c.fade) << c.f;

    struct ValueCase { const char* what; float got; float expected; };
    // DIFF clamps to +-18 dB and then multiplies by the fade, and non-finite input reads 0; the
    // positive variant also drops negatives. The tilt adds 4.3 dB per octave around 1 kHz: 2 kHz
    // gives +4.3, 100 Hz is -3.32 octaves and gives -14.28. Levels at or below the -84 floor stay
    // on the floor. levelDifference reads a non-finite level as -84, so -50 - (-84) = 34.
    for (auto c : { ValueCase { "diff plain", Chart::diffTraceValue (10.0f, 1000.0f), 10.0f },
                    ValueCase { "diff faded", Chart::diffTraceValue (10.0f, 19000.0f), 5.0f },
                    ValueCase { "diff clamped", Chart::diffTraceValue (-40.0f, 100.0f), -18.0f },
                    ValueCase { "diff NaN", Chart::diffTraceValue (kNaN, 100.0f), 0.0f },
                    ValueCase { "diff inf", Chart::diffTraceValue (kInf, 100.0f), 0.0f },
                    ValueCase { "positive below 0", Chart::positiveDiffTraceValue (-3.0f, 100.0f), 0.0f },
                    ValueCase { "positive clamped", Chart::positiveDiffTraceValue (30.0f, 100.0f), 18.0f },
                    ValueCase { "positive faded", Chart::positiveDiffTraceValue (10.0f, 19000.0f), 5.0f },
                    ValueCase { "positive NaN", Chart::positiveDiffTraceValue (kNaN, 100.0f), 0.0f },
                    ValueCase { "tilt keeps the floor", Chart::levelTraceValue (-84.0f, 10000.0f, true), -84.0f },
                    ValueCase { "tilt at 2 kHz", Chart::levelTraceValue (-40.0f, 2000.0f, true), -35.7f },
                    ValueCase { "tilt at 100 Hz", Chart::levelTraceValue (-40.0f, 100.0f, true), -54.28f },
                    ValueCase { "tilt at 10 kHz", Chart::levelTraceValue (-40.0f, 10000.0f, true), -25.72f },
                    ValueCase { "no tilt", Chart::levelTraceValue (-40.0f, 2000.0f, false), -40.0f },
                    ValueCase { "below floor", Chart::levelTraceValue (-120.0f, 2000.0f, true), -84.0f },
                    ValueCase { "NaN level", Chart::levelTraceValue (kNaN, 2000.0f, true), -84.0f },
                    ValueCase { "both below gate", Chart::levelDifference (-80.0f, -73.0f), 0.0f },
                    ValueCase { "one above gate", Chart::levelDifference (-80.0f, -60.0f), 20.0f },
                    ValueCase { "NaN input is the floor", Chart::levelDifference (kNaN, -50.0f), 34.0f },
                    ValueCase { "inf output is the floor", Chart::levelDifference (-50.0f, kInf), -34.0f },
                    ValueCase { "both non-finite", Chart::levelDifference (kNaN, -kInf), 0.0f } })
        EXPECT_NEAR (c.got, c.expected, 0.01f) << c.what;
}

TEST (SpectrumChartGeometry, TracePathSkipsUnusableFrequenciesAndStopsAbove20kHz)
{
    // Only 100 Hz, 1 kHz and 20 kHz are usable: the first three are non-positive or NaN and are
    // skipped, and 20001 Hz ends the path, so the 500 Hz point after it is never drawn.
    const std::vector<float> frequencies { 0.0f, -10.0f, kNaN, 100.0f, 1000.0f, 20000.0f, 20001.0f, 500.0f };
    // The usable points carry NaN, +inf and -inf levels, so every vertex here comes from a
    // non-finite value.
    const std::vector<float> values { 0.0f, 0.0f, 0.0f, kNaN, kInf, -kInf, 0.0f, 0.0f };
    const controls::PointFrequencyFunction frequencyOf = [&frequencies] (size_t i) { return frequencies[i]; };

    // Every style in the loop, 7 among them, must produce the same three vertices in one unbroken
    // sub-path.
    for (int style : { 0, 1, 2, 7 })
    {
        const auto p = pointsOf (Chart::buildTracePath (kChartBounds, values.data(), values.size(), frequencyOf, style, true));
        ASSERT_EQ (p.points.size(), 3u) << style; // 100 Hz, 1 kHz, 20 kHz
        EXPECT_EQ (p.subPaths, 1);
        EXPECT_TRUE (allFinite (p)) << style;
        EXPECT_NEAR (p.points[0].x, Chart::frequencyToX (100.0f, kChartBounds), 0.01f);
        // 20 kHz maps to the right edge of the 1000-wide bounds.
        EXPECT_NEAR (p.points[2].x, 1000.0f, 0.01f);
    }

    // A non-finite level sits on the floor; on the level scale +inf is clamped to the top.
    const auto level = pointsOf (Chart::buildTracePath (kChartBounds, values.data(), values.size(), frequencyOf, 0, true));
    // Both the NaN level at 100 Hz and the +inf level at 1 kHz land on y 400, the bottom edge.
    EXPECT_FLOAT_EQ (level.points[0].y, 400.0f);
    EXPECT_FLOAT_EQ (level.points[1].y, 400.0f);

    // Fewer than two values give an empty path.
    for (size_t count : { size_t { 0 }, size_t { 1 } })
        EXPECT_TRUE (Chart::buildTracePath (kChartBounds, values.data(), count, frequencyOf, 0, true).isEmpty());
    // A null value pointer gives an empty path even with a non-zero count.
    EXPECT_TRUE (Chart::buildTracePath (kChartBounds, nullptr, 8, frequencyOf, 0, true).isEmpty());

    // Without a frequency function the points spread over 20 Hz..20 kHz; at most 2048 of them.
    const std::vector<float> many (5000, -20.0f);
    // An empty frequency function with tilt off: 5000 values are reduced to 2048 vertices, with
    // the first on the left edge and the last on the right.
    const auto spread = pointsOf (Chart::buildTracePath (kChartBounds, many.data(), many.size(), {}, 0, false));
    ASSERT_EQ (spread.points.size(), 2048u);
    EXPECT_FLOAT_EQ (spread.points.front().x, 0.0f);
    EXPECT_NEAR (spread.points.back().x, 1000.0f, 0.01f);
}

TEST (SpectrumChartPainter, WhenThereIsDataToShow)
{
    const std::vector<float> levels (64, -30.0f);
    struct Case
    {
        const char* what;
        bool valid;
        size_t bins;
        bool input;
        bool output;
        int extraCount;
        bool extraVisible;
        bool hasData;
    };
    // Data needs a valid snapshot whose input has at least two bins, or any extra trace with at
    // least two values, even a hidden one. Output alone or a single point is not enough.
    for (auto c : { Case { "valid levels", true, 64, true, true, 0, true, true },
                    Case { "input only", true, 64, true, false, 0, true, true },
                    Case { "invalid snapshot", false, 64, true, true, 0, true, false },
                    Case { "output only", true, 64, false, true, 0, true, false },
                    Case { "one point", true, 1, true, true, 0, true, false },
                    Case { "hidden extra trace with data", false, 0, false, false, 64, false, true },
                    Case { "extra trace with one value", false, 0, false, false, 1, true, false } })
    {
        controls::SpectrumChartSnapshot snapshot;
        snapshot.valid = c.valid;
        snapshot.binCount = c.bins;
        snapshot.inputDb = c.input ? levels.data() : nullptr;
        snapshot.outputDb = c.output ? levels.data() : nullptr;
        std::vector<controls::SpectrumChartExtraTrace> extras;
        if (c.extraCount > 0)
        {
            controls::SpectrumChartExtraTrace extra;
            extra.values = levels.data();
            extra.count = static_cast<size_t> (c.extraCount);
            extra.visible = c.extraVisible;
            extras.push_back (extra);
        }
        EXPECT_EQ (Chart::hasChartData (snapshot, extras), c.hasData) << c.what;

        // Waiting draws exactly what an empty chart with the same legend draws; data adds the accent baseline.
        auto legendOnly = extras;
        // The reference keeps the same legend chips but drops the values, so any difference from
        // it comes from drawn data.
        for (auto& extra : legendOnly)
            extra.values = nullptr;
        const auto image = paintOnBlack (kChartBounds, snapshot, {}, extras);
        // A default snapshot is the waiting state, so equality with it means nothing but the
        // waiting picture was drawn.
        const bool waiting = imagesEqual (image, paintOnBlack (kChartBounds, {}, {}, legendOnly));
        // Pixel (300, 399) is on the bottom row, where the baseline is detected by red exceeding
        // blue by more than 10.
        const auto bottom = image.getPixelAt (300, 399);
        EXPECT_EQ (waiting, ! c.hasData) << c.what;
        EXPECT_EQ (bottom.getRed() > bottom.getBlue() + 10, c.hasData) << c.what;
    }
}

TEST (SpectrumChartPainter, TracesWhereTheyMustBeAndNowhereElse)
{
    // Input flat at -40 dB; output 20 dB louder from 50 to 500 Hz. At 1 kHz the tilt is zero and DIFF is 0.
    constexpr size_t n = 1024;
    // The extra trace is flat at 12 dB so it has a single known height across the chart.
    std::vector<float> input (n, -40.0f), output (n, -40.0f), extraValues (n, 12.0f);
    for (size_t i = 0; i < n; ++i)
    {
        // Uses the same index-to-frequency mapping the chart applies when the snapshot carries no
        // frequency function, so the bump lands between 50 and 500 Hz on screen.
        const float f = Chart::defaultPointFrequency (i, n);
        if (f > 50.0f && f < 500.0f)
            output[i] = -20.0f;
    }
    input[100] = kNaN; // a stray non-finite level must not spoil the picture
    output[200] = kInf;

    // Fields in order: valid, bin count, input levels, output levels, and an empty frequency
    // function.
    controls::SpectrumChartSnapshot snapshot { true, n, input.data(), output.data(), {} };
    controls::SpectrumChartExtraTrace extra;
    extra.name = "HUM";
    extra.values = extraValues.data();
    extra.count = n;
    extra.colour = juce::Colour (0xff5bd78f);
    // Drawn on the 0..18 scale, as extraY below assumes.
    extra.style = controls::SpectrumChartExtraTrace::kStylePositiveDifference;
    extra.fill = false;
    extra.alpha = 1.0f;

    const auto image = paintOnBlack (kChartBounds, snapshot, {}, { extra });
    saveRender ("spectrum-chart-in-out-diff-extra", image);
    saveRender ("spectrum-chart-in-out-diff-extra-2x", paintOnBlack (kChartBounds, snapshot, {}, { extra }, 2.0f));

    const int x1k = juce::roundToInt (Chart::frequencyToX (1000.0f, kChartBounds));
    const float levelY = Chart::valueToY (-40.0f, -84.0f, 24.0f, kChartBounds);
    const float diffY = Chart::valueToY (0.0f, -18.0f, 18.0f, kChartBounds);
    // Worked heights: -40 on -84..24 gives 400 - 44 / 108 * 400 = 237.04, DIFF 0 on +-18 gives
    // 200, and 12 on 0..18 gives 133.33.
    const float extraY = Chart::valueToY (12.0f, 0.0f, 18.0f, kChartBounds);
    EXPECT_TRUE (columnShows (image, x1k, diffY, 1, kAccent));
    EXPECT_TRUE (columnShows (image, x1k, extraY, 1, extra.colour));
    EXPECT_TRUE (columnShows (image, x1k, levelY, 1, juce::Colour (0xff4a5256)));
    // Between the traces the chart is untouched background above the level fill.
    EXPECT_EQ (image.getPixelAt (x1k, 170).getARGB(), 0xff000000u);
    EXPECT_EQ (image.getPixelAt (x1k, 100).getARGB(), 0xff000000u);

    // At 200 Hz the output bump lifts DIFF to +18 (clamped from +20): the accent sits at the top of the chart.
    const int x200 = juce::roundToInt (Chart::frequencyToX (200.0f, kChartBounds));
    // 18 on +-18 maps to y 0, so the probe radius is 2 because rows above 0 are skipped.
    EXPECT_TRUE (columnShows (image, x200, Chart::valueToY (18.0f, -18.0f, 18.0f, kChartBounds), 2, kAccent));
    // Nothing in the accent within three rows of y 200 shows the trace left the zero line instead
    // of being drawn twice.
    EXPECT_FALSE (columnShows (image, x200, diffY, 3, kAccent));

    // The hidden DIFF is gone, and its chip is struck through.
    const auto noDiff = paintOnBlack (kChartBounds, snapshot, { true, true, false }, { extra });
    saveRender ("spectrum-chart-diff-hidden", noDiff);
    EXPECT_FALSE (columnShows (noDiff, x1k, diffY, 1, kAccent));
}

TEST (SpectrumChartPainter, WaitingStateRender)
{
    controls::SpectrumChartSnapshot waiting;
    // A default snapshot has no data, so the chart shows its waiting state.
    const auto image = paintOnBlack (kChartBounds, waiting, {}, {});
    saveRender ("spectrum-chart-waiting", image);
    // The clipped area, x 380..620 and y 185..215, straddles the centre (500, 200) of the chart,
    // where the muted text at half alpha is sought.
    EXPECT_TRUE (containsColour (image.getClippedImage ({ 380, 185, 240, 30 }), kMutedText.withMultipliedAlpha (0.5f).overlaidWith ({}), 90));

    // Unusable frequencies, bounds and scales draw nothing harmful (JUCE asserts on NaN path coordinates in Debug).
    const std::vector<float> levels (16, -20.0f);
    // Every point's frequency is NaN, so no usable vertex exists.
    const controls::SpectrumChartSnapshot snapshot { true, 16, levels.data(), levels.data(), [] (size_t) { return kNaN; } };
    for (float scale : { kNaN, kInf, 0.0f, -1.0f })
    {
        juce::Image scratch (juce::Image::ARGB, 100, 100, true);
        juce::Graphics g (scratch);
        // Passing means the calls return without a JUCE assertion or crash; nothing is checked in
        // the image.
        Chart::paintChart (g, { 0.0f, 0.0f, 100.0f, 100.0f }, snapshot, {}, 16, scale, {}, {});
        Chart::paintChart (g, { kNaN, 0.0f, 100.0f, 100.0f }, snapshot, {}, 16, scale, {}, {});
        Chart::paintChart (g, { 0.0f, 0.0f, kInf, 100.0f }, {}, {}, 16, scale, {}, {});
    }
}

TEST (SpectrumChartLegend, ChipWidthsLayoutAndHitTest)
{
    struct WidthCase { const char* label; int width; };
    // The expected widths fit 24 plus 7 per character with a floor of 48: DIFF 24 + 28 = 52, and
    // the 38 for IN or empty is lifted to 48.
    for (auto c : { WidthCase { "IN", 48 }, WidthCase { "DIFF", 52 }, WidthCase { "0123456789", 94 }, WidthCase { "", 48 } })
        EXPECT_EQ (Chart::legendChipWidth (c.label), c.width) << c.label;

    // Default chips in a 600 x 300 chart: IN 48, OUT 48, DIFF 52 with 4-pixel gaps, right-aligned at y 28.
    const juce::Rectangle<float> b (0.0f, 0.0f, 600.0f, 300.0f);
    const auto chips = Chart::getLegendChipBounds (b);
    // Laid out from the right edge 600: DIFF takes 548..600, then a 4-pixel gap, OUT 496..544,
    // gap, IN 444..492.
    EXPECT_EQ (chips[0], juce::Rectangle<int> (444, 28, 48, 18));
    EXPECT_EQ (chips[1], juce::Rectangle<int> (496, 28, 48, 18));
    EXPECT_EQ (chips[2], juce::Rectangle<int> (548, 28, 52, 18));

    controls::SpectrumChartTraceConfig noDiff;
    noDiff.diffEnabled = false;
    // A disabled DIFF leaves an empty rectangle in its slot, and the two remaining chips shift
    // right so IN starts at 500.
    EXPECT_TRUE (Chart::getLegendChipBounds (b, noDiff)[2].isEmpty());
    EXPECT_EQ (Chart::getLegendChipBounds (b, noDiff)[0].getX(), 600 - 100);

    struct HitCase { int x; int y; int id; };
    // Right and bottom edges are exclusive: (491, 45) is inside IN, x 492 falls in the gap, and x
    // 600 or y 46 fall outside.
    for (auto c : { HitCase { 444, 28, 0 }, HitCase { 491, 45, 0 }, HitCase { 492, 30, -1 }, HitCase { 496, 30, 1 }, HitCase { 599, 30, 2 },
                    HitCase { 600, 30, -1 }, HitCase { 450, 46, -1 }, HitCase { 450, 27, -1 }, HitCase { 10, 10, -1 } })
        EXPECT_EQ (Chart::hitTestLegend ({ c.x, c.y }, b), c.id) << c.x << "," << c.y;

    // Extra trace ids count every trace in the list, also those without a chip; an empty name reads "TRACE".
    controls::SpectrumChartExtraTrace noChip, unnamed;
    noChip.showInLegend = false;
    const std::vector<controls::SpectrumChartExtraTrace> extras { noChip, unnamed };
    // Built-in chips use ids 0..2 and extras use 3 plus their list position, so the unnamed second
    // extra is id 4 though the first has no chip. Its unset colour becomes the accent passed in.
    const auto entries = Chart::buildLegendEntries ({}, kAccent, noDiff, extras);
    ASSERT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries[2].label, "TRACE");
    EXPECT_EQ (entries[2].id, 4u);
    EXPECT_EQ (entries[2].colour, kAccent);
    const auto row = Chart::layoutLegendChips (b, entries);
    // TRACE is 59 wide under the width rule, so it starts at 600 - 59 = 541.
    EXPECT_EQ (row[2], juce::Rectangle<int> (600 - 59, 28, 59, 18));
    EXPECT_EQ (Chart::hitTestLegend ({ 560, 35 }, b, noDiff, extras), 4);
    // Moving the bounds down by 100 puts the chips at y 128, so y 35 misses them.
    EXPECT_EQ (Chart::hitTestLegend ({ 560, 35 }, b.translated (0.4f, 100.0f), noDiff, extras), -1);
}

TEST (SpectrumChartComponentTest, SettersClampAndRepaintOnlyOnChange)
{
    Chart chart;
    chart.setBounds (0, 0, 400, 200);
    chart.setVisible (true);
    // The counter is installed as the cached component image so each repaint request can be
    // counted.
    auto* counter = new RepaintCounter();
    chart.setCachedComponentImage (counter);

    struct ScaleCase { float in; float stored; };
    // Scales below 0.25 clamp to 0.25, non-finite scales fall back to 1, and 2.0 is kept.
    for (auto c : { ScaleCase { 0.1f, 0.25f }, ScaleCase { 2.0f, 2.0f }, ScaleCase { kNaN, 1.0f }, ScaleCase { kInf, 1.0f },
                    ScaleCase { -kInf, 1.0f }, ScaleCase { 0.25f, 0.25f } })
    {
        chart.setUiScale (c.in);
        EXPECT_EQ (chart.getUiScale(), c.stored) << c.in;
    }

    controls::SpectrumChartExtraTrace trace;
    chart.setExtraTraces ({ trace });
    counter->count = 0;
    // Indexes past the end of the list are ignored with no repaint and no change.
    chart.setExtraTraceVisible (1, false);
    chart.setExtraTraceVisible (99, false);
    EXPECT_EQ (counter->count, 0);
    EXPECT_TRUE (chart.getExtraTraces()[0].visible);
    // Only a real change repaints, exactly once.
    chart.setExtraTraceVisible (0, false);
    EXPECT_EQ (counter->count, 1);
    EXPECT_FALSE (chart.getExtraTraces()[0].visible);

    counter->count = 0;
    // Role 16 and default visibility match the state the chart already has, since neither
    // repaints; each real change below adds one.
    chart.setAccentRole (16);
    chart.setVisibility ({});
    EXPECT_EQ (counter->count, 0);
    chart.setAccentRole (5);
    chart.setVisibility ({ false, true, true });
    EXPECT_EQ (counter->count, 2);
    // JUCE deletes the cached image it owns when it is replaced, so this releases the counter
    // while the chart is still alive.
    chart.setCachedComponentImage (nullptr);
}

TEST (SpectrumChartComponentTest, KeepsItsOwnCopyOfThePoints)
{
    Chart chart;
    chart.setBounds (0, 0, 500, 240);
    std::vector<float> reference (300, -30.0f);
    const auto render = [&chart] { return renderComponent (chart); };

    controls::SpectrumChartSnapshot snapshot { true, reference.size(), reference.data(), reference.data(), {} };
    chart.setSnapshot (snapshot);
    // Baseline rendered from long-lived storage holding the same values.
    const auto expected = render();

    {
        auto transient = std::make_unique<std::vector<float>> (300, -30.0f);
        chart.setSnapshot ({ true, transient->size(), transient->data(), transient->data(), {} });
        controls::SpectrumChartExtraTrace extra;
        extra.values = transient->data();
        extra.count = transient->size();
        extra.visible = false;
        extra.showInLegend = false; // neither drawn nor listed: the picture stays the same
        chart.setExtraTraces ({ extra });
        // Writing new values before freeing would change the picture if the chart still read this
        // storage instead of its own copy.
        std::fill (transient->begin(), transient->end(), 10.0f);
        transient.reset(); // AddressSanitizer reports any later read of these points
    }
    // The extra trace is neither drawn nor listed and the copied snapshot holds the same levels,
    // so the render must match the baseline.
    EXPECT_TRUE (imagesEqual (render(), expected));
    EXPECT_EQ (chart.getExtraTraces()[0].count, 300u);

    std::vector<float> many (5000, -30.0f);
    // 5000 bins are cut to kMaxPoints, and a null output stays null instead of pointing into
    // copied storage.
    chart.setSnapshot ({ true, many.size(), many.data(), nullptr, {} });
    EXPECT_EQ (chart.getSnapshot().binCount, Chart::kMaxPoints);
    EXPECT_EQ (chart.getSnapshot().outputDb, nullptr);
}

TEST (SpectrumChartComponentTest, LegendClicksToggleTraces)
{
    Chart chart;
    chart.setBounds (0, 0, 600, 300);
    controls::SpectrumChartExtraTrace hum;
    hum.name = "HUM";
    // HUM gets the 48-pixel minimum chip width.
    chart.setExtraTraces ({ hum });

    std::vector<controls::SpectrumChartVisibility> reported;
    std::vector<std::pair<size_t, bool>> toggled;
    chart.onVisibilityChanged = [&reported] (controls::SpectrumChartVisibility v) { reported.push_back (v); };
    chart.onExtraTraceToggled = [&toggled] (size_t i, bool v) { toggled.emplace_back (i, v); };

    // Only mouseDown is sent, so toggling happens on the press.
    const auto click = [&chart] (int x, int y) {
        const juce::Point<float> at (static_cast<float> (x), static_cast<float> (y));
        chart.mouseDown (mouseAt (chart, at, at));
    };
    // Chips: IN 392, OUT 444, DIFF 496, HUM 552 (width 48).
    click (400, 35);
    click (500, 35);
    click (560, 35);
    click (10, 10);
    // The HUM press goes only to onExtraTraceToggled, and the press at (10, 10) hits no chip, so
    // two visibility reports remain. The second still has in off because reports carry the whole
    // state.
    ASSERT_EQ (reported.size(), 2u);
    EXPECT_FALSE (reported[0].in);
    EXPECT_TRUE (reported[0].diff);
    EXPECT_FALSE (reported[1].in);
    EXPECT_FALSE (reported[1].diff);
    EXPECT_TRUE (reported[1].out);
    ASSERT_EQ (toggled.size(), 1u);
    EXPECT_EQ (toggled[0], std::make_pair (size_t { 0 }, false));
    EXPECT_FALSE (chart.getExtraTraces()[0].visible);
    EXPECT_FALSE (chart.getVisibility().in);
}
