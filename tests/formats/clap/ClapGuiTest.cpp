/*
 * Drives the plug-in's CLAP GUI extension from a test host on X11: embedding the editor in a
 * host-owned top-level window, showing, hiding, resizing and destroying it, and checking its size
 * limits and aspect ratio. HostWindow wraps that window, counting its child windows and reading
 * back pixels of the single child, so the tests judge what the X server actually shows. The knob
 * test first records settled grabs of one dial from windows opened at each level. It then changes
 * the level from an audio thread and turns the host's loop until the live grab matches, with a
 * host that calls on_main_thread and with one that never does. Each editor goes through create,
 * set_parent and show, then a pump so that it can draw.
 */
#include "ClapTestHost.h"

#include "ui/UiTestKit.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

// After JUCE: Xlib's macros (None, Bool, Status...) would break its headers.
#include "support/X11TopLevelWindow.h"

#include <X11/Xutil.h>

using namespace quorvelle_clap_test;

namespace
{
/** The host's plug-in window, with what a test reads of the plug-in's window inside it. */
class HostWindow
{
public:
    bool isOpen() const noexcept { return top.isOpen(); }
    // Tags the X11 API and hands over the top-level window's id, which set_parent then uses as the
    // editor's parent.
    clap_window clapWindow() const
    {
        clap_window result {};
        result.api = kWindowApiX11;
        result.x11 = top.getWindow();
        return result;
    }

    // Queries the server afresh on each call, so the count follows the editor's window being added
    // and removed.
    unsigned int numChildren() const
    {
        return static_cast<unsigned int> (children().size());
    }

    /** What the X server shows of an area of the plug-in's window (the only child); empty without one. */
    juce::Image grabPlugInWindow (juce::Rectangle<int> area) const
    {
        const auto windows = children();
        // Grabs only when there is exactly one child; with none or several, the null image makes
        // the function return an empty Image. The area is in the child's own coordinates.
        auto* image = windows.size() == 1 ? XGetImage (top.getDisplay(), windows.front(), area.getX(), area.getY(),
                                                       static_cast<unsigned> (area.getWidth()),
                                                       static_cast<unsigned> (area.getHeight()), AllPlanes, ZPixmap)
                                          : nullptr;

        if (image == nullptr)
            return {};

        // Each server pixel is ORed with 0xff000000 so that its alpha is fully opaque, which makes
        // every grab compare on colour alone.
        juce::Image grabbed (juce::Image::RGB, area.getWidth(), area.getHeight(), false);

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                grabbed.setPixelAt (x, y, juce::Colour (static_cast<juce::uint32> (XGetPixel (image, x, y)) | 0xff000000u));

        XDestroyImage (image);
        return grabbed;
    }

private:
    std::vector<Window> children() const
    {
        // XSync first makes the server handle requests still queued on this connection before the
        // tree is queried.
        XSync (top.getDisplay(), False);
        Window root = 0, parent = 0;
        Window* list = nullptr;
        unsigned int count = 0;
        XQueryTree (top.getDisplay(), top.getWindow(), &root, &parent, &list, &count);
        // list and count start as null and zero, so when no children come back the vector is empty
        // and nothing is freed.
        std::vector<Window> result (list, list + count);

        if (list != nullptr)
            XFree (list);

        return result;
    }

