#pragma once

#include "ui/controls/MeterBallistics.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::controls
{

// One horizontal peak bar of 24 segments on the -48..+12 dB range.
class SmallMeter : public juce::Component
{
public:
    explicit SmallMeter (MillisecondClock clock = systemMillisecondClock());
    ~SmallMeter() override;

    // Linear peak; applies the ballistics and always repaints.
    void setLevel (float linear);
    float getLevelDb() const noexcept { return levelDb; }

    using juce::Component::setColour;
    void setColour (juce::Colour newBarColour);
    juce::Colour getBarColour() const noexcept { return barColour; }

    static float linearToDb (float linear) noexcept;

    void paint (juce::Graphics& g) override;

private:
    MeterBallistics ballistics;
    float levelDb;
    juce::Colour barColour { 0xff6a7178 };
};

} // namespace pellingworth::ui_pro::controls
