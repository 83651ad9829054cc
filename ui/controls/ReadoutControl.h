#pragma once

#include "ui/style/StyleTokens.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::controls
{

// Base of the footer's passive readouts: a caption over a value on the shared readout face, sized from its
// tokens; clicks are swallowed so they never reach the footer behind.
class ReadoutControl : public juce::Component
{
public:
    explicit ReadoutControl (const style::ReadoutTokens& tokens);
    ~ReadoutControl() override;

    virtual juce::String getValueText() const = 0;
    // Caption, a line feed and the value, for assistive technology.
    juce::String getDescription() const;

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

protected:
    virtual juce::String getCaptionText() const = 0;

private:
    const style::ReadoutTokens& tokens;
};

} // namespace pellingworth::ui_pro::controls
