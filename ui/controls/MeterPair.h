#pragma once

#include "ui/controls/SmallMeter.h"

namespace pellingworth::ui_pro::controls
{

// Two labelled SmallMeter rows, each with its dB readout on the right.
class MeterPair : public juce::Component
{
public:
    MeterPair (const juce::String& firstName, const juce::String& secondName, MillisecondClock clock = systemMillisecondClock());
    ~MeterPair() override;

    void setLevels (float firstLinear, float secondLinear);
    void setColours (juce::Colour first, juce::Colour second);

    // The readout texts: "-" at the floor, else the level with one decimal.
    static juce::String readoutText (float levelDb);
    float getDisplayedDb (int index) const noexcept { return index == 0 ? firstDb : secondDb; }

    const SmallMeter& getMeter (int index) const noexcept { return index == 0 ? firstMeter : secondMeter; }
    const juce::Label& getNameLabel (int index) const noexcept { return index == 0 ? firstLabel : secondLabel; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    SmallMeter firstMeter;
    SmallMeter secondMeter;
    juce::Label firstLabel;
    juce::Label secondLabel;
    float firstDb = -60.0f;
    float secondDb = -60.0f;
};

} // namespace pellingworth::ui_pro::controls
