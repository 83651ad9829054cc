#include "PresetSelectorTestRows.h"

#include <gtest/gtest.h>

using namespace quorvelle_ui_test;

namespace
{

TEST (PresetBrowserWindow, ClicksAndKeysReachTheBrowserInsideTheScaledContent)
{
    // The editor's shape: an unscaled top-level window whose content draws the 1672-wide canvas at half size.
    juce::String events;
    juce::Component window, content;
    window.setSize (836, 434);
    window.addAndMakeVisible (content);
    content.setBounds (0, 0, 1672, 868);
    content.setTransform (juce::AffineTransform::scale (0.5f));

    PresetSelector selector;
    content.addAndMakeVisible (selector);
    selector.setBounds (640, 18, 392, 32);
    selector.setBrowserHost (&content);
    selector.setPresets (numberedRows (6));
    selector.onLoad = [&events] (int id) { events += "load " + juce::String (id) + ","; };
    selector.onDelete = [&events] (int id) { events += "delete " + juce::String (id) + ","; };
    selector.onBrowserClosed = [&events] { events += "closed,"; };

    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    WindowMouse mouse (*peer);

    // Canvas points are halved in the window.
    const auto inWindow = [] (float x, float y) { return juce::Point<float> (x * 0.5f, y * 0.5f); };
    mouse.click (inWindow (640.0f + 200.0f, 34.0f)); // the strip's name zone
    ASSERT_TRUE (selector.isBrowserOpen());
    auto* browser = selector.getBrowser();
    EXPECT_EQ (browser->getParentComponent(), &content);
    const auto origin = browser->getPosition().toFloat(); // canvas position of the browser
    const auto atBrowser = [&] (float x, float y) { return inWindow (origin.x + x, origin.y + y); };

    mouse.click (atBrowser (400.0f, 104.0f + 34.0f * 3.0f + 17.0f)); // fourth row: Preset 04, id 3
    EXPECT_EQ (selector.getSelectedId(), 3);
    mouse.click (atBrowser (975.0f, 553.0f)); // DELETE
    EXPECT_EQ (events, "delete 3,");

    // Opening gave the browser the keyboard focus, so Escape typed into the window closes it.
    EXPECT_TRUE (browser->hasKeyboardFocus (false));
    EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (selector.isBrowserOpen());
    EXPECT_EQ (events, "delete 3,closed,");

    events.clear();
    mouse.click (inWindow (640.0f + 200.0f, 34.0f));
    ASSERT_TRUE (selector.isBrowserOpen());
    const auto row = atBrowser (400.0f, 104.0f + 34.0f * 1.0f + 17.0f); // Preset 02, id 1
    mouse.click (row);
    mouse.click (row); // the second click of a double click loads and closes
    EXPECT_EQ (events, "load 1,closed,");
    EXPECT_FALSE (selector.isBrowserOpen());
    EXPECT_EQ (content.getNumChildComponents(), 1);

    window.removeFromDesktop();
}

} // namespace
