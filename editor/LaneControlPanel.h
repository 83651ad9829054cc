#pragma once

#include "ui/controls/KnobControl.h"

#include <vector>

namespace pellingworth::quorvelle
{
/** One lane's group of knobs under a caption ("LEVEL", "COLOR", "MOTION"). The knobs belong to the
    editor; the panel only shows them in a centred row and gives them its accent. */
class LaneControlPanel : public juce::Component
{
public:
    static constexpr int kCaptionHeight = 32;
    static constexpr int kKnobTop = 36;
    static constexpr int kKnobWidth = 80;
    static constexpr int kKnobPitch = 92;

    LaneControlPanel (juce::String title, int accentRole, std::vector<ui_pro::controls::KnobControl*> knobs);
    ~LaneControlPanel() override;

    void setAccentRole (int newRole);
    int getAccentRole() const noexcept { return accentRole; }
    const juce::String& getTitle() const noexcept { return title; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String title;
    int accentRole;
    std::vector<ui_pro::controls::KnobControl*> knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneControlPanel)
};
} // namespace pellingworth::quorvelle
