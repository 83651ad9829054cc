/*
 * Keeps one CPU percentage, clamped to 0 through 999.9, and hands its caption and value text to
 * the readout base, whose look and size come from the cpu usage tokens.
 */
#include "ui/controls/CpuUsageControl.h"

#include "ui/controls/ControlValues.h"
#include "ui/style/StyleTokens.h"

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr float kMaxPercent = 999.9f;
} // namespace

CpuUsageControl::CpuUsageControl() : ReadoutControl (style::cpuUsageTokens()) {}

void CpuUsageControl::setCpuPercent (float percent)
{
    // For example NaN becomes 0, -5 becomes 0 and 1500 becomes 999.9.
    const float clamped = finiteClamp (percent, 0.0f, kMaxPercent);
    // An unchanged value does not repaint.
    if (sameFloat (clamped, cpuPercent))
        return;
    cpuPercent = clamped;
    repaint();
}

juce::String CpuUsageControl::getCaption()
{
    return "CPU:";
}

juce::String CpuUsageControl::formatCpuPercent (float percent)
{
    // Clamps again so static callers get the same range, with one decimal: 12.34 gives "12.3%".
    return juce::String (finiteClamp (percent, 0.0f, kMaxPercent), 1) + "%";
}

juce::String CpuUsageControl::getValueText() const
{
    return formatCpuPercent (cpuPercent);
}

juce::Rectangle<int> CpuUsageControl::getPreferredBounds()
{
    return { 0, 0, style::cpuUsageTokens().width, style::cpuUsageTokens().height };
}

} // namespace pellingworth::ui_pro::controls