    X11TopLevelWindow top { 1400, 900 };
};

// Lane 1's HUM dial at the editor's opening size.
const juce::Rectangle<int> kHumKnob { 166, 353, 26, 26 };

// Keeps a grab for a person to look at, four times as large.
void keepForALook (const juce::String& name, const juce::Image& grabbed)
{
    // Saved at four times the size with low-quality resampling, so each pixel stays a sharp block.
    constexpr int kEnlargement = 4;

    // An empty grab (no child window) is skipped rather than saved.
    if (grabbed.isValid())
        quorvelle_ui_test::saveRender (name, grabbed.rescaled (grabbed.getWidth() * kEnlargement, grabbed.getHeight() * kEnlargement,
                                                               juce::Graphics::lowResamplingQuality));
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    // Returns -1 when the sizes differ or a is null, so a comparison involving an empty grab fails
    // both the == 0 and the > 0 checks the callers make.
    if (a.getBounds() != b.getBounds() || a.isNull())
        return -1;

    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

    return count;
}

/** The area once two grabs a few turns of the host's loop apart agree: the editor has drawn it. */
juce::Image settledGrab (TestHost& host, const HostWindow& parent, juce::Rectangle<int> area)
{
    // At most 60 turns of 50 ms, about three seconds; the last grab is returned even if two grabs
    // in a row never agreed.
    constexpr int kTurnMs = 50;
    constexpr int kMaxTurns = 60;
    auto grabbed = parent.grabPlugInWindow (area);

    for (int turn = 0; turn < kMaxTurns; ++turn)
    {
        host.pumpFor (kTurnMs);
        auto again = parent.grabPlugInWindow (area);

        if (differingPixels (grabbed, again) == 0)
            break;

        // Each later grab is compared with the one just before it, not with the first.
        grabbed = again;
    }

    return grabbed;
}

void setHumLevelInAFlush (PluginInstance& instance, double level)
{
    InputEvents in;
    in.addValue (expectedParameterId ("humLevel1"), level);
    // The value goes in through a params flush with a throwaway output queue, before any editor
    // exists and without processing.
    instance.extension<clap_plugin_params> (kExtParams)->flush (instance.get(), in.raw(), OutputEvents().raw());
}

void openEditor (TestHost& host, PluginInstance& instance, const HostWindow& parent, int pumpMs)
{
    const auto& gui = *instance.extension<clap_plugin_gui> (kExtGui);
    const auto window = parent.clapWindow();
    // ASSERT in a void helper leaves only the helper, so the calling test carries on after a
    // failure here.
    ASSERT_TRUE (gui.create (instance.get(), "x11", false));
    ASSERT_TRUE (gui.set_parent (instance.get(), &window));
    ASSERT_TRUE (gui.show (instance.get()));
    host.pumpFor (pumpMs);
}

void closeEditor (TestHost& host, PluginInstance& instance)
{
    instance.extension<clap_plugin_gui> (kExtGui)->destroy (instance.get());
    // The pump after destroy lets the editor's teardown run on the host's loop before the next
    // step.
    host.pumpFor (50);
}

void showAndCloseEditor (TestHost& host, PluginInstance& instance)
{
    HostWindow parent;
    ASSERT_TRUE (parent.isOpen()) << "no X display";

    const auto& gui = *instance.extension<clap_plugin_gui> (kExtGui);
    const auto* plugin = instance.get();

    // Only an embedded X11 editor is offered: the floating variant and Wayland are refused.
    EXPECT_TRUE (gui.is_api_supported (plugin, "x11", false));
    EXPECT_FALSE (gui.is_api_supported (plugin, "x11", true));
    EXPECT_FALSE (gui.is_api_supported (plugin, "wayland", false));

    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE (gui.get_preferred_api (plugin, &api, &floating));
    EXPECT_STREQ (api, "x11");
    EXPECT_FALSE (floating);

    // A floating create must fail and leave the embedded create that follows free to succeed.
    EXPECT_FALSE (gui.create (plugin, "x11", true));
    ASSERT_TRUE (gui.create (plugin, "x11", false));

    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui.get_size (plugin, &width, &height));
    EXPECT_GT (width, 0u);
    EXPECT_GT (height, 0u);

    const auto window = parent.clapWindow();
    ASSERT_TRUE (gui.set_parent (plugin, &window));
    ASSERT_TRUE (gui.show (plugin));
    // 300 ms of the host's loop gives the editor time to map its window before the children are
    // counted.
    host.pumpFor (300);
    EXPECT_EQ (parent.numChildren(), 1u); // the editor lives inside the host's window

    if (gui.can_resize (plugin))
    {
        clap_gui_resize_hints hints {};
        EXPECT_TRUE (gui.get_resize_hints (plugin, &hints));
        uint32_t w = 1u, h = 1u;
        // Asking for 1 by 1 gets the smallest allowed size back, which set_size must then accept
        // exactly.
        ASSERT_TRUE (gui.adjust_size (plugin, &w, &h));
        EXPECT_TRUE (gui.set_size (plugin, w, h));
        uint32_t nowW = 0, nowH = 0;
        gui.get_size (plugin, &nowW, &nowH);
        EXPECT_EQ (std::make_pair (nowW, nowH), std::make_pair (w, h));
    }

    // After a hide and show cycle, destroy must remove the child window from the host's window.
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
    // Nothing in the whole session may have asked the host for a new size.
    EXPECT_TRUE (host.resizeRequests.empty());
}

TEST (ClapGui, EditorRunsOnTheModulesOwnThreadWhenTheHostCannotDriveTheLoop)
{
    // With both options false, the plug-in must register neither timers nor file descriptors with
    // the host, so the editor has to run without the host's loop.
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

    // Each round opens a fresh host and instance in the same parent and destroys the editor with
    // no pump after it; by the end no child may remain.
    for (int round = 0; round < 6; ++round)
    {
        TestHost host;
        PluginInstance instance (host);
        openEditor (host, instance, parent, 40);
        instance.extension<clap_plugin_gui> (kExtGui)->destroy (instance.get());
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
    // The opening size is 836 by 434, and the ratio checked below, 1672 / 868, is the same ratio
    // at twice that size.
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

    // 1x1 is raised to the minimum of 732x380; a huge request is capped at 3344x1736, four times
    // the opening size; 1672x868 is kept as it is; and for 1200x868, which breaks the ratio, the
    // height is kept and the width rises to 1672.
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
    // 1300x700 is off the ratio, so adjust_size must move it to within 0.01 of 1672/868.
    EXPECT_NEAR (static_cast<double> (w) / h, 1672.0 / 868.0, 0.01);
    EXPECT_TRUE (gui.set_size (plugin, w, h));
    host.pumpFor (50);
    gui.get_size (plugin, &width, &height);
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (w, h));
    EXPECT_TRUE (host.resizeRequests.empty()); // a size the host set is not asked for again

    gui.destroy (plugin);
    host.pumpFor (50);
}


