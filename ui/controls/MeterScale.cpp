/*
 * Provides the meter mapping and drawing helpers. It converts a linear peak to clamped dB, turns
 * dB into a count of lit segments over the meter range, and picks each segment's colour: red from
 * 6 dB, amber from 0 dB, else the bar colour. Unlit segments are painted dark.
 */
#include "ui/controls/MeterScale.h"

#include "ui/style/StyleTokens.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr float kSilenceLinear = 1.0e-6f;
constexpr float kDangerFromDb = 6.0f;
constexpr float kWarningFromDb = 0.0f;
constexpr juce::uint32 kUnlitArgb = 0xff0c1014;
constexpr float kHighlightAlpha = 0.1f;
} // namespace

float meterLinearToDb (float linear) noexcept
{
    // A NaN or infinite peak is a broken reading, not a full-scale one.
    if (! std::isfinite (linear) || linear <= kSilenceLinear)
        return kMeterFloorDb;
    // For example, a peak of 0.5 gives about -6.02 dB, before clamping to the floor and ceiling.
    return std::clamp (20.0f * std::log10 (linear), kMeterFloorDb, kMeterCeilingDb);
}

int meterLitSegments (float levelDb, int segmentCount) noexcept
{
    const float fraction = std::clamp ((levelDb - kMeterFloorDb) / kMeterRangeDb, 0.0f, 1.0f);
    // The lit count is the level's fraction of the range times the segment count, rounded to the
    // nearest whole segment, so 37% of 20 segments gives 7.4, which lights 7.
    return static_cast<int> (std::lround (fraction * static_cast<float> (segmentCount)));
}

juce::Colour meterSegmentColour (float topDb, juce::Colour barColour)
{
    const auto& palette = style::paletteTokens();
    // The red check comes first because anything at 6 dB or above would also pass the amber test.
    // A segment topping out at 3 dB is amber.
    if (topDb >= kDangerFromDb)
        return palette.dangerRed;
    if (topDb >= kWarningFromDb)
        return palette.warningAmber;
    return barColour;
}

juce::Colour meterUnlitColour()
{
    return juce::Colour (kUnlitArgb);
}

void paintMeterSegment (juce::Graphics& g, juce::Rectangle<float> segment, juce::Colour colour, juce::Rectangle<float> highlight, bool lit)
{
    g.setColour (lit ? colour : meterUnlitColour());
    g.fillRect (segment);
    // Only lit segments get the faint white highlight strip.
    if (lit)
    {
        g.setColour (juce::Colours::white.withAlpha (kHighlightAlpha));
        g.fillRect (highlight);
    }
}

} // namespace pellingworth::ui_pro::controls
