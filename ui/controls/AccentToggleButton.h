#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::controls
{

// Base of the library's small toggles: clicking toggles the state, and every button shares one frame (drop
// shadow, control well lit in the accent while on, hairline border, pressed or hover film) around its own content.
class AccentToggleButton : public juce::Button
{
public:
    AccentToggleButton (const juce::String& name, juce::Colour accent);
    ~AccentToggleButton() override;

    void setAccentColour (juce::Colour colour);
    juce::Colour getAccentColour() const noexcept { return accentColour; }

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) final;

protected:
    virtual void paintContent (juce::Graphics& g, juce::Rectangle<float> bounds, bool on) = 0;
    virtual juce::Colour getBorderColour (bool on) const;

private:
    juce::Colour accentColour;
};

} // namespace pellingworth::ui_pro::controls
