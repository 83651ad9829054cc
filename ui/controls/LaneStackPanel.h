#pragma once

#include "ui/controls/PowerButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace pellingworth::ui_pro::controls
{

// One or two lane rows, each with a caption, a power button and a state label, following the lane mode:
// 0 one STEREO row, 1 LEFT and RIGHT, 2 MID and SIDE. It never touches a parameter.
class LaneStackPanel : public juce::Component
{
public:
    static constexpr int kModeLinked = 0;
    static constexpr int kModeLeftRight = 1;
    static constexpr int kModeMidSide = 2;

    LaneStackPanel (juce::Colour colourA, juce::Colour colourB);
    ~LaneStackPanel() override;

    // Rewrites the captions, lays the rows out and shows row 1 unless the mode is 0.
    void setLaneMode (int mode);
    int getLaneMode() const noexcept { return laneMode; }
    // Colours the lane's power button and both of its labels; lanes other than 0 and 1 are ignored.
    void setLaneColour (int lane, juce::Colour colour);

    juce::Colour getLaneColour (int lane) const;
    PowerButton& getPowerButton (int lane);
    juce::Label& getCaptionLabel (int lane);
    juce::Label& getStateLabel (int lane);

    juce::Rectangle<int> getRowBounds (int row) const;
    juce::Rectangle<int> getRowContentBounds (int row) const;
    bool isRowVisible (int row) const;

    static juce::String laneCaptionText (int mode, int row);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    static size_t laneIndex (int lane);
    void layoutRow (int row);
    void paintRow (juce::Graphics& g, int row) const;

    int laneMode = kModeLinked;
    std::array<juce::Colour, 2> laneColours;
    std::array<PowerButton, 2> powerButtons;
    std::array<juce::Label, 2> captionLabels;
    std::array<juce::Label, 2> stateLabels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneStackPanel)
};

} // namespace pellingworth::ui_pro::controls
