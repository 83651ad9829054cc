#pragma once

#include "ui/controls/ReadoutControl.h"

namespace pellingworth::ui_pro::controls
{

// Read-only footer readout of the latency in milliseconds; swallows clicks.
class LatencyControl : public ReadoutControl
{
public:
    LatencyControl();

    // Non-finite and negative values read as 0; the readout stops at 999.9.
    void setLatencyMs (float milliseconds);
    float getLatencyMs() const noexcept { return latencyMs; }

    static juce::String getCaption();
    juce::String getValueText() const override;
    static juce::Rectangle<int> getDefaultBounds();

private:
    juce::String getCaptionText() const override { return getCaption(); }

    float latencyMs = 0.0f;
};

} // namespace pellingworth::ui_pro::controls
