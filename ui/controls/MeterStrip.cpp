/*
 * Draws a segmented level meter with input and output bars, plus a gain-reduction bar. setLevels
 * converts linear peaks to dB and passes them through MeterBallistics::follow, using one fall step
 * per call. setGainReduction stores a clamped magnitude and switches on the third bar. paint
 * rebuilds the layout from the current bounds through computeBarLayout, then draws the well, the
 * labels, the bars and a dB scale column on the right. All bars share one segment pitch and
 * height, so their segments line up; the colour, label and reduction setters repaint only when
 * something changed.
 */
#include "ui/controls/MeterStrip.h"

#include "ui/controls/MeterScale.h"
#include "ui/style/Painters.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr int kSegments = 32;
constexpr int kAreaInset = 4;
constexpr int kLabelRowHeight = 14;
constexpr int kScaleColumnWidth = 28;
constexpr int kLabelGap = 2;
constexpr int kBottomPad = 18;
constexpr int kBarGap = 4;
constexpr int kMaxBarWidthThree = 15;
constexpr int kMaxBarWidthTwo = 24;
constexpr float kMaxReductionDb = 36.0f;
constexpr float kReductionEpsilonDb = 0.01f;
constexpr float kLabelFontHeight = 10.5f;
constexpr float kScaleFontHeight = 10.0f;
constexpr int kScaleTextHeight = 14;
constexpr std::array<int, 6> kScaleMarksDb { 12, 0, -12, -24, -36, -48 };

// The bar height is spread over 32 segments; for example, a barsHeight of 160 gives a pitch of 5
// px.
float segmentPitch (const MeterStrip::BarLayout& layout) { return static_cast<float> (layout.barsHeight) / static_cast<float> (kSegments); }

float segmentHeight (float pitch) { return std::max (pitch - (pitch > 4.0f ? 1.0f : 0.0f), 1.0f); }
} // namespace

// Both levels start at the meter floor, the same value meterLinearToDb gives for silence.
MeterStrip::MeterStrip (MillisecondClock clock) : ballistics (std::move (clock)), inputDb (kMeterFloorDb), outputDb (kMeterFloorDb)
{
    // Neither the strip nor any child takes mouse clicks, so clicks reach whatever lies beneath.
    setInterceptsMouseClicks (false, false);
}

MeterStrip::~MeterStrip() = default;

void MeterStrip::setLevels (float inputLinear, float outputLinear)
{
    // The fall step is fetched once and applied to both channels, so input and output decay alike
    // within one update.
    const float fall = ballistics.nextStepFallDb();
    inputDb = MeterBallistics::follow (inputDb, meterLinearToDb (inputLinear), fall);
    outputDb = MeterBallistics::follow (outputDb, meterLinearToDb (outputLinear), fall);
    repaint();
}

void MeterStrip::setGainReduction (float reductionDb)
{
    // The sign is dropped, so -6 and 6 both show as 6 dB. Values above 36 clamp to 36, and NaN or
    // infinity shows as 0.
    const float magnitude = std::isfinite (reductionDb) ? std::min (std::abs (reductionDb), kMaxReductionDb) : 0.0f;
    // Changes under 0.01 dB skip the repaint, but only once the bar is shown, so the first call
    // always reveals it, even with 0.
    if (gainReductionShown && std::abs (gainReductionDb - magnitude) < kReductionEpsilonDb)
        return;
    gainReductionDb = magnitude;
    gainReductionShown = true;
    repaint();
}

void MeterStrip::setColours (juce::Colour input, juce::Colour output)
{
    if (input == inputColour && output == outputColour)
        return;
    inputColour = input;
    outputColour = output;
    repaint();
}

void MeterStrip::setGainReductionColour (juce::Colour colour)
{
    if (colour == gainReductionColour)
        return;
    gainReductionColour = colour;
    repaint();
}

void MeterStrip::setLabels (const juce::String& input, const juce::String& output)
{
    if (input == inputLabel && output == outputLabel)
        return;
    inputLabel = input;
    outputLabel = output;
    repaint();
}

MeterStrip::BarLayout MeterStrip::computeBarLayout() const
{
    // Worked example for a 100 x 200 component: the area is 92 x 192 at (4,4), the label row is
    // 14, barsWidth is 64 and scaleX is 68, barsTop is 20 and barsHeight is 192-14-2-18 = 158. Two
    // bars get a width of min(24, (64-4)/2) = 24 and firstBarX = 4 + (64-48-4)/2 = 10.
    const auto area = getLocalBounds().reduced (kAreaInset);
    BarLayout layout;

    // Each slice is capped by what remains, so a tiny component gets zero heights rather than
    // negative ones.
    const int labelRow = std::min (area.getHeight(), kLabelRowHeight);
    int rest = area.getHeight() - labelRow;

    layout.scaleWidth = std::min (area.getWidth(), kScaleColumnWidth);
    const int barsWidth = area.getWidth() - layout.scaleWidth;
    layout.scaleX = area.getX() + barsWidth;

    const int gap = std::min (rest, kLabelGap);
    layout.barsTop = area.getY() + labelRow + gap;
    rest -= gap;
    rest -= std::min (rest, kBottomPad);
    layout.barsHeight = rest;

    // The reduction bar joins only after setGainReduction has been called; three bars use a
    // smaller maximum width.
    layout.barCount = gainReductionShown ? 3 : 2;
    const int maxWidth = gainReductionShown ? kMaxBarWidthThree : kMaxBarWidthTwo;
    const int gaps = kBarGap * (layout.barCount - 1);
    // Bars stay at least 1 px wide even when the column is too narrow; the centring offset below
    // then clamps to 0 and the group overflows to the right.
    layout.barWidth = std::min (maxWidth, std::max ((barsWidth - gaps) / layout.barCount, 1));
    layout.firstBarX = area.getX() + std::max ((barsWidth - layout.barCount * layout.barWidth - gaps) / 2, 0);
    layout.labels = { layout.firstBarX, area.getY(), layout.barCount * layout.barWidth + gaps, labelRow };
    return layout;
}

