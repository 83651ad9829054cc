/*
 * Builds the INPUT and OUTPUT gain sections on one shared background. The base class sets up and
 * lays out each section from a bundle of its six controls, and resized hands each bundle its own
 * top edge together with the single-knob and auto-gain flags read at that moment.
 */
#include "ui/controls/InputOutputPanel.h"

#include "ui/controls/GainSection.h"

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr int kInputSectionTop = 12;
constexpr int kOutputSectionTop = 184;
} // namespace

InputOutputPanel::InputOutputPanel (juce::Colour accent)
    : inputLinkButton (accent),
      inputAutoGainButton (accent),
      outputLinkButton (accent),
      outputAutoGainButton (accent)
{
    // Both sections are prepared the same way; only their controls differ.
    setUpGainSection ({ inputTitle, inputLinkLabel, inputGainKnobA, inputGainKnobB, inputLinkButton, inputAutoGainButton });
    setUpGainSection ({ outputTitle, outputLinkLabel, outputGainKnobA, outputGainKnobB, outputLinkButton, outputAutoGainButton });

    // The background is added first, so it stays behind every other child.
    for (auto* child : std::initializer_list<juce::Component*> { &background, &inputTitle, &outputTitle, &inputLinkLabel, &outputLinkLabel,
                                                                 &inputGainKnobA, &inputGainKnobB, &inputLinkButton, &inputAutoGainButton,
                                                                 &outputGainKnobA, &outputGainKnobB, &outputLinkButton, &outputAutoGainButton })
        addAndMakeVisible (child);

    // Setting the size runs resized once, so every control has bounds from the start.
    setSize (kDefaultWidth, kDefaultHeight);
}

InputOutputPanel::~InputOutputPanel() = default;

void InputOutputPanel::resized()
{
    background.setBounds (getLocalBounds());
    const int width = getWidth();
    // Both sections span the full width; the output starts 172 pixels below the input, inside the
    // 348-pixel panel.
    layOutGainSection ({ inputTitle, inputLinkLabel, inputGainKnobA, inputGainKnobB, inputLinkButton, inputAutoGainButton },
                       width, kInputSectionTop, isSingleKnobMode(), isInputAutoGain());
    layOutGainSection ({ outputTitle, outputLinkLabel, outputGainKnobA, outputGainKnobB, outputLinkButton, outputAutoGainButton },
                       width, kOutputSectionTop, isSingleKnobMode(), isOutputAutoGain());
}

} // namespace pellingworth::ui_pro::controls
