#pragma once

#include "ui/controls/KnobControl.h"

namespace pellingworth::ui_pro::controls
{

// Footer readout of the output layout (Mono, Stereo, Multi), with an optional selector knob beside the text that
// its owner wires; the control itself never reads or writes the knob.
class OutputModeControl : public juce::Component
{
public:
    static constexpr int modeMono = 0;
    static constexpr int modeStereo = 1;
    static constexpr int modeMulti = 2;

    OutputModeControl();
    ~OutputModeControl() override;

    void setMode (int newMode);
    int getMode() const noexcept { return mode; }
    void setSelectorVisible (bool shouldBeVisible);
    KnobControl& getSelector() noexcept { return selector; }

    static juce::String getCaption();
    juce::String getModeText() const;
    juce::String getDescription() const;
    // Empty for a value that names no mode.
    static juce::String getModeName (int mode);
    static juce::Rectangle<int> getPreferredBounds();

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    int mode = modeStereo;
    KnobControl selector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputModeControl)
};

} // namespace pellingworth::ui_pro::controls
