/*
 * Draws a spectrum chart on a log axis from 20 Hz to 20 kHz: filled IN and OUT level traces, a
 * DIFF line built from their difference, caller-supplied extra traces and a row of clickable
 * legend chips. The static helpers take everything as arguments, so paintChart and hitTestLegend
 * work without a component; the component keeps owned copies of the latest snapshot and
 * extra-trace values and passes them in from paint. Chip positions depend only on which entries
 * exist and their labels, so hit testing and painting agree.
 */
#include "ui/controls/SpectrumChartComponent.h"

#include "ui/controls/ControlValues.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::ui_pro::controls
{
namespace
{
// Horizontal axis: 20 Hz to 20 kHz, three decades.
constexpr float kLowestHz = 20.0f;
// A trace stops at its first point above this frequency; points below 20 Hz are still drawn,
// pinned to the left edge.
constexpr float kHighestHz = 20000.0f;
// Ratio of the axis ends, 20 kHz / 20 Hz; dividing by its log maps 20 Hz to 0 and 20 kHz to 1.
constexpr float kAxisDecadesRatio = 1000.0f;
// Difference traces fade linearly from full at 18 kHz to zero at 20 kHz.
constexpr float kFadeStartHz = 18000.0f;
constexpr float kFadeWidthHz = 2000.0f;

// Display tilt: 4.3 dB per octave about 1 kHz, so pink-ish spectra read flat. Floor values stay on the floor.
constexpr float kTiltDbPerOctave = 4.3f;
constexpr float kTiltPivotHz = 1000.0f;
// Levels within 0.25 dB of the floor are left untilted, so silent bins stay on the floor line
// instead of sloping with frequency.
constexpr float kTiltFloorMargin = 0.25f;

// DIFF is shown as 0 where both levels are too low for their difference to mean anything.
constexpr float kDiffGateDb = -72.0f;

constexpr float kFillTopAlpha = 0.22f;
constexpr float kFillBottomAlpha = 0.02f;
constexpr float kLevelLineWidth = 1.15f;
constexpr float kDifferenceLineWidth = 1.45f;
constexpr float kBuiltInTraceAlpha = 0.62f;
constexpr float kBuiltInDiffAlpha = 0.88f;
constexpr float kBaselineAlpha = 0.24f;

constexpr float kWaitingFontHeight = 12.0f;
constexpr float kWaitingAlpha = 0.5f;
const juce::String kWaitingText ("WAITING FOR AUDIO");

// Legend chips, right-aligned in a row under the chart's top edge.
constexpr int kChipMinWidth = 48;
constexpr int kChipWidthPerCharacter = 7;
constexpr int kChipWidthPadding = 24;
constexpr int kChipHeight = 18;
constexpr int kChipGap = 4;
constexpr float kChipRowTop = 28.0f;
constexpr float kChipRadius = 3.0f;
constexpr float kChipOutlineWidth = 0.8f;
constexpr float kChipDotInsetX = 4.0f;
constexpr float kChipDotInsetY = 6.0f;
constexpr float kChipDotSize = 7.0f;
constexpr int kChipLabelInset = 14;
constexpr float kLegendFontHeight = 10.0f;
constexpr juce::uint32 kChipOffBodyArgb = 0xff05080a;

// Alpha set for each part of a chip; kChipOn and kChipOff give the shown and hidden looks.
struct ChipLook
{
    float bodyAlpha;
    float outlineAlpha;
    float dotAlpha;
    float labelAlpha;
};
constexpr ChipLook kChipOn { 0.13f, 0.70f, 1.0f, 0.90f };
constexpr ChipLook kChipOff { 0.78f, 0.48f, 0.24f, 0.52f };
constexpr float kStrikeAlpha = 0.58f;

constexpr float kMinComponentUiScale = 0.25f;

struct ValueRange
{
    float low;
    float high;
};

// Any style number other than the two difference styles is treated as a level trace.
int normaliseStyle (int style)
{
    return (style == SpectrumChartExtraTrace::kStyleDifference || style == SpectrumChartExtraTrace::kStylePositiveDifference)
               ? style
               : SpectrumChartExtraTrace::kStyleLevel;
}

ValueRange rangeOfStyle (int style)
{
    switch (normaliseStyle (style))
    {
        case SpectrumChartExtraTrace::kStyleDifference:
            return { -SpectrumChartComponent::kDifferenceRangeDb, SpectrumChartComponent::kDifferenceRangeDb };
        case SpectrumChartExtraTrace::kStylePositiveDifference:
            return { 0.0f, SpectrumChartComponent::kDifferenceRangeDb };
        default:
            return { SpectrumChartComponent::kLevelFloorDb, SpectrumChartComponent::kLevelTopDb };
    }
}

bool isUsableFrequency (float f) { return std::isfinite (f) && f > 0.0f; }

float pointFrequency (const PointFrequencyFunction& binToFrequency, size_t index, size_t count)
{
    return binToFrequency ? binToFrequency (index) : SpectrumChartComponent::defaultPointFrequency (index, count);
}

bool isFiniteRectangle (juce::Rectangle<float> r)
{
    return std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth()) && std::isfinite (r.getHeight());
}

// A scale that is not finite or not positive would make a font height the renderer cannot use.
float usableScale (float scale) { return std::isfinite (scale) && scale > 0.0f ? scale : 1.0f; }

// A fully transparent colour means use the accent, so traces and chips without their own colour
// follow the accent role.
juce::Colour orAccent (juce::Colour colour, juce::Colour accent) { return colour.isTransparent() ? accent : colour; }

juce::PathStrokeType roundStroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

// Walks a trace's points as the chart draws them: usable frequencies only, up to the first one above 20 kHz.
template <typename PlotPoint>
juce::Path tracePath (juce::Rectangle<float> bounds, size_t count, const PointFrequencyFunction& binToFrequency,
                      ValueRange range, PlotPoint&& plottedValue)
{
    juce::Path path;
    bool started = false;
    for (size_t i = 0; i < count; ++i)
    {
        const float f = pointFrequency (binToFrequency, i, count);
        if (! isUsableFrequency (f))
            continue;
        // Breaks rather than skips: everything after the first point above 20 kHz is dropped, even
        // a lower frequency that follows it.
        if (f > kHighestHz)
            break;
        const juce::Point<float> point (SpectrumChartComponent::frequencyToX (f, bounds),
                                        SpectrumChartComponent::valueToY (plottedValue (i, f), range.low, range.high, bounds));
        // The first usable point starts the subpath and each later one adds a line segment, so
        // skipped points never leave a gap in the path.
        if (started)
            path.lineTo (point);
        else
            path.startNewSubPath (point);
        started = true;
    }
    return path;
}
} // namespace

