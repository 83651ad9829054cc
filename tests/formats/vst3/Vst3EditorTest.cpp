#include "Vst3HostFixture.h"

#include <gtest/gtest.h>

namespace
{
double ratioOf (const juce::Component& c)
{
    return static_cast<double> (c.getWidth()) / static_cast<double> (c.getHeight());
}
} // namespace

// The window a VST3 host shows: the product's editor at its default size, resized by the host within the
// editor's limits and with its ratio kept, then closed.
TEST (Vst3Editor, OpensResizesWithinItsLimitsAndCloses)
{
    auto plugin = Vst3Host::create (48000.0, 512);
    ASSERT_TRUE (plugin->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 836);
    EXPECT_EQ (editor->getHeight(), 434);

    editor->addToDesktop (juce::ComponentPeer::windowIsResizable);
    editor->setVisible (true);
    Vst3Host::pumpMessages (300);
    ASSERT_NE (editor->getPeer(), nullptr);
    EXPECT_EQ (editor->getWidth(), 836);

    struct Case
    {
        int askedWidth, askedHeight;
        int minWidth, maxWidth;
    };

    const Case cases[] { { 1300, 700, 1240, 1360 }, { 100, 100, 732, 732 }, { 5000, 5000, 3344, 3344 }, { 1672, 868, 1672, 1672 } };

    for (const auto& c : cases)
    {
        editor->setSize (c.askedWidth, c.askedHeight);
        Vst3Host::pumpMessages (100);
        EXPECT_GE (editor->getWidth(), c.minWidth) << c.askedWidth << "x" << c.askedHeight;
        EXPECT_LE (editor->getWidth(), c.maxWidth) << c.askedWidth << "x" << c.askedHeight;
        EXPECT_NEAR (ratioOf (*editor), 1672.0 / 868.0, 0.01) << c.askedWidth << "x" << c.askedHeight;
    }

    // JUCE's embedding component (host side) posts work from its X event handler that runs after it is
    // gone, so the loop is not run again once the window is deleted.
    plugin->editorBeingDeleted (editor.get());
    editor.reset();
}
