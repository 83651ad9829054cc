#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::primitives
{

// The opaque full-window backdrop: a rounded panel with gradient, glow, brushing and a hairline frame.
class RootBackground : public juce::Component
{
public:
    RootBackground();

    // Where the editor places its content: the local bounds less the root inset.
    juce::Rectangle<int> getContentBounds() const;

    void paint (juce::Graphics& g) override;
};

} // namespace pellingworth::ui_pro::primitives