SpectrumChartComponent::SpectrumChartComponent() : accentRole (style::accentRoleDefault) {}

SpectrumChartComponent::~SpectrumChartComponent() = default;

//==============================================================================
// Geometry and values

float SpectrumChartComponent::frequencyToX (float frequency, juce::Rectangle<float> b)
{
    // A non-positive or NaN frequency, or a zero-width box, lands on the left edge. Otherwise the
    // position is log(f/20)/log(1000) clamped to 0..1; e.g. 632 Hz gives 0.5, the middle.
    if (! (frequency > 0.0f) || ! (b.getWidth() > 0.0f))
        return b.getX();
    const float position = std::log (frequency / kLowestHz) / std::log (kAxisDecadesRatio);
    return b.getX() + b.getWidth() * std::clamp (std::isnan (position) ? 0.0f : position, 0.0f, 1.0f);
}

float SpectrumChartComponent::valueToY (float value, float low, float high, juce::Rectangle<float> b)
{
    // NaN is drawn at the bottom and other values are clamped to the range; low maps to the bottom
    // edge and high to the top, so the range's midpoint lands on the vertical centre.
    const float clamped = std::isnan (value) ? low : std::clamp (value, low, high);
    return b.getY() + b.getHeight() - (clamped - low) / (high - low) * b.getHeight();
}

