#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

struct _XDisplay;

/** A user's mouse over the plug-in's own window, the one it embedded in a host's desktop window: button 1
    pressed, moved while held, released. The X server delivers each event to that window (XSendEvent: the XTest
    extension is not installed everywhere) and the plug-in reads it from its own connection, as a pointer's. */
class X11PlugInMouse
{
public:
    explicit X11PlugInMouse (juce::Component& hostWindowOnDesktop);
    ~X11PlugInMouse();

    X11PlugInMouse (const X11PlugInMouse&) = delete;
    X11PlugInMouse& operator= (const X11PlugInMouse&) = delete;

    /** The plug-in window's size as the X server has it now; empty while the plug-in has none. */
    juce::Rectangle<int> plugInWindowBounds() const;

    /** Positions are in the plug-in window's pixels. */
    void press (juce::Point<int> at);
    void dragTo (juce::Point<int> at);
    void release (juce::Point<int> at);

private:
    unsigned long plugInWindow() const;
    void send (int type, juce::Point<int> at, unsigned int buttonsHeld);

    juce::Component& hostWindow;
    _XDisplay* display = nullptr;
};
