#include "ClapTestHost.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

using namespace quorvelle_clap_test;

namespace
{
/** A top-level window of the test's own, standing in for the host's plug-in window. */
class HostWindow
{
public:
    HostWindow()
    {
        display = XOpenDisplay (nullptr);

        if (display != nullptr)
        {
            window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1400, 900, 0, 0, 0);
            XMapWindow (display, window);
            XSync (display, False);
        }
    }

    ~HostWindow()
    {
        if (display != nullptr)
        {
            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }
    }

    bool isOpen() const noexcept { return display != nullptr; }
    clap_window clapWindow() const
    {
        clap_window result {};
        result.api = kWindowApiX11;
        result.x11 = window;
        return result;
    }

    unsigned int numChildren() const
    {
        XSync (display, False);
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree (display, window, &root, &parent, &children, &count);

        if (children != nullptr)
            XFree (children);

        return count;
    }

private:
    Display* display = nullptr;
    Window window = 0;
};

void showAndCloseEditor (TestHost& host, PluginInstance& instance)
{
    HostWindow parent;
    ASSERT_TRUE (parent.isOpen()) << "no X display";

    const auto& gui = *instance.extension<clap_plugin_gui> (kExtGui);
    const auto* plugin = instance.get();

    EXPECT_TRUE (gui.is_api_supported (plugin, "x11", false));
    EXPECT_FALSE (gui.is_api_supported (plugin, "x11", true));
    EXPECT_FALSE (gui.is_api_supported (plugin, "wayland", false));

    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE (gui.get_preferred_api (plugin, &api, &floating));
    EXPECT_STREQ (api, "x11");
    EXPECT_FALSE (floating);

    EXPECT_FALSE (gui.create (plugin, "x11", true));
    ASSERT_TRUE (gui.create (plugin, "x11", false));

    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui.get_size (plugin, &width, &height));
    EXPECT_GT (width, 0u);
    EXPECT_GT (height, 0u);

    const auto window = parent.clapWindow();
    ASSERT_TRUE (gui.set_parent (plugin, &window));
    ASSERT_TRUE (gui.show (plugin));
    host.pumpFor (300);
    EXPECT_EQ (parent.numChildren(), 1u); // the editor lives inside the host's window

    if (gui.can_resize (plugin))
    {
        clap_gui_resize_hints hints {};
        EXPECT_TRUE (gui.get_resize_hints (plugin, &hints));
        uint32_t w = 1u, h = 1u;
        ASSERT_TRUE (gui.adjust_size (plugin, &w, &h));
        EXPECT_TRUE (gui.set_size (plugin, w, h));
        uint32_t nowW = 0, nowH = 0;
        gui.get_size (plugin, &nowW, &nowH);
        EXPECT_EQ (std::make_pair (nowW, nowH), std::make_pair (w, h));
    }

    EXPECT_TRUE (gui.hide (plugin));
    host.pumpFor (50);
    EXPECT_TRUE (gui.show (plugin));
    host.pumpFor (50);
    gui.destroy (plugin);
    host.pumpFor (100);
    EXPECT_EQ (parent.numChildren(), 0u);
}
} // namespace

TEST (ClapGui, EditorEmbedsInTheHostWindowDrivenByTheHostLoop)
{
    TestHost host;
    PluginInstance instance (host);
    showAndCloseEditor (host, instance);
    EXPECT_TRUE (host.resizeRequests.empty());
}

TEST (ClapGui, EditorRunsOnTheModulesOwnThreadWhenTheHostCannotDriveTheLoop)
{
    TestHost host ({ false, false });
    PluginInstance instance (host);
    EXPECT_TRUE (host.timers.empty());
    EXPECT_TRUE (host.fds.empty());
    showAndCloseEditor (host, instance);
}

TEST (ClapGui, EditorsOfManyInstancesComeAndGo)
{
    HostWindow parent;
    ASSERT_TRUE (parent.isOpen());

    for (int round = 0; round < 6; ++round)
    {
        TestHost host;
        PluginInstance instance (host);
        const auto& gui = *instance.extension<clap_plugin_gui> (kExtGui);
        const auto window = parent.clapWindow();
        ASSERT_TRUE (gui.create (instance.get(), "x11", false));
        ASSERT_TRUE (gui.set_parent (instance.get(), &window));
        ASSERT_TRUE (gui.show (instance.get()));
        host.pumpFor (40);
        gui.destroy (instance.get());
    }

    EXPECT_EQ (parent.numChildren(), 0u);
}

// The host sizes the product's window within the editor's own limits and ratio.
TEST (ClapGui, SizeLimitsAndRatioComeFromTheEditor)
{
    HostWindow parent;
    ASSERT_TRUE (parent.isOpen());
    TestHost host;
    PluginInstance instance (host);
    const auto& gui = *instance.extension<clap_plugin_gui> (kExtGui);
    const auto* plugin = instance.get();
    ASSERT_TRUE (gui.create (plugin, "x11", false));

    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui.get_size (plugin, &width, &height));
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (836u, 434u));
    EXPECT_TRUE (gui.can_resize (plugin));

    clap_gui_resize_hints hints {};
    ASSERT_TRUE (gui.get_resize_hints (plugin, &hints));
    EXPECT_TRUE (hints.can_resize_horizontally);
    EXPECT_TRUE (hints.can_resize_vertically);
    EXPECT_TRUE (hints.preserve_aspect_ratio);
    ASSERT_GT (hints.aspect_ratio_height, 0u);
    EXPECT_NEAR (static_cast<double> (hints.aspect_ratio_width) / hints.aspect_ratio_height, 1672.0 / 868.0, 1e-4);

    struct Case
    {
        uint32_t askedWidth, askedHeight, width, height;
    };

    const Case cases[] { { 1, 1, 732, 380 }, { 100000, 100000, 3344, 1736 }, { 1672, 868, 1672, 868 }, { 1200, 868, 1672, 868 } };

    for (const auto& c : cases)
    {
        uint32_t w = c.askedWidth, h = c.askedHeight;
        ASSERT_TRUE (gui.adjust_size (plugin, &w, &h));
        EXPECT_EQ (std::make_pair (w, h), std::make_pair (c.width, c.height)) << c.askedWidth << "x" << c.askedHeight;
    }

    const auto window = parent.clapWindow();
    ASSERT_TRUE (gui.set_parent (plugin, &window));
    ASSERT_TRUE (gui.show (plugin));
    host.pumpFor (100);

    uint32_t w = 1300, h = 700;
    ASSERT_TRUE (gui.adjust_size (plugin, &w, &h));
    EXPECT_NEAR (static_cast<double> (w) / h, 1672.0 / 868.0, 0.01);
    EXPECT_TRUE (gui.set_size (plugin, w, h));
    host.pumpFor (50);
    gui.get_size (plugin, &width, &height);
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (w, h));
    EXPECT_TRUE (host.resizeRequests.empty()); // a size the host set is not asked for again

    gui.destroy (plugin);
    host.pumpFor (50);
}
