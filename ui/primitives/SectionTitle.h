#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::primitives
{

// A bold caption with a two-tone rule under it; purely decorative, so it lets clicks through.
class SectionTitle : public juce::Component
{
public:
    explicit SectionTitle (const juce::String& text);
    ~SectionTitle() override;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics& g) override;

private:
    juce::String text;
};

} // namespace pellingworth::ui_pro::primitives
