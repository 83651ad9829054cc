#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvelle_ui_test
{

// Counts a component's repaint requests: JUCE hands every repaint of a visible component to its cached image.
// Install with component.setCachedComponentImage (new RepaintCounter()); the component owns it.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    int count = 0;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return true;
    }
    void releaseResources() override {}
};

} // namespace quorvelle_ui_test
