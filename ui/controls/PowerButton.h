#pragma once

#include "ui/controls/AccentToggleButton.h"

namespace pellingworth::ui_pro::controls
{

// Square toggle with a power symbol, lit in the accent while on (lane enable, bypass).
// juce::Button is already a SettableTooltipClient, so it takes a tooltip as it is.
class PowerButton : public AccentToggleButton
{
public:
    explicit PowerButton (juce::Colour accent);
    ~PowerButton() override;

protected:
    void paintContent (juce::Graphics& g, juce::Rectangle<float> bounds, bool on) override;

private:
    juce::Path powerSymbol;
};

} // namespace pellingworth::ui_pro::controls