float SpectrumChartComponent::defaultPointFrequency (size_t index, size_t count)
{
    // A single point sits at 20 Hz. Otherwise index 0 maps to 20 Hz and the last to 20 kHz; with
    // three points the middle one is 20 × √1000 ≈ 632 Hz.
    if (count < 2)
        return kLowestHz;
    return kLowestHz * std::pow (kAxisDecadesRatio, static_cast<float> (index) / static_cast<float> (count - 1));
}

float SpectrumChartComponent::highFrequencyFade (float frequency)
{
    // Returns 1 at or below 18 kHz and for non-finite input, then falls linearly; 19 kHz gives 0.5
    // and 20 kHz or more gives 0.
    if (! std::isfinite (frequency) || ! (frequency > kFadeStartHz))
        return 1.0f;
    return 1.0f - std::clamp ((frequency - kFadeStartHz) / kFadeWidthHz, 0.0f, 1.0f);
}

float SpectrumChartComponent::diffTraceValue (float value, float frequency)
{
    // Non-finite differences are drawn as 0; the value is faded above 18 kHz and then clamped to
    // plus or minus kDifferenceRangeDb.
    const float v = std::isfinite (value) ? value : 0.0f;
    return std::clamp (v * highFrequencyFade (frequency), -kDifferenceRangeDb, kDifferenceRangeDb);
}

float SpectrumChartComponent::positiveDiffTraceValue (float value, float frequency)
{
    const float v = std::isfinite (value) ? value : 0.0f;
    // Negative differences become 0 before the fade, so this style only shows boosts, capped at
    // kDifferenceRangeDb.
    return std::min (kDifferenceRangeDb, highFrequencyFade (frequency) * std::max (0.0f, v));
}

float SpectrumChartComponent::levelDifference (float inputDb, float outputDb)
{
    // Non-finite levels count as the floor. Below -72 dB on both sides the result is 0; otherwise
    // out minus in, e.g. in -80, out -60 gives +20.
    const float in = std::isfinite (inputDb) ? inputDb : kLevelFloorDb;
    const float out = std::isfinite (outputDb) ? outputDb : kLevelFloorDb;
    return std::max (in, out) < kDiffGateDb ? 0.0f : out - in;
}

float SpectrumChartComponent::levelTraceValue (float value, float frequency, bool tilt)
{
    // Non-finite or too-low values rise to the floor; values above the margin tilt by 4.3 dB per
    // octave about 1 kHz, so 4 kHz gains 8.6 dB and 250 Hz loses 8.6 dB.
    float v = std::max (std::isfinite (value) ? value : kLevelFloorDb, kLevelFloorDb);
    if (tilt && v > kLevelFloorDb + kTiltFloorMargin && isUsableFrequency (frequency))
        v += kTiltDbPerOctave * std::log2 (frequency / kTiltPivotHz);
    return v;
}

int SpectrumChartComponent::legendChipWidth (const juce::String& label)
{
    // 7 px per character plus 24 px, at least 48: "IN" gets 48, "DIFF" 52, "TRACE" 59.
    return std::max (kChipMinWidth, kChipWidthPerCharacter * label.length() + kChipWidthPadding);
}

//==============================================================================
// Traces

juce::Path SpectrumChartComponent::buildTracePath (juce::Rectangle<float> bounds,
                                                   const float* values,
                                                   size_t count,
                                                   const PointFrequencyFunction& binToFrequency,
                                                   int style,
                                                   bool tilt)
{
    // One point cannot make a line, so fewer than two values, or none, give an empty path that
    // callers skip.
    if (values == nullptr || count < 2)
        return {};
    const size_t n = std::min (count, kMaxPoints);
    const int s = normaliseStyle (style);
    // The style is fixed before the loop; the lambda maps each value through the matching style
    // function so the plotted values and the range agree.
    return tracePath (bounds, n, binToFrequency, rangeOfStyle (s), [values, s, tilt] (size_t i, float f) {
        switch (s)
        {
            case SpectrumChartExtraTrace::kStyleDifference: return diffTraceValue (values[i], f);
            case SpectrumChartExtraTrace::kStylePositiveDifference: return positiveDiffTraceValue (values[i], f);
            default: return levelTraceValue (values[i], f, tilt);
        }
    });
}

