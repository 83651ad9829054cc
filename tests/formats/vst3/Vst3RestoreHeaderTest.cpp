#include "Vst3HostFixture.h"
#include "X11WindowGrab.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>

namespace
{
// The preset strip at the window's opening size (half the design canvas): x 1090, y 18, 260 x 32 design pixels.
const juce::Rectangle<int> kPresetStrip { 545, 9, 130, 16 };

struct ShownPlugIn
{
    ShownPlugIn (std::unique_ptr<juce::AudioPluginInstance> instance, juce::Point<int> at) : plugin (std::move (instance))
    {
        window.reset (plugin->createEditorIfNeeded());
        window->setTopLeftPosition (at);
        window->addToDesktop (0);
        window->setVisible (true);
    }

    ~ShownPlugIn()
    {
        plugin->editorBeingDeleted (window.get());
        window.reset();
    }

    // Other suites show windows on the same X server at the same time: this one is raised and redrawn first.
    juce::Image presetStrip()
    {
        window->toFront (false);
        Vst3Host::pumpMessages (100);
        return grabWindowArea (*window, kPresetStrip);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

// A window not drawn yet is one flat colour; the strip has frames and text.
bool isDrawn (const juce::Image& strip)
{
    if (! strip.isValid())
        return false;

    for (int y = 0; y < strip.getHeight(); ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
            if (strip.getPixelAt (x, y) != strip.getPixelAt (0, 0))
                return true;

    return false;
}
} // namespace

// A session reopened (restore before any window) and a project reverted with the window open: the strip then
// shows what a new instance's window does not, the same in both, however the restored values sound.
TEST (Vst3RestoreHeader, AfterARestoreTheWindowNamesNoPreset)
{
    juce::MemoryBlock saved;
    Vst3Host::create (48000.0, 512)->getStateInformation (saved);

    auto restored = Vst3Host::create (48000.0, 512);
    restored->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    ShownPlugIn fresh (Vst3Host::create (48000.0, 512), { 1000, 0 });
    ShownPlugIn reopened (std::move (restored), { 1000, 500 });

    // Both windows have drawn their strips before they are compared; a loaded machine may take a while.
    for (int wait = 0; wait < 100 && ! (isDrawn (fresh.presetStrip()) && isDrawn (reopened.presetStrip())); ++wait)
        Vst3Host::pumpMessages (100);

    const auto initStrip = fresh.presetStrip();
    const auto restoredStrip = reopened.presetStrip();
    ASSERT_TRUE (initStrip.isValid());
    quorvelle_ui_test::saveRender ("vst3-new-instance-strip", initStrip);
    quorvelle_ui_test::saveRender ("vst3-restored-before-opening-strip", restoredStrip);
    EXPECT_FALSE (quorvelle_ui_test::imagesEqual (initStrip, restoredStrip)) << "a restored instance's window names Init";

    fresh.plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    // The window notices on its next ticks; a loaded machine may take a while to give them.
    auto revertedStrip = fresh.presetStrip();
    for (int wait = 0; wait < 100 && ! quorvelle_ui_test::imagesEqual (revertedStrip, restoredStrip); ++wait)
        revertedStrip = fresh.presetStrip();

    quorvelle_ui_test::saveRender ("vst3-restored-while-open-strip", revertedStrip);
    EXPECT_TRUE (quorvelle_ui_test::imagesEqual (revertedStrip, restoredStrip)) << "the open window still names its preset";

    // JUCE's embedding component posts work that must not run once it is gone: no loop turns after this.
}
