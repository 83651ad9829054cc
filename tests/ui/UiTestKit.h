#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace quorvelle_ui_test
{

// Paints the component (and its children) into a fresh transparent ARGB image at the given scale.
juce::Image renderComponent (juce::Component& component, float scale = 1.0f);

// Keeps a render for a person to look at: <build>/test-artefacts/ui-renders/<name>.png. Returns the file.
juce::File saveRender (const juce::String& name, const juce::Image& image);

// A real mouse event at a local position of the component.
juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, juce::Point<float> downPosition, int clicks = 1);

// Drives a real window's peer the way the windowing system does: button down, then up, at window pixels.
// Presses follow each other quickly enough for two clicks to count as a double click.
struct WindowMouse
{
    explicit WindowMouse (juce::ComponentPeer& peerToUse) : peer (peerToUse) {}

    void click (juce::Point<float> at);
    void doubleClick (juce::Point<float> at);
    // Lets the double-click time pass, so the next press starts a new click.
    void pause();
    void send (juce::Point<float> at, juce::ModifierKeys buttons);

    juce::ComponentPeer& peer;
    juce::int64 time = juce::Time::currentTimeMillis();
};

std::uint32_t argbAt (const juce::Image& image, int x, int y);

// Largest per-channel difference of two opaque colours.
int channelDistance (juce::Colour a, juce::Colour b);

bool imagesEqual (const juce::Image& a, const juce::Image& b);

// Whether any pixel lies within tolerance of the colour (per channel, alpha ignored).
bool containsColour (const juce::Image& image, juce::Colour colour, int tolerance);

} // namespace quorvelle_ui_test
