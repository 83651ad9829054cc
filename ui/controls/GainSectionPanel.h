#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::controls
{

// Base of the panels that hold an INPUT and an OUTPUT gain section: the three flags that shape both sections.
// Each setter lays the panel out again when its flag changes.
class GainSectionPanel : public juce::Component
{
public:
    ~GainSectionPanel() override;

    void setSingleKnobMode (bool single);
    void setInputAutoGain (bool on);
    void setOutputAutoGain (bool on);
    bool isSingleKnobMode() const noexcept { return singleKnobMode; }
    bool isInputAutoGain() const noexcept { return inputAutoGain; }
    bool isOutputAutoGain() const noexcept { return outputAutoGain; }

protected:
    GainSectionPanel();

private:
    void setFlag (bool& flag, bool value);

    bool singleKnobMode = false;
    bool inputAutoGain = false;
    bool outputAutoGain = false;
};

} // namespace pellingworth::ui_pro::controls
