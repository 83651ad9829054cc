/*
 * Drives the plug-in editor the way a windowing system would. The constructor opens an editor for
 * the processor, puts it on the desktop as a temporary window and shows it, so mouse and key
 * events reach it through its peer in window pixels. A private clock moves forward with every
 * mouse event. Presses close together therefore count as double clicks, and a one-second gap
 * separates clicks. The destructor takes the window off the desktop before the owning pointer
 * deletes it.
 */
#include "EditorWindowDriver.h"

namespace quorvelle_editor_test
{
EditorWindowDriver::EditorWindowDriver (QuorvelleAudioProcessor& processor) : owner (openEditor (processor))
{
    // The cast must succeed because every later call goes through window.
    window = dynamic_cast<QuorvelleAudioProcessorEditor*> (owner.get());
    jassert (window != nullptr);
    // A peer exists only once the window is on the desktop, and send and pressKey both need it.
    window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window->setVisible (true);
}

EditorWindowDriver::~EditorWindowDriver()
{
    if (window != nullptr && window->isOnDesktop())
        window->removeFromDesktop();
}

juce::Point<float> EditorWindowDriver::centreOf (juce::Component& target) const
{
    // Maps the target's centre into window coordinates. A 100x40 target at window position
    // (200,300) yields (250,320).
    return window->getLocalPoint (&target, target.getLocalBounds().getCentre().toFloat());
}

void EditorWindowDriver::send (juce::Point<float> at, bool buttonDown)
{
    time += 40; // quick enough for two clicks to make a double click
    const auto buttons = buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
    // The peer hit-tests the point itself, so events reach whatever component lies there, through
    // any scaling.
    window->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                         juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}

void EditorWindowDriver::click (juce::Component& target)
{
    click (target, target.getLocalBounds());
}

void EditorWindowDriver::click (juce::Component& target, juce::Rectangle<int> area)
{
    const auto at = window->getLocalPoint (&target, area.getCentre().toFloat());
    send (at, true);
    send (at, false);
    time += 1000; // the next press is a new click, not a double click
}

void EditorWindowDriver::doubleClick (juce::Component& target)
{
    const auto at = centreOf (target);

    // Two press and release pairs, each event 40 ms after the last.
    for (int press = 0; press < 2; ++press)
    {
        send (at, true);
        send (at, false);
    }

    time += 1000;
}

void EditorWindowDriver::dragUp (juce::Component& target, float windowPixels, const std::function<void()>& halfway)
{
    constexpr int kSteps = 4;
    const auto at = centreOf (target);
    send (at, true);

    for (int step = 1; step <= kSteps; ++step)
    {
        // With windowPixels 80 the pointer moves to 20, 40, 60 and 80 pixels above the start.
        send (at.translated (0.0f, -windowPixels * static_cast<float> (step) / static_cast<float> (kSteps)), true);

        // This runs after the second of four moves, with the button still held.
        if (step == kSteps / 2 && halfway)
            halfway();
    }

    send (at.translated (0.0f, -windowPixels), false);
    time += 1000; // the next press is a new click, not a double click
}

void EditorWindowDriver::pressKey (const juce::KeyPress& key)
{
    window->getPeer()->handleKeyPress (key);
}
} // namespace quorvelle_editor_test