void SpectrumChartComponent::paintTrace (juce::Graphics& g,
                                         juce::Rectangle<float> b,
                                         const float* values,
                                         size_t count,
                                         const PointFrequencyFunction& binToFrequency,
                                         juce::Colour colour,
                                         bool fill,
                                         int style,
                                         bool tilt,
                                         float alpha,
                                         float lineWidth)
{
    const auto path = buildTracePath (b, values, count, binToFrequency, style, tilt);
    if (path.isEmpty())
        return;
    const int s = normaliseStyle (style);

    if (fill)
    {
        // Fill baseline: the vertical centre for the signed difference style, where 0 dB sits in
        // its symmetric range, and the bottom edge otherwise, where the level floor or the
        // positive style's 0 dB sits.
        const float base = s == SpectrumChartExtraTrace::kStyleDifference ? b.getY() + b.getHeight() - 0.5f * b.getHeight() : b.getBottom();
        // The fill closes a copy of the path down to the baseline along the right and left edges;
        // the original stays open for the stroke.
        auto area = path;
        area.lineTo (b.getRight(), base);
        area.lineTo (b.getX(), base);
        area.closeSubPath();
        g.setGradientFill (juce::ColourGradient (colour.withAlpha (kFillTopAlpha), b.getCentreX(), b.getY(),
                                                 colour.withAlpha (kFillBottomAlpha), b.getCentreX(), b.getBottom(), false));
        g.fillPath (area);
    }

    // A non-positive or non-finite width falls back to 1.15 px for levels and 1.45 px for either
    // difference style.
    const float width = std::isfinite (lineWidth) && lineWidth > 0.0f
                            ? lineWidth
                            : (s == SpectrumChartExtraTrace::kStyleLevel ? kLevelLineWidth : kDifferenceLineWidth);
    const float opacity = std::isfinite (alpha) ? std::clamp (alpha, 0.0f, 1.0f) : kBuiltInTraceAlpha;
    g.setColour (colour.withAlpha (opacity));
    g.strokePath (path, roundStroke (width));
}

void SpectrumChartComponent::paintBuiltInDiff (juce::Graphics& g,
                                               juce::Rectangle<float> b,
                                               const SpectrumChartSnapshot& snapshot,
                                               size_t count,
                                               juce::Colour colour)
{
    // Needs count at most kMaxPoints and a non-null outputDb; paintChart checks both before
    // calling.
    std::array<float, kMaxPoints> differences;
    for (size_t i = 0; i < count; ++i)
    {
        const float f = pointFrequency (snapshot.binToFrequency, i, count);
        differences[i] = diffTraceValue (levelDifference (snapshot.inputDb[i], snapshot.outputDb[i]), f);
    }

    // The stored values go through the fade once more, so above 18 kHz the difference fades by its square.
    const auto path = tracePath (b, count, snapshot.binToFrequency, rangeOfStyle (SpectrumChartExtraTrace::kStyleDifference),
                                 [&differences] (size_t i, float f) { return diffTraceValue (differences[i], f); });
    if (path.isEmpty())
        return;
    g.setColour (colour.withAlpha (kBuiltInDiffAlpha));
    g.strokePath (path, roundStroke (kDifferenceLineWidth));
}

//==============================================================================
// Legend

