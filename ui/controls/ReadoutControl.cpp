/*
 * Sizes the readout from its tokens once, at construction, and on each paint draws the shared face
 * and then the caption and value over the whole local bounds, picking the greyed colours whenever
 * the component is disabled.
 */
#include "ui/controls/ReadoutControl.h"

#include "ui/controls/ReadoutFace.h"

namespace pellingworth::ui_pro::controls
{

ReadoutControl::ReadoutControl (const style::ReadoutTokens& tokensToUse) : tokens (tokensToUse)
{
    setSize (tokens.width, tokens.height);
}

ReadoutControl::~ReadoutControl() = default;

juce::String ReadoutControl::getDescription() const
{
    return getCaptionText() + "\n" + getValueText();
}

void ReadoutControl::mouseUp (const juce::MouseEvent&) {}

void ReadoutControl::paint (juce::Graphics& g)
{
    const bool enabled = isEnabled();
    paintReadoutFace (g, getLocalBounds(), tokens, enabled);
    paintReadoutTexts (g, getLocalBounds(), tokens, enabled, getCaptionText(), getValueText());
}

} // namespace pellingworth::ui_pro::controls
