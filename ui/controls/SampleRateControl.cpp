/*
 * Keeps the rate shown by the footer readout; setting and formatting both pass through one clamp,
 * so the stored value and the printed text obey the same limits.
 */
#include "ui/controls/SampleRateControl.h"

#include "ui/style/StyleTokens.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr double kFallbackRateHz = 48000.0;
constexpr double kMinRateHz = 1000.0;
constexpr double kMaxRateHz = 384000.0;

double clampRate (double hz)
{
    // NaN, infinities and zero or negative rates fall back to 48 kHz; anything else is pinned to 1
    // to 384 kHz, so 500 Hz reads 1.0 kHz.
    if (! std::isfinite (hz) || hz <= 0.0)
        return kFallbackRateHz;
    return std::clamp (hz, kMinRateHz, kMaxRateHz);
}
} // namespace

SampleRateControl::SampleRateControl() : ReadoutControl (style::sampleRateTokens()) {}

void SampleRateControl::setSampleRate (double hz)
{
    const double clamped = clampRate (hz);
    if (clamped == sampleRate)
        return;
    sampleRate = clamped;
    repaint();
}

juce::String SampleRateControl::getCaption()
{
    return "SR";
}

juce::String SampleRateControl::formatSampleRate (double hz)
{
    // One decimal in kHz: 44100 prints as "44.1 kHz".
    return juce::String (clampRate (hz) / 1000.0, 1) + " kHz";
}

juce::String SampleRateControl::getValueText() const
{
    return formatSampleRate (sampleRate);
}

juce::Rectangle<int> SampleRateControl::getPreferredBounds()
{
    return { 0, 0, style::sampleRateTokens().width, style::sampleRateTokens().height };
}

} // namespace pellingworth::ui_pro::controls
