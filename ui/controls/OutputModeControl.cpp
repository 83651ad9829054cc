/*
 * Footer readout that paints "OUT:" and the current mode name on the shared readout face, using
 * tokens from outputModeTokens. A child KnobControl sits at the token selector bounds in row
 * layout and is shown or hidden on request. This control only owns the knob, and mouseUp is empty,
 * so clicks on the face change nothing. setMode and setSelectorVisible repaint only on change, and
 * a mode value with no name paints an empty value line.
 */
#include "ui/controls/OutputModeControl.h"

#include "ui/controls/ReadoutFace.h"
#include "ui/style/StyleTokens.h"

namespace pellingworth::ui_pro::controls
{
namespace
{
// The readout face and texts of the shared footer look, with the text kept in its own column.
style::ReadoutTokens readoutLook (const style::OutputModeTokens& t)
{
    // The readout width is textColumnWidth, so the texts are confined to their own column and stay
    // clear of the selector.
    return { t.textColumnWidth, t.height, t.radius, t.textInset, t.captionTop, t.valueTop, t.captionFontHeight, t.valueFontHeight, t.colours };
}
} // namespace

OutputModeControl::OutputModeControl()
{
    const auto& t = style::outputModeTokens();
    selector.setLabelVisible (false);
    selector.setValueVisible (true);
    selector.setLayoutMode (KnobControl::kLayoutRow);
    addAndMakeVisible (selector);
    // Bounds come from the tokens rather than from the control's size; resized reapplies the same
    // rectangle, so the knob never moves with the control.
    selector.setBounds (t.selector);
    setSize (t.width, t.height);
}

OutputModeControl::~OutputModeControl() = default;

void OutputModeControl::setMode (int newMode)
{
    if (newMode == mode)
        return;
    mode = newMode;
    repaint();
}

void OutputModeControl::setSelectorVisible (bool shouldBeVisible)
{
    if (selector.isVisible() == shouldBeVisible)
        return;
    selector.setVisible (shouldBeVisible);
    repaint();
}

juce::String OutputModeControl::getCaption()
{
    return "OUT:";
}

juce::String OutputModeControl::getModeName (int modeToName)
{
    switch (modeToName)
    {
        case modeMono: return "Mono";
        case modeStereo: return "Stereo";
        case modeMulti: return "Multi";
        // Any value other than the three modes gives an empty name.
        default: return {};
    }
}

juce::String OutputModeControl::getModeText() const
{
    return getModeName (mode);
}

juce::String OutputModeControl::getDescription() const
{
    // Two lines, for example "OUT:\nStereo".
    return getCaption() + "\n" + getModeText();
}

juce::Rectangle<int> OutputModeControl::getPreferredBounds()
{
    return { 0, 0, style::outputModeTokens().width, style::outputModeTokens().height };
}

// An empty override, so a release on the face triggers no action.
void OutputModeControl::mouseUp (const juce::MouseEvent&) {}

void OutputModeControl::paint (juce::Graphics& g)
{
    const auto look = readoutLook (style::outputModeTokens());
    const bool enabled = isEnabled();
    // The face fills the full bounds, while the texts are drawn only within the look.width column.
    paintReadoutFace (g, getLocalBounds(), look, enabled);
    paintReadoutTexts (g, getLocalBounds().withWidth (look.width), look, enabled, getCaption(), getModeText());
}

void OutputModeControl::resized()
{
    selector.setBounds (style::outputModeTokens().selector);
}

} // namespace pellingworth::ui_pro::controls
