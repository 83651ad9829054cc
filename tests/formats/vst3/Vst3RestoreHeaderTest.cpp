#include "Vst3HostFixture.h"
#include "X11WindowGrab.h"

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

    juce::Image presetStrip() { return grabWindowArea (*window, kPresetStrip); }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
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

    ShownPlugIn fresh (Vst3Host::create (48000.0, 512), { 0, 0 });
    ShownPlugIn reopened (std::move (restored), { 0, 500 });
    Vst3Host::pumpMessages (500);

    const auto initStrip = fresh.presetStrip();
    const auto restoredStrip = reopened.presetStrip();
    ASSERT_TRUE (initStrip.isValid());
    EXPECT_FALSE (sameImage (initStrip, restoredStrip)) << "a restored instance's window names Init";

    fresh.plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    Vst3Host::pumpMessages (500);
    EXPECT_TRUE (sameImage (fresh.presetStrip(), restoredStrip)) << "the open window still names its preset";

    // JUCE's embedding component posts work that must not run once it is gone: no loop turns after this.
}
