#pragma once

// After JUCE: Xlib's macros (None, Bool, Status...) would break its headers.
#include <X11/Xlib.h>

/** A top-level window of the test's own on the display DISPLAY names, standing in for the host's window around
    a plug-in's view. */
class X11TopLevelWindow
{
public:
    X11TopLevelWindow (unsigned int width, unsigned int height) : display (XOpenDisplay (nullptr))
    {
        if (display != nullptr)
        {
            window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, width, height, 0, 0, 0);
            XMapWindow (display, window);
            XSync (display, False);
        }
    }

    ~X11TopLevelWindow()
    {
        if (display != nullptr)
        {
            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }
    }

    X11TopLevelWindow (const X11TopLevelWindow&) = delete;
    X11TopLevelWindow& operator= (const X11TopLevelWindow&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }
    Display* getDisplay() const noexcept { return display; }
    Window getWindow() const noexcept { return window; }

private:
    Display* display;
    Window window = 0;
};
