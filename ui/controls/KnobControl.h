#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace pellingworth::ui_pro::controls
{

// Rotary control holding a normalised value 0..1: caption, dial with a 270-degree value arc, value text.
// It knows nothing of parameters: gestures go out through the callbacks, values come back through setValue.
class KnobControl : public juce::Component
{
public:
    static constexpr int kLayoutStacked = 1;
    static constexpr int kLayoutRow = 0;

    struct Layout
    {
        juce::Rectangle<int> label;
        juce::Rectangle<int> knob;
        juce::Rectangle<int> value;
    };

    std::function<void()> onDragStart;
    std::function<void (float)> onValueChange;
    std::function<void()> onDragEnd;
    std::function<void()> onResetToDefault;

    KnobControl();
    ~KnobControl() override;

    // Clamped to 0..1 (non-finite gives 0), not snapped, no callback.
    void setValue (float newValue);
    // Clamped and snapped; calls onValueChange when the value changed, and says whether it did.
    bool setValueAndNotify (float newValue);
    float getValue() const noexcept { return value; }

    void setStepCount (int steps);
    int getStepCount() const noexcept { return stepCount; }
    void setKnobSize (int size);
    void setLabel (const juce::String& text);
    const juce::String& getLabel() const noexcept { return label; }
    void setLabelVisible (bool shouldShow);
    void setValueVisible (bool shouldShow);
    void setLayoutMode (int mode);

    void setValueText (const juce::String& text);
    void clearValueText();
    juce::String getValueText() const;

    void setAccentRole (int role);
    int getAccentRole() const noexcept { return accentRole; }

    void setLabelStyle (float height, juce::Colour colour);
    void setValueStyle (float height, juce::Colour colour);

    void setLabelHeight (int height);
    void setLabelGap (int gap);
    void setValueGap (int gap);
    void clearLabelHeight();
    void clearLabelGap();
    void clearValueGap();
    int getLabelHeight() const;
    int getLabelGap() const;
    int getValueGap() const;

    static juce::Rectangle<int> getDefaultBounds();
    juce::Rectangle<int> getLabelBounds() const { return computeLayout().label; }
    juce::Rectangle<int> getKnobBounds() const { return computeLayout().knob; }
    juce::Rectangle<int> getValueBounds() const { return computeLayout().value; }

    bool isDragging() const noexcept { return dragging; }
    // The double-click action; false when there is no reset handler.
    bool requestReset();
    // The mouse-up action: ends a drag in progress.
    void endDrag();
    // Ends the drags of every knob inside root (root included): an owner calls it before what the knobs'
    // callbacks use goes away.
    static void endDragsWithin (juce::Component& root);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    Layout computeLayout() const;
    float snapToSteps (float v) const;
    void paintDial (juce::Graphics& g, juce::Rectangle<int> dial) const;

    float value = 0.5f;
    juce::String label { "KNOB" };
    bool labelVisible = true;
    bool valueVisible = true;
    int layoutMode = kLayoutStacked;
    std::optional<juce::String> customValueText;
    int accentRole;
    float labelFontHeight;
    juce::Colour labelColour;
    float valueFontHeight;
    juce::Colour valueColour;
    std::optional<int> labelHeightOverride;
    std::optional<int> labelGapOverride;
    std::optional<int> valueGapOverride;
    bool dragging = false;
    float dragStartY = 0.0f;
    float dragStartValue = 0.5f;
    int stepCount = 0;
    int knobSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobControl)
};

} // namespace pellingworth::ui_pro::controls
