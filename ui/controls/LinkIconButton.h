#pragma once

#include "ui/controls/AccentToggleButton.h"

namespace pellingworth::ui_pro::controls
{

// Toggle drawn as two interlocking chain rings (link of two lanes or of a gain pair).
class LinkIconButton : public AccentToggleButton
{
public:
    explicit LinkIconButton (juce::Colour accent);
    ~LinkIconButton() override;

protected:
    void paintContent (juce::Graphics& g, juce::Rectangle<float> bounds, bool on) override;
};

} // namespace pellingworth::ui_pro::controls
