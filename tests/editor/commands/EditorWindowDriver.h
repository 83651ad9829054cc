#pragma once

#include "editor/QuorvelleAudioProcessorEditor.h"
#include "../EditorTestKit.h"

#include <functional>

namespace quorvelle_editor_test
{
inline QuorvelleAudioProcessorEditor& asEditor (const EditorPtr& editor)
{
    return *dynamic_cast<QuorvelleAudioProcessorEditor*> (editor.get());
}

inline juce::RangedAudioParameter& parameterOf (QuorvelleAudioProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    jassert (parameter != nullptr);
    return *parameter;
}

/** The plug-in window on the desktop, driven the way the windowing system drives it: mouse buttons and keys
    arrive at its peer, in window pixels, and find their way through the scaled canvas. */
class EditorWindowDriver
{
public:
    explicit EditorWindowDriver (QuorvelleAudioProcessor& processor);
    ~EditorWindowDriver();

    QuorvelleAudioProcessorEditor& editor() noexcept { return *window; }

    void click (juce::Component& target);
    /** Clicks the centre of an area of the target, in the target's own coordinates. */
    void click (juce::Component& target, juce::Rectangle<int> area);
    void doubleClick (juce::Component& target);
    /** Presses at the target's centre, moves up by the window pixels given, releases. Halfway up, with the
        button still down, calls what is given. */
    void dragUp (juce::Component& target, float windowPixels, const std::function<void()>& halfway = {});
    void pressKey (const juce::KeyPress& key);
    void undoKey() { pressKey (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)); }
    void redoKey() { pressKey (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0)); }

private:
    juce::Point<float> centreOf (juce::Component& target) const;
    void send (juce::Point<float> at, bool buttonDown);

    EditorPtr owner;
    QuorvelleAudioProcessorEditor* window = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace quorvelle_editor_test