// A host whose request_callback never leads to on_main_thread (Qtractor 0.9.31) still sees the knob follow its
// values, in order, as its loop turns the plug-in's timer; a host that calls on_main_thread sees the same. The
// knob is what a window opened at that value shows.
TEST (ClapGui, TheKnobFollowsHostValuesWhetherOrNotTheHostCallsOnMainThread)
{
    constexpr double kDefaultLevel = -30.0;
    constexpr double kLevels[] { -6.0, -48.0 };
    constexpr int kPumpPeriodMs = 10;
    // Two seconds bounds how long the polling below waits for the knob to show each level.
    constexpr auto kPatience = std::chrono::seconds (2);
    constexpr int kOpeningMs = 300;

    HostWindow parent;
    ASSERT_TRUE (parent.isOpen()) << "no X display";

    // What a window opened at each level shows there.
    std::map<double, juce::Image> opened;

    // Each reference gets its own host and instance, with the level set before the editor opens,
    // so the knob draws that value from its first paint.
    for (const auto level : { kDefaultLevel, kLevels[0], kLevels[1] })
    {
        TestHost host;
        PluginInstance instance (host);
        setHumLevelInAFlush (instance, level);
        openEditor (host, instance, parent, kOpeningMs);
        opened[level] = settledGrab (host, parent, kHumKnob);
        keepForALook ("clap-hum-knob-opened-at-" + juce::String (level), opened[level]);

        if (level == kDefaultLevel)
        {
            // Where the area lies in the window, outlined.
            uint32_t width = 0, height = 0;
            instance.extension<clap_plugin_gui> (kExtGui)->get_size (instance.get(), &width, &height);
            // A rectangle built from a width and a height sits at the origin, so this grabs the
            // whole editor.
            auto whole = parent.grabPlugInWindow ({ static_cast<int> (width), static_cast<int> (height) });

            if (whole.isValid())
            {
                juce::Graphics g (whole);
                g.setColour (juce::Colours::magenta);
                g.drawRect (kHumKnob.expanded (1));
                quorvelle_ui_test::saveRender ("clap-hum-knob-area", whole);
            }
        }

        closeEditor (host, instance);
    }

    // The references must differ, or a later match would prove nothing; only these two
    // neighbouring pairs are compared.
    ASSERT_GT (differingPixels (opened[kDefaultLevel], opened[kLevels[0]]), 0) << "the area shows the knob";
    ASSERT_GT (differingPixels (opened[kLevels[0]], opened[kLevels[1]]), 0) << "the area shows the knob";

    for (const bool callsBack : { false, true })
    {
        SCOPED_TRACE (callsBack ? "the host calls on_main_thread" : "the host never calls on_main_thread");
        HostOptions options;
        options.callsBack = callsBack;
        TestHost host (options);
        PluginInstance instance (host);
        // Activation is needed because the level now reaches the plug-in through process.
        ASSERT_TRUE (instance.activate (48000.0, 512));
        openEditor (host, instance, parent, kOpeningMs);

        for (const auto level : kLevels)
        {
            // The value arrives in a block on a separate thread, as it would from the host's audio
            // thread, and that thread is joined before any polling starts.
            std::thread audio ([&instance, level]
            {
                InputEvents in;
                in.addValue (expectedParameterId ("humLevel1"), level);
                std::vector<float> left (64, 0.0f), right (64, 0.0f);
                instance.process (left, right, &in);
            });
            audio.join();

            // A loaded machine may draw late: the host's loop turns until the knob shows the level, or gives up.
            const auto start = std::chrono::steady_clock::now();
            auto shown = parent.grabPlugInWindow (kHumKnob);

            // Grabs every 10 ms of loop turns until the knob matches the window opened at that
            // level or two seconds pass.
            while (differingPixels (shown, opened[level]) != 0 && std::chrono::steady_clock::now() - start < kPatience)
            {
                host.pumpFor (kPumpPeriodMs);
                shown = parent.grabPlugInWindow (kHumKnob);
            }

            keepForALook (juce::String ("clap-hum-knob-") + (callsBack ? "called-back-at-" : "never-called-back-at-") + juce::String (level),
                          shown);
            // The message gives the time waited, so a late draw can be told apart from a wrong
            // one.
            EXPECT_EQ (differingPixels (shown, opened[level]), 0)
                << "at " << level << " dB, after "
                << std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start).count() << " ms";
        }

        closeEditor (host, instance);
    }
}
