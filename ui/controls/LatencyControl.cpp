#include "ui/controls/LatencyControl.h"

#include "ui/controls/ControlValues.h"
#include "ui/controls/ReadoutFace.h"
#include "ui/style/StyleTokens.h"

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr float kMaxLatencyMs = 999.9f;
} // namespace

LatencyControl::LatencyControl()
{
    setSize (style::latencyTokens().width, style::latencyTokens().height);
}

void LatencyControl::setLatencyMs (float milliseconds)
{
    const float clamped = finiteClamp (milliseconds, 0.0f, kMaxLatencyMs);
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

juce::String LatencyControl::getDescription() const
{
    return getCaption() + "\n" + getValueText();
}

juce::Rectangle<int> LatencyControl::getDefaultBounds()
{
    return { 0, 0, style::latencyTokens().width, style::latencyTokens().height };
}

void LatencyControl::mouseUp (const juce::MouseEvent&) {}

void LatencyControl::paint (juce::Graphics& g)
{
    const auto& tokens = style::latencyTokens();
    const bool enabled = isEnabled();
    paintReadoutFace (g, getLocalBounds(), tokens, enabled);
    paintReadoutTexts (g, getLocalBounds(), tokens, enabled, getCaption(), getValueText());
}

} // namespace pellingworth::ui_pro::controls