std::vector<SpectrumChartLegendEntry> SpectrumChartComponent::buildLegendEntries (SpectrumChartVisibility visibility,
                                                                                  juce::Colour accent,
                                                                                  SpectrumChartTraceConfig config,
                                                                                  const std::vector<SpectrumChartExtraTrace>& extraTraces)
{
    // Entries keep a fixed order, IN, OUT, DIFF, then extras, and fixed ids: 0, 1 and 2 for the
    // built-ins even when earlier ones are disabled, and 3 plus the trace's position in
    // extraTraces for the rest.
    std::vector<SpectrumChartLegendEntry> entries;
    if (config.inEnabled)
        entries.push_back ({ "IN", config.inColour, visibility.in, 0 });
    if (config.outEnabled)
        entries.push_back ({ "OUT", config.outColour, visibility.out, 1 });
    if (config.diffEnabled)
        entries.push_back ({ "DIFF", orAccent (config.diffColour, accent), visibility.diff, 2 });
    for (size_t i = 0; i < extraTraces.size(); ++i)
    {
        const auto& trace = extraTraces[i];
        // Extras left out of the legend still take up their index, so an id minus 3 points back at
        // the matching element of extraTraces.
        if (trace.showInLegend)
            entries.push_back ({ trace.name.isEmpty() ? juce::String ("TRACE") : trace.name, orAccent (trace.colour, accent), trace.visible, 3 + i });
    }
    return entries;
}

std::vector<juce::Rectangle<int>> SpectrumChartComponent::layoutLegendChips (juce::Rectangle<float> bounds,
                                                                             const std::vector<SpectrumChartLegendEntry>& entries)
{
    std::vector<juce::Rectangle<int>> chips;
    if (entries.empty())
        return chips;
    // Sum of all chip widths plus one gap between each neighbour; e.g. IN, OUT and DIFF give 48 +
    // 48 + 52 + 2 × 4 = 156.
    int total = kChipGap * (static_cast<int> (entries.size()) - 1);
    for (const auto& entry : entries)
        total += legendChipWidth (entry.label);

    // Starting at the right edge minus the total right-aligns the row, so the last chip ends flush
    // with the right edge; a row wider than the chart runs off its left side.
    int x = juce::roundToInt (bounds.getX() + bounds.getWidth() - static_cast<float> (total));
    const int y = juce::roundToInt (bounds.getY() + kChipRowTop);
    for (const auto& entry : entries)
    {
        const int width = legendChipWidth (entry.label);
        chips.emplace_back (x, y, width, kChipHeight);
        x += width + kChipGap;
    }
    return chips;
}

void SpectrumChartComponent::paintLegend (juce::Graphics& g,
                                          juce::Rectangle<float> bounds,
                                          SpectrumChartVisibility visibility,
                                          juce::Colour accent,
                                          float uiScale,
                                          SpectrumChartTraceConfig config,
                                          const std::vector<SpectrumChartExtraTrace>& extraTraces)
{
    const auto& palette = style::paletteTokens();
    const auto entries = buildLegendEntries (visibility, accent, config, extraTraces);
    const auto chips = layoutLegendChips (bounds, entries);
    // Only the label font scales with uiScale; chip sizes and positions stay in fixed pixels so
    // they match hitTestLegend.
    g.setFont (style::makeFont (kLegendFontHeight * uiScale, style::FontStyle::bold));

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        const auto& look = entry.on ? kChipOn : kChipOff;
        const auto chip = chips[i].toFloat();
        const float x = chip.getX();
        const float y = chip.getY();
        const float w = chip.getWidth();
        const float h = chip.getHeight();

        // A shown chip is tinted faintly with its trace colour; a hidden one gets a dark, mostly
        // opaque body.
        g.setColour (entry.on ? entry.colour.withAlpha (look.bodyAlpha) : juce::Colour (kChipOffBodyArgb).withAlpha (look.bodyAlpha));
        g.fillRoundedRectangle (chip, kChipRadius);

        g.setColour ((entry.on ? entry.colour : palette.border).withAlpha (look.outlineAlpha));
        // Inset by half a pixel and shrunk by one so the outline stays inside the chip's filled
        // area; the clamps stop negative sizes.
        g.drawRoundedRectangle (x + 0.5f, y + 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), kChipRadius, kChipOutlineWidth);

        g.setColour (entry.colour.withAlpha (look.dotAlpha));
        g.fillEllipse (x + kChipDotInsetX, y + kChipDotInsetY, kChipDotSize, kChipDotSize);

        if (! entry.on)
        {
            g.setColour (palette.mutedText.withAlpha (kStrikeAlpha));
            g.drawLine (x + 3.0f, y + 15.0f, x + w - 5.0f, y + 4.0f, 1.0f);
        }

        g.setColour ((entry.on ? palette.primaryText : palette.mutedText).withAlpha (look.labelAlpha));
        // The label starts 14 px in, past the dot; the inset is capped at the chip width so the
        // trimmed area never goes negative.
        const auto labelArea = chips[i].withTrimmedLeft (std::min (kChipLabelInset, chips[i].getWidth()));
        g.drawText (entry.label, labelArea, juce::Justification::centredLeft, true);
    }
}

