/*
 * Reads a rectangle of a desktop component's X window back from the server and copies it into an
 * opaque JUCE RGB image, using a connection opened for this call only.
 */
#include "X11WindowGrab.h"

// After JUCE: Xlib's macros (None, Bool, Status…) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

juce::Image grabWindowArea (juce::Component& onDesktop, juce::Rectangle<int> area)
{
    auto* peer = onDesktop.getPeer();
    auto* display = XOpenDisplay (nullptr);

    // Returns an invalid Image when there is no peer or no display.
    if (peer == nullptr || display == nullptr)
        return {};

    const auto window = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()));
    XSync (display, False);
    auto* image = XGetImage (display, window, area.getX(), area.getY(), static_cast<unsigned> (area.getWidth()),
                             static_cast<unsigned> (area.getHeight()), AllPlanes, ZPixmap);
    juce::Image grabbed;

    if (image != nullptr)
    {
        grabbed = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                grabbed.setPixelAt (x, y, juce::Colour (static_cast<juce::uint32> (XGetPixel (image, x, y)) | 0xff000000u));

        XDestroyImage (image);
    }

    XCloseDisplay (display);
    return grabbed;
}
