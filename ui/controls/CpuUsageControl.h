#pragma once

#include "ui/controls/ReadoutControl.h"

namespace pellingworth::ui_pro::controls
{

// Footer readout of the processing load in percent; swallows clicks.
class CpuUsageControl : public ReadoutControl
{
public:
    CpuUsageControl();

    // Non-finite and negative values read as 0; the readout stops at 999.9.
    void setCpuPercent (float percent);
    float getCpuPercent() const noexcept { return cpuPercent; }

    static juce::String getCaption();
    juce::String getValueText() const override;
    static juce::String formatCpuPercent (float percent);
    static juce::Rectangle<int> getPreferredBounds();

private:
    juce::String getCaptionText() const override { return getCaption(); }

    float cpuPercent = 0.0f;
};

} // namespace pellingworth::ui_pro::controls
