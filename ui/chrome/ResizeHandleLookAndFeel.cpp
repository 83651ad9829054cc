/*
 * Draws the corner resize grip as three parallel diagonal strokes. Dragging beats hover, and hover
 * beats idle, when picking the colour. Insets, spacing and stroke width come from the style
 * tokens.
 */
#include "ui/chrome/ResizeHandleLookAndFeel.h"

#include "ui/style/StyleTokens.h"

namespace pellingworth::ui_pro::chrome
{

void ResizeHandleLookAndFeel::drawCornerResizer (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDragging)
{
    const auto& tokens = style::resizeHandleTokens();
    g.setColour (isMouseDragging ? tokens.dragging : (isMouseOver ? tokens.hovered : tokens.normal));

    const float right = static_cast<float> (width - tokens.inset);
    const float bottom = static_cast<float> (height - tokens.inset);
    const juce::PathStrokeType stroke (tokens.strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    constexpr int kStrokeCount = 3;
    for (int i = 0; i < kStrokeCount; ++i)
    {
        // Offsets are 0, spacing and 2 * spacing. With spacing 4 they are 0, 4 and 8. Offset 0
        // gives a zero-length path, which only the rounded cap can make visible.
        const float offset = static_cast<float> (tokens.strokeSpacing * i);
        juce::Path diagonal;
        diagonal.startNewSubPath (right - offset, bottom);
        diagonal.lineTo (right, bottom - offset);
        g.strokePath (diagonal, stroke);
    }
}

} // namespace pellingworth::ui_pro::chrome
