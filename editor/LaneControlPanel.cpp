/*
 * Shows one lane's group of knobs, which it borrows from the editor. The constructor gives each
 * knob the accent role, the stacked layout and a 64-pixel knob size, then adds it as a visible
 * child. paint draws a thin outline and the caption in the accent colour. resized places the knobs
 * in one row centred under the caption. Null entries in the list are skipped everywhere, yet they
 * still take up their slot in the row.
 */
#include "editor/LaneControlPanel.h"

#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

namespace pellingworth::quorvelle
{
namespace
{
    namespace style = ui_pro::style;

    constexpr int kLaneKnobSize = 64;
    constexpr float kCaptionFontHeight = 14.0f;
} // namespace

LaneControlPanel::LaneControlPanel (juce::String initialTitle, int initialRole, std::vector<ui_pro::controls::KnobControl*> groupKnobs)
    : title (std::move (initialTitle)), accentRole (initialRole), knobs (std::move (groupKnobs))
{
    for (auto* knob : knobs)
    {
        if (knob == nullptr)
            continue;

        knob->setAccentRole (accentRole);
        knob->setLayoutMode (ui_pro::controls::KnobControl::kLayoutStacked);
        knob->setKnobSize (kLaneKnobSize);
        addAndMakeVisible (knob);
    }
}

LaneControlPanel::~LaneControlPanel() = default;

void LaneControlPanel::setAccentRole (int newRole)
{
    // An unchanged role restyles nothing and causes no repaint.
    if (newRole == accentRole)
        return;

    accentRole = newRole;

    for (auto* knob : knobs)
        if (knob != nullptr)
            knob->setAccentRole (accentRole);

    repaint();
}

void LaneControlPanel::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    // The outline is inset by half a pixel so a one-pixel stroke lands on whole pixels. jmax stops
    // a zero-sized panel from giving negative sizes.
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 4.0f, 1.0f);

    g.setColour (style::accentColour (static_cast<style::AccentColorRole> (accentRole)));
    g.setFont (style::makeFont (kCaptionFontHeight, style::FontStyle::bold));
    g.drawText (title, 0, 0, getWidth(), kCaptionHeight, juce::Justification::centred, true);
}

void LaneControlPanel::resized()
{
    const auto count = static_cast<int> (knobs.size());

    if (count == 0)
        return;

    // The row is centred; a null entry keeps its place so the others do not move.
    const auto rowWidth = kKnobPitch * count - (kKnobPitch - kKnobWidth);
    // The row is count pitches wide, less one gap. Three knobs give 92*3-12 = 264, so in a
    // 400-wide panel x0 = 200-132 = 68, and the knobs start at 68, 160 and 252.
    const auto x0 = getWidth() / 2 - rowWidth / 2;

    // Each knob fills the height below kKnobTop, and that height is clamped to zero when the panel
    // is shorter.
    for (int i = 0; i < count; ++i)
        if (auto* knob = knobs[static_cast<size_t> (i)])
            knob->setBounds (x0 + kKnobPitch * i, kKnobTop, kKnobWidth, juce::jmax (0, getHeight() - kKnobTop));
}
} // namespace pellingworth::quorvelle