void MeterStrip::paint (juce::Graphics& g)
{
    const auto layout = computeBarLayout();
    const auto& palette = style::paletteTokens();
    const int gaps = kBarGap * (layout.barCount - 1);
    const auto barX = [&layout] (int index) { return layout.firstBarX + index * (layout.barWidth + kBarGap); };

    // The dark well extends 2 px beyond the bar group on every side.
    style::paintDarkWell (g,
                          juce::Rectangle<int> (layout.firstBarX - 2, layout.barsTop - 2, layout.barCount * layout.barWidth + gaps + 4, layout.barsHeight + 4)
                              .toFloat(),
                          2.0f);

    g.setColour (palette.primaryText);
    g.setFont (style::makeFont (kLabelFontHeight, style::FontStyle::bold));
    // The "GR" label is drawn only when barCount is 3.
    const juce::String labels[] { inputLabel, outputLabel, "GR" };
    for (int i = 0; i < layout.barCount; ++i)
        g.drawText (labels[i], juce::Rectangle<int> (barX (i), layout.labels.getY(), layout.barWidth, layout.labels.getHeight()),
                    juce::Justification::centred, true);

    paintLevelBar (g, static_cast<float> (barX (0)), inputDb, inputColour, layout);
    paintLevelBar (g, static_cast<float> (barX (1)), outputDb, outputColour, layout);
    if (gainReductionShown)
        paintReductionBar (g, static_cast<float> (barX (2)), layout);

    g.setColour (palette.primaryText);
    g.setFont (style::makeFont (kScaleFontHeight));
    const auto height = static_cast<float> (layout.barsHeight);
    for (const int markDb : kScaleMarksDb)
    {
        // The mark's position as a fraction of the 60 dB range: +12 gives 1, 0 gives 0.8 and -48
        // gives 0.
        const float fraction = (static_cast<float> (markDb) - kMeterFloorDb) / kMeterRangeDb;
        // Shifting up 7 px centres the 14 px text box on the mark; with barsTop 20 and height 158,
        // 0 dB gives 20 + 158 - 126.4 - 7 = 44.6, which rounds to 45.
        const int y = static_cast<int> (std::lround (static_cast<float> (layout.barsTop) + height - fraction * height - 7.0f));
        // Positive marks get an explicit plus sign, for example "+12".
        const juce::String text = markDb > 0 ? "+" + juce::String (markDb) : juce::String (markDb);
        g.drawText (text, juce::Rectangle<int> (layout.scaleX, y, layout.scaleWidth - 2, kScaleTextHeight), juce::Justification::centredRight, true);
    }
}

void MeterStrip::paintLevelBar (juce::Graphics& g, float x, float levelDb, juce::Colour colour, const BarLayout& layout) const
{
    const int lit = meterLitSegments (levelDb, kSegments);
    const float pitch = segmentPitch (layout);
    const float height = segmentHeight (pitch);
    const auto width = static_cast<float> (layout.barWidth);

    for (int i = 0; i < kSegments; ++i)
    {
        const float y = static_cast<float> (layout.barsTop) + static_cast<float> (i) * pitch;
        // The dB at segment i's top edge, counted from the top: i = 0 gives +12, i = 16 gives -18
        // and i = 31 gives -46.125. This sets the red and amber zones.
        const float topDb = static_cast<float> (kSegments - i) / static_cast<float> (kSegments) * kMeterRangeDb + kMeterFloorDb;
        // Lit segments count up from the bottom; with lit = 3, rows 29, 30 and 31 light.
        paintMeterSegment (g, { x, y, width, height }, meterSegmentColour (topDb, colour), { x, y, width, std::max (0.3f * height, 1.0f) },
                           kSegments - 1 - i < lit);
    }
}

void MeterStrip::paintReductionBar (juce::Graphics& g, float x, const BarLayout& layout) const
{
    // Reduction is shown as a share of 36 dB; for example, 9 dB gives 9/36 * 32 = 8 segments.
    const int lit = static_cast<int> (std::lround (std::clamp (gainReductionDb / kMaxReductionDb, 0.0f, 1.0f) * static_cast<float> (kSegments)));
    const float pitch = segmentPitch (layout);
    const float height = segmentHeight (pitch);
    const auto width = static_cast<float> (layout.barWidth);

    for (int i = 0; i < kSegments; ++i)
    {
        const float y = static_cast<float> (layout.barsTop) + static_cast<float> (i) * pitch;
        // Unlike the level bars, this bar fills from the top down (i < lit) in one colour with no
        // zones.
        paintMeterSegment (g, { x, y, width, height }, gainReductionColour, { x, y, width, std::max (0.3f * height, 1.0f) }, i < lit);
    }
}

} // namespace pellingworth::ui_pro::controls
