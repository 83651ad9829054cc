/*
 * Implements the footer latency readout: setLatencyMs stores a bounded value and triggers a
 * repaint, and getValueText turns that value into the text drawn through ReadoutControl.
 */
#include "ui/controls/LatencyControl.h"

#include "ui/controls/ControlValues.h"
#include "ui/style/StyleTokens.h"

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr float kMaxLatencyMs = 999.9f;
} // namespace

LatencyControl::LatencyControl() : ReadoutControl (style::latencyTokens()) {}

void LatencyControl::setLatencyMs (float milliseconds)
{
    const float clamped = finiteClamp (milliseconds, 0.0f, kMaxLatencyMs);
    // A value that lands on the stored one after clamping skips the repaint; for example, 1200 and
    // 999.9 both show "999.9 ms".
    if (sameFloat (clamped, latencyMs))
        return;
    latencyMs = clamped;
    repaint();
}

juce::String LatencyControl::getCaption()
{
    return "LATENCY";
}

juce::String LatencyControl::getValueText() const
{
    return juce::String (latencyMs, 1) + " ms";
}

juce::Rectangle<int> LatencyControl::getDefaultBounds()
{
    return { 0, 0, style::latencyTokens().width, style::latencyTokens().height };
}

} // namespace pellingworth::ui_pro::controls
