#pragma once

#include "ui/controls/SupportPanelIcons.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::ui_pro::controls
{
/** The support page's action button: a rounded face in one of three colour schemes, an optional pictogram and
    the text in upper case. */
class IconActionButton final : public juce::Button
{
public:
    enum class Scheme
    {
        neutral,
        primary,
        danger
    };

    IconActionButton (const juce::String& buttonText, ActionIcon icon, Scheme scheme);
    ~IconActionButton() override;

    ActionIcon getIcon() const noexcept { return icon; }
    Scheme getScheme() const noexcept { return scheme; }

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    const ActionIcon icon;
    const Scheme scheme;
};
} // namespace pellingworth::ui_pro::controls
