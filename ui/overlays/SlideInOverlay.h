#pragma once

#include "ui/controls/MillisecondClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace pellingworth::ui_pro::overlays
{

// Shows one panel at a time over the whole editor: the panel slides in from the right edge over a fading black
// backdrop and slides out on Escape, a backdrop click or close(). Asking for another panel while one shows closes
// the current one first. Panels are not owned; their owner may delete them at any moment.
class SlideInOverlay : public juce::Component, public juce::Timer, public juce::KeyListener
{
public:
    std::function<void (juce::Component*)> onPanelShown;
    std::function<void (juce::Component*)> onPanelClosed;

    explicit SlideInOverlay (controls::MillisecondClock clock = controls::systemMillisecondClock());
    ~SlideInOverlay() override;

    void show (juce::Component* panel);
    // While the overlay is visible this always ends hidden, at once when its panel is gone.
    void close();
    void toggle (juce::Component* panel);

    juce::Component* getCurrentPanel() const noexcept { return currentPanel.getComponent(); }
    float getProgress() const noexcept { return progress; }
    bool isAnimating() const noexcept { return animating; }
    float getBackdropAlpha() const noexcept;

    static float easeOutCubic (float t);
    static float easeInCubic (float t);

    // One animation step at the clock's current time (the 60 Hz timer calls it).
    void timerCallback() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

private:
    void startAnimation (bool opening);
    void layoutPanel();
    void finish();

    controls::MillisecondClock clock;
    juce::Component::SafePointer<juce::Component> currentPanel;
    juce::Component::SafePointer<juce::Component> pendingPanel;
    float progress = 0.0f;
    bool animating = false;
    bool opening = false;
    double animationStartMs = 0.0;
    float progressAtStart = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlideInOverlay)
};

} // namespace pellingworth::ui_pro::overlays
