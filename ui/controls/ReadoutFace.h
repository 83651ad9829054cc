#pragma once

#include "ui/style/StyleTokens.h"

namespace pellingworth::ui_pro::controls
{

// The footer readouts' look: a framed face with a small caption over a larger value, greyed when disabled.
void paintReadoutFace (juce::Graphics& g, juce::Rectangle<int> bounds, const style::ReadoutTokens& tokens, bool enabled);
void paintReadoutTexts (juce::Graphics& g,
                        juce::Rectangle<int> bounds,
                        const style::ReadoutTokens& tokens,
                        bool enabled,
                        const juce::String& caption,
                        const juce::String& value);

} // namespace pellingworth::ui_pro::controls
