#pragma once

#include "ui/controls/ReadoutControl.h"

namespace pellingworth::ui_pro::controls
{

// Footer readout of the host sample rate in kHz; swallows clicks.
class SampleRateControl : public ReadoutControl
{
public:
    SampleRateControl();

    // Non-finite or non-positive rates read as 48 kHz; the readout spans 1 to 384 kHz.
    void setSampleRate (double hz);
    double getSampleRate() const noexcept { return sampleRate; }

    static juce::String getCaption();
    juce::String getValueText() const override;
    static juce::String formatSampleRate (double hz);
    static juce::Rectangle<int> getPreferredBounds();

private:
    juce::String getCaptionText() const override { return getCaption(); }

    double sampleRate = 48000.0;
};

} // namespace pellingworth::ui_pro::controls
