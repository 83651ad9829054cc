/*
 * Sends fake button-1 press, drag and release events to the deepest window below a host
 * component's native X window, which is taken to be the plug-in's embedded window. One Xlib
 * connection, opened in the constructor and closed in the destructor, serves every query. The
 * window is looked up again on each call, so events reach whatever window the plug-in has at that
 * moment. Each event carries coordinates relative to the window and root coordinates translated by
 * the server. XSync then waits until the server has handled the send.
 */
#include "X11PlugInMouse.h"

// After JUCE: Xlib's macros (None, Bool, Status…) would break its headers.
#include <X11/Xlib.h>

namespace
{
// The host's window holds JUCE's embedding window, which holds the plug-in's.
constexpr int kPlugInWindowDepth = 2;

struct Found
{
    ::Window window = 0;
    int depth = 0;
};

// Depth-first search where a direct child has depth 1. Only a strictly greater depth replaces the
// current best, so on a tie the earlier child in the returned list wins. A failed query or a
// window with no children gives {0, 0}.
Found deepestBelow (::Display* display, ::Window window)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Found deepest;

    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return deepest;

    for (unsigned int i = 0; i < count; ++i)
    {
        const auto below = deepestBelow (display, children[i]);
        const auto found = below.window != 0 ? Found { below.window, below.depth + 1 } : Found { children[i], 1 };

        if (found.depth > deepest.depth)
            deepest = found;
    }

    if (children != nullptr)
        XFree (children);

    return deepest;
}
} // namespace

X11PlugInMouse::X11PlugInMouse (juce::Component& hostWindowOnDesktop) : hostWindow (hostWindowOnDesktop), display (XOpenDisplay (nullptr))
{
}

X11PlugInMouse::~X11PlugInMouse()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

unsigned long X11PlugInMouse::plugInWindow() const
{
    auto* peer = hostWindow.getPeer();

    if (display == nullptr || peer == nullptr)
        return 0;

    // The peer's native handle becomes an X window ID through an integer of pointer size.
    const auto host = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()));
    const auto deepest = deepestBelow (display, host);
    // For host → embedding → plug-in the search finds the plug-in at depth 2. Depth 1 means only
    // the embedding window exists so far, so 0 is returned.
    return deepest.depth >= kPlugInWindowDepth ? deepest.window : 0;
}

juce::Rectangle<int> X11PlugInMouse::plugInWindowBounds() const
{
    const auto window = plugInWindow();
    XWindowAttributes attributes {};

    if (window == 0 || XGetWindowAttributes (display, window, &attributes) == 0)
        return {};

    // Only the size is kept, so the rectangle sits at the origin, in the same window-relative
    // pixels that press, dragTo and release take.
    return { attributes.width, attributes.height };
}

void X11PlugInMouse::press (juce::Point<int> at)
{
    // The state field holds the buttons as they were just before the event, so a press reports
    // none held and release reports Button1Mask.
    send (ButtonPress, at, 0);
}

void X11PlugInMouse::dragTo (juce::Point<int> at)
{
    send (MotionNotify, at, Button1Mask);
}

void X11PlugInMouse::release (juce::Point<int> at)
{
    send (ButtonRelease, at, Button1Mask);
}

void X11PlugInMouse::send (int type, juce::Point<int> at, unsigned int buttonsHeld)
{
    const auto window = plugInWindow();

    if (window == 0)
        return;

    const auto root = XDefaultRootWindow (display);
    ::Window child = 0;
    int rootX = 0, rootY = 0;
    // The server maps the window-relative point to root coordinates for x_root and y_root.
    XTranslateCoordinates (display, window, root, at.x, at.y, &rootX, &rootY, &child);

    // The generic lambda fills the fields that XMotionEvent and XButtonEvent share by name.
    const auto place = [&] (auto& pointerEvent)
    {
        pointerEvent.type = type;
        pointerEvent.display = display;
        pointerEvent.window = window;
        pointerEvent.root = root;
        pointerEvent.time = juce::Time::getMillisecondCounter();
        pointerEvent.x = at.x;
        pointerEvent.y = at.y;
        pointerEvent.x_root = rootX;
        pointerEvent.y_root = rootY;
        pointerEvent.state = buttonsHeld;
        pointerEvent.same_screen = True;
    };

    XEvent event {};
    long mask = PointerMotionMask;

    if (type == MotionNotify)
    {
        place (event.xmotion);
        event.xmotion.is_hint = NotifyNormal;
    }
    else
    {
        place (event.xbutton);
        event.xbutton.button = Button1;
        // With propagate False, XSendEvent delivers to clients that selected any bit of this mask
        // on the window, so each type uses its own mask.
        mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
    }

    XSendEvent (display, window, False, mask, &event);
    // Blocks until the server has processed the sent event.
    XSync (display, False);
}
