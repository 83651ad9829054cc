#pragma once

#include "ui/layout/SlotBar.h"

namespace pellingworth::ui_pro::layout
{

// The editor's bottom bar: a framed face with slots for the readouts.
class FooterBar : public SlotBar
{
public:
    FooterBar();
    ~FooterBar() override;

    juce::Rectangle<int> getContentBounds() const;

    void paint (juce::Graphics& g) override;
};

} // namespace pellingworth::ui_pro::layout