//==============================================================================
// The chart

void SpectrumChartComponent::paintChart (juce::Graphics& g,
                                         juce::Rectangle<float> bounds,
                                         const SpectrumChartSnapshot& snapshot,
                                         SpectrumChartVisibility visibility,
                                         int accentRole,
                                         float uiScale,
                                         SpectrumChartTraceConfig config,
                                         const std::vector<SpectrumChartExtraTrace>& extraTraces)
{
    // Non-finite or negative bounds draw nothing at all, not even the legend; zero-sized bounds
    // still go through.
    if (! isFiniteRectangle (bounds) || bounds.getWidth() < 0.0f || bounds.getHeight() < 0.0f)
        return;

    const float scale = usableScale (uiScale);
    const auto accent = style::accentColour (static_cast<style::AccentColorRole> (accentRole));
    const size_t n = std::min (snapshot.binCount, kMaxPoints);

    // Unlike hasChartData this uses the capped count; the output buffer is optional and is checked
    // per trace below.
    const bool levelsUsable = snapshot.valid && n >= 2 && snapshot.inputDb != nullptr;

    // With no usable data the waiting text replaces the traces, but the legend is still drawn so
    // chips can be toggled.
    if (! hasChartData (snapshot, extraTraces))
    {
        g.setColour (style::paletteTokens().mutedText.withAlpha (kWaitingAlpha));
        g.setFont (style::makeFont (kWaitingFontHeight * scale, style::FontStyle::bold));
        g.drawText (kWaitingText, bounds.toNearestInt(), juce::Justification::centred, true);
        paintLegend (g, bounds, visibility, accent, scale, config, extraTraces);
        return;
    }

    const float baselineY = bounds.getBottom() - 1.0f;
    g.setColour (accent.withAlpha (kBaselineAlpha));
    g.drawLine (bounds.getX(), baselineY, bounds.getRight(), baselineY, 1.0f);

    // Drawing order is IN, OUT, DIFF, then extras, with the legend last, so later layers sit on
    // top.
    if (levelsUsable)
    {
        if (config.inEnabled && visibility.in)
            paintTrace (g, bounds, snapshot.inputDb, n, snapshot.binToFrequency, config.inColour, true,
                        SpectrumChartExtraTrace::kStyleLevel, true, kBuiltInTraceAlpha, kLevelLineWidth);
        if (config.outEnabled && visibility.out && snapshot.outputDb != nullptr)
            paintTrace (g, bounds, snapshot.outputDb, n, snapshot.binToFrequency, config.outColour, true,
                        SpectrumChartExtraTrace::kStyleLevel, true, kBuiltInTraceAlpha, kLevelLineWidth);
        if (config.diffEnabled && visibility.diff && snapshot.outputDb != nullptr)
            paintBuiltInDiff (g, bounds, snapshot, n, orAccent (config.diffColour, accent));
    }

    // Extra traces need their own values and at least two points; their count is capped inside
    // buildTracePath.
    for (const auto& trace : extraTraces)
        if (trace.visible && trace.values != nullptr && trace.count >= 2)
            paintTrace (g, bounds, trace.values, trace.count, trace.binToFrequency, orAccent (trace.colour, accent), trace.fill,
                        trace.style, trace.tilt, trace.alpha, trace.lineWidth);

    paintLegend (g, bounds, visibility, accent, scale, config, extraTraces);
}

