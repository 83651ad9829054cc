#pragma once

#include "ui/controls/AccentToggleButton.h"

namespace pellingworth::ui_pro::controls
{

// Pill toggle: shows its caption (or ON / OFF), or in the indicator style a lit bar while on.
class OnOffButton : public AccentToggleButton
{
public:
    static constexpr int kStyleText = 0;
    static constexpr int kStyleIndicator = 1;

    explicit OnOffButton (juce::Colour accent);
    ~OnOffButton() override;

    void setText (const juce::String& caption);
    void setStyle (int newStyle);

    const juce::String& getText() const noexcept { return captionText; }
    int getStyle() const noexcept { return buttonStyle; }
    // What the text pill shows in its current state.
    juce::String getDisplayText() const;

protected:
    void paintContent (juce::Graphics& g, juce::Rectangle<float> bounds, bool on) override;
    juce::Colour getBorderColour (bool on) const override;

private:
    juce::String captionText;
    int buttonStyle = kStyleText;
};

} // namespace pellingworth::ui_pro::controls
