#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::controls
{

// Read-only footer readout of the latency in milliseconds; swallows clicks.
class LatencyControl : public juce::Component
{
public:
    LatencyControl();

    // Non-finite and negative values read as 0; the readout stops at 999.9.
    void setLatencyMs (float milliseconds);
    float getLatencyMs() const noexcept { return latencyMs; }

    static juce::String getCaption();
    juce::String getValueText() const;
    juce::String getDescription() const;
    static juce::Rectangle<int> getDefaultBounds();

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    float latencyMs = 0.0f;
};

} // namespace pellingworth::ui_pro::controls