bool SpectrumChartComponent::hasChartData (const SpectrumChartSnapshot& snapshot, const std::vector<SpectrumChartExtraTrace>& extraTraces)
{
    // True when the built-in levels have at least two bins and an input buffer, or when any extra
    // trace has two or more values; an extra's visible flag does not count.
    const bool levelsUsable = snapshot.valid && snapshot.binCount >= 2 && snapshot.inputDb != nullptr;
    return levelsUsable || std::any_of (extraTraces.begin(), extraTraces.end(), [] (const SpectrumChartExtraTrace& t) {
               return t.values != nullptr && t.count >= 2;
           });
}

// Rebuilds the same entries and layout as paintLegend and returns the id of the chip under p, or
// -1 if none.
int SpectrumChartComponent::hitTestLegend (juce::Point<int> p,
                                           juce::Rectangle<float> bounds,
                                           SpectrumChartTraceConfig config,
                                           const std::vector<SpectrumChartExtraTrace>& extraTraces)
{
    // Visibility and accent change only how chips look, not where they sit.
    const auto entries = buildLegendEntries ({}, style::defaultAccentColour(), config, extraTraces);
    const auto chips = layoutLegendChips (bounds, entries);
    for (size_t i = 0; i < chips.size(); ++i)
        if (chips[i].contains (p))
            return static_cast<int> (entries[i].id);
    return -1;
}

int SpectrumChartComponent::hitTestLegend (juce::Point<int> p, juce::Rectangle<float> bounds, SpectrumChartTraceConfig config)
{
    return hitTestLegend (p, bounds, config, {});
}

int SpectrumChartComponent::hitTestLegend (juce::Point<int> p, juce::Rectangle<float> bounds)
{
    return hitTestLegend (p, bounds, SpectrumChartTraceConfig {});
}

// Returns the first three chips of the built-in row; slots follow the enabled entries rather than
// the ids, and unused slots stay empty rectangles.
std::array<juce::Rectangle<int>, 3> SpectrumChartComponent::getLegendChipBounds (juce::Rectangle<float> bounds, SpectrumChartTraceConfig config)
{
    const auto chips = layoutLegendChips (bounds, buildLegendEntries ({}, style::defaultAccentColour(), config, {}));
    std::array<juce::Rectangle<int>, 3> firstThree {};
    std::copy_n (chips.begin(), std::min (chips.size(), firstThree.size()), firstThree.begin());
    return firstThree;
}

//==============================================================================
// The component

void SpectrumChartComponent::setSnapshot (SpectrumChartSnapshot newSnapshot)
{
    // Copies at most kMaxPoints levels into owned buffers and repoints the stored snapshot at
    // them, so the caller's buffers need not outlive this call; binCount is stored already capped.
    const size_t n = std::min (newSnapshot.binCount, kMaxPoints);
    const auto copyLevels = [n] (const float* source, std::vector<float>& copy) -> const float* {
        // A null source clears its copy and stays null, which paintChart reads as a missing trace.
        if (source == nullptr)
        {
            copy.clear();
            return nullptr;
        }
        copy.assign (source, source + n);
        return copy.data();
    };

    snapshot.valid = newSnapshot.valid;
    snapshot.binCount = n;
    snapshot.inputDb = copyLevels (newSnapshot.inputDb, inputCopy);
    snapshot.outputDb = copyLevels (newSnapshot.outputDb, outputCopy);
    snapshot.binToFrequency = std::move (newSnapshot.binToFrequency);
    repaint();
}

void SpectrumChartComponent::setVisibility (SpectrumChartVisibility newVisibility)
{
    if (newVisibility.in == visibility.in && newVisibility.out == visibility.out && newVisibility.diff == visibility.diff)
        return;
    visibility = newVisibility;
    repaint();
}

void SpectrumChartComponent::setTraceConfig (SpectrumChartTraceConfig newConfig)
{
    config = newConfig;
    repaint();
}

// Copies the config, changes one member through the pointer-to-member and routes it through
// setTraceConfig, so each single-field setter repaints the same way.
template <typename Value>
void SpectrumChartComponent::setConfigField (Value SpectrumChartTraceConfig::*field, Value value)
{
    auto changed = config;
    changed.*field = value;
    setTraceConfig (changed);
}

