/*
 * Helpers that push synthetic mouse events straight into a component's public handlers, with no
 * window or desktop routing involved. clickAt builds its own event, while moveTo and leave use the
 * shared mouseAt helper.
 */
#pragma once

#include "UiTestKit.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvelle_ui_test
{

// A click released at a local position with the given buttons held (mouse handlers are public on Component).
inline void clickAt (juce::Component& component, juce::Point<float> position,
                     juce::ModifierKeys buttons = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    // Only mouseUp is sent. It carries one click, no drag, and the same time as both event and
    // press time, so controls that act on release see a complete click.
    const auto now = juce::Time::getCurrentTime();
    component.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, buttons,
                                         juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                         juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                         juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false));
}

inline void moveTo (juce::Component& component, juce::Point<float> position)
{
    component.mouseMove (mouseAt (component, position, position));
}

inline void leave (juce::Component& component)
{
    // The point (-1, -1) lies outside any component's local bounds, so the exit comes from a point
    // off the component.
    component.mouseExit (mouseAt (component, { -1.0f, -1.0f }, { -1.0f, -1.0f }));
}

} // namespace quorvelle_ui_test