void SpectrumChartComponent::setInEnabled (bool enabled) { setConfigField (&SpectrumChartTraceConfig::inEnabled, enabled); }
void SpectrumChartComponent::setOutEnabled (bool enabled) { setConfigField (&SpectrumChartTraceConfig::outEnabled, enabled); }
void SpectrumChartComponent::setDiffEnabled (bool enabled) { setConfigField (&SpectrumChartTraceConfig::diffEnabled, enabled); }
void SpectrumChartComponent::setInColour (juce::Colour colour) { setConfigField (&SpectrumChartTraceConfig::inColour, colour); }
void SpectrumChartComponent::setOutColour (juce::Colour colour) { setConfigField (&SpectrumChartTraceConfig::outColour, colour); }
void SpectrumChartComponent::setDiffColour (juce::Colour colour) { setConfigField (&SpectrumChartTraceConfig::diffColour, colour); }

// Copies every trace, then repoints each non-null values pointer at an owned buffer holding at
// most kMaxPoints values and sets count to that size.
void SpectrumChartComponent::setExtraTraces (const std::vector<SpectrumChartExtraTrace>& traces)
{
    std::vector<std::vector<float>> copies;
    copies.reserve (traces.size());
    extraTraces = traces;
    for (auto& trace : extraTraces)
    {
        // An empty buffer is still added for null traces so the copies stay index-aligned with
        // extraTraces.
        auto& copy = copies.emplace_back();
        if (trace.values != nullptr)
        {
            copy.assign (trace.values, trace.values + std::min (trace.count, kMaxPoints));
            trace.values = copy.data();
            trace.count = copy.size();
        }
    }
    extraValueCopies = std::move (copies); // moving the outer vector keeps every inner buffer where it is
    repaint();
}

void SpectrumChartComponent::clearExtraTraces()
{
    extraTraces.clear();
    extraValueCopies.clear();
    repaint();
}

void SpectrumChartComponent::setExtraTraceVisible (size_t index, bool visible)
{
    if (index >= extraTraces.size())
        return;
    extraTraces[index].visible = visible;
    repaint();
}

void SpectrumChartComponent::setAccentRole (int role)
{
    if (role == accentRole)
        return;
    accentRole = role;
    repaint();
}

void SpectrumChartComponent::setUiScale (float scale)
{
    // Non-finite scales fall back to 1 and values below 0.25 are raised to it; when sameFloat
    // finds the result unchanged, nothing repaints.
    const float usable = std::isfinite (scale) ? std::max (scale, kMinComponentUiScale) : 1.0f;
    if (sameFloat (usable, uiScale))
        return;
    uiScale = usable;
    repaint();
}

void SpectrumChartComponent::paint (juce::Graphics& g)
{
    paintChart (g, getLocalBounds().toFloat(), snapshot, visibility, accentRole, uiScale, config, extraTraces);
}

void SpectrumChartComponent::mouseDown (const juce::MouseEvent& event)
{
    // Uses the live config and extra traces, so the hit test sees exactly the chips paint drew.
    const int id = hitTestLegend (event.getPosition(), getLocalBounds().toFloat(), config, extraTraces);
    if (id < 0)
        return;

    // Repaint before the callback: the owner may rebuild or delete the chart from it.
    repaint();
    // Ids 0 to 2 toggle the built-in IN, OUT and DIFF flags and report the whole visibility set.
    if (id <= 2)
    {
        if (id == 0)
            visibility.in = ! visibility.in;
        else if (id == 1)
            visibility.out = ! visibility.out;
        else
            visibility.diff = ! visibility.diff;
        if (onVisibilityChanged)
            onVisibilityChanged (visibility);
        return;
    }

    // Higher ids come from buildLegendEntries as 3 plus an index into extraTraces, so subtracting
    // 3 recovers that index.
    const auto index = static_cast<size_t> (id - 3);
    auto& trace = extraTraces[index];
    trace.visible = ! trace.visible;
    if (onExtraTraceToggled)
        onExtraTraceToggled (index, trace.visible);
}

} // namespace pellingworth::ui_pro::controls
