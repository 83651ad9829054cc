#include "../EditorTestKit.h"

#include "editor/QuorvelleAudioProcessorEditor.h"
#include "editor/presets/PresetFiles.h"
#include "support/ProcessorHarness.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>

namespace
{
using pellingworth::ui_pro::controls::ABSlot;
using pellingworth::ui_pro::controls::slotA;
using pellingworth::ui_pro::controls::slotB;
using quorvelle_editor_test::pumpMessages;

constexpr float kDbTolerance = 1.0e-3f;

// The window as a host shows it: made by the processor, on the desktop, clicked through its peer. Closing it
// keeps the processor, as a host does when the user closes the plug-in window.
class WindowMemoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        presetsFolder.deleteRecursively();
        presetsFolder.createDirectory();

        for (const auto& [name, hum] : { std::pair { "Alpha", -20.0f }, { "Beta", -21.0f }, { "Gamma", -22.0f } })
            ASSERT_TRUE (presetsFolder.getChildFile (juce::String (name) + ".quorvellepreset")
                             .replaceWithText ("<QuorvellePreset name=\"" + juce::String (name) + "\"><Parameters><PARAM id=\"humLevel1\" value=\""
                                               + juce::String (hum) + "\"/></Parameters></QuorvellePreset>"));
        openWindow();
    }

    void TearDown() override
    {
        closeWindow();
        presetsFolder.deleteRecursively();
    }

    void openWindow()
    {
        window = quorvelle_editor_test::openEditor (processor);
        editor().addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor().setVisible (true);
        mouse = std::make_unique<quorvelle_ui_test::WindowMouse> (*editor().getPeer());
        pumpMessages (100); // the window's timer has run: what it shows is what it will keep showing
    }

    void closeWindow()
    {
        mouse.reset();
        if (window != nullptr)
            window->removeFromDesktop();
        window.reset();
        pumpMessages (20);
    }

    void reopenWindow()
    {
        closeWindow();
        openWindow();
    }

    QuorvelleAudioProcessorEditor& editor() { return *dynamic_cast<QuorvelleAudioProcessorEditor*> (window.get()); }

    void click (juce::Component& target, juce::Rectangle<int> zone)
    {
        mouse->click (editor().getLocalPoint (&target, zone.getCentre().toFloat()));
        mouse->pause();
        pumpMessages (50);
    }

    void clickSlot (ABSlot slot)
    {
        auto& ab = editor().getABControl();
        click (ab, slot == slotA ? ab.getSlotABounds() : ab.getSlotBBounds());
    }

    // The strip starts with its INIT button and ends with its next arrow.
    void clickInit()
    {
        auto& selector = editor().getPresetSelector();
        click (selector, { 0, 0, 10, selector.getHeight() });
    }

    void clickNext (int times = 1)
    {
        auto& selector = editor().getPresetSelector();
        for (int i = 0; i < times; ++i)
            click (selector, { selector.getWidth() - 10, 0, 10, selector.getHeight() });
    }

    juce::String shownPreset() { return editor().getHeader().getStatusText(); }
    float hum() { return ProcessorHarness::getPlain (processor, "humLevel1"); }
    void setHum (float db) { ProcessorHarness::setPlain (processor, "humLevel1", db); }

    // A on -26.6 dB, B on the user preset Beta.
    void compareWithBeta()
    {
        setHum (-26.6f);
        clickSlot (slotB);
        clickNext (5);
        ASSERT_EQ (shownPreset(), "Beta");
    }

    // What a host hands back when it reloads a project: another instance's state with Hum at -33 dB.
    void restoreHostState()
    {
        QuorvelleAudioProcessor saved;
        ProcessorHarness::setPlain (saved, "humLevel1", -33.0f);
        const auto chunk = ProcessorHarness::saveState (saved);
        processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
        ASSERT_NEAR (hum(), -33.0f, kDbTolerance);
    }

    QuorvelleAudioProcessor processor;
    juce::File presetsFolder = pellingworth::quorvelle::getPresetsFolder();
    quorvelle_editor_test::EditorPtr window;
    std::unique_ptr<quorvelle_ui_test::WindowMouse> mouse;
};

TEST_F (WindowMemoryTest, ReopenedWindowKeepsBothSlotsAndShowsTheActiveOne)
{
    setHum (-26.6f);
    clickSlot (slotB);
    setHum (-21.4f);

    reopenWindow();
    quorvelle_ui_test::saveRender ("window-reopened-in-slot-b", quorvelle_ui_test::renderComponent (editor().getABControl(), 4.0f));
    EXPECT_EQ (editor().getABControl().getActiveSlot(), slotB);
    EXPECT_NEAR (hum(), -21.4f, kDbTolerance);

    clickSlot (slotA);
    EXPECT_EQ (editor().getABControl().getActiveSlot(), slotA);
    EXPECT_NEAR (hum(), -26.6f, kDbTolerance);
    clickSlot (slotB);
    EXPECT_NEAR (hum(), -21.4f, kDbTolerance);
}

// Next from Init reaches each row in list order: the four factory presets, then Alpha, Beta and Gamma.
TEST_F (WindowMemoryTest, ReopenedWindowNamesThePresetThatPlaysAndStepsFromIt)
{
    struct Case
    {
        const char* loaded;
        int nextsFromInit;
        float hum;
        const char* following;
        float followingHum;
    };
    const Case cases[] { { "Beta", 5, -21.0f, "Gamma", -22.0f }, { "PSU Buzz", 2, -30.0f, "Broadcast Snow", -34.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.loaded);
        clickInit();
        clickNext (c.nextsFromInit);
        ASSERT_EQ (shownPreset(), juce::String (c.loaded));
        const auto hum = this->hum();

        reopenWindow();
        quorvelle_ui_test::saveRender ("window-reopened-on-" + juce::String (c.loaded).replaceCharacter (' ', '-'),
                                       quorvelle_ui_test::renderComponent (editor().getPresetSelector(), 2.0f));
        EXPECT_EQ (shownPreset(), juce::String (c.loaded));
        EXPECT_EQ (editor().getPresetSelector().getCurrentName(), juce::String (c.loaded));
        EXPECT_EQ (this->hum(), hum);

        clickNext();
        EXPECT_EQ (shownPreset(), juce::String (c.following));
        EXPECT_NEAR (this->hum(), c.followingHum, kDbTolerance);
    }
}

TEST_F (WindowMemoryTest, RememberedPresetDeletedMeanwhileShowsNoName)
{
    clickNext (5);
    ASSERT_EQ (shownPreset(), "Beta");
    closeWindow();

    ASSERT_TRUE (presetsFolder.getChildFile ("Beta.quorvellepreset").deleteFile());
    openWindow();
    quorvelle_ui_test::saveRender ("window-reopened-on-deleted-preset", quorvelle_ui_test::renderComponent (editor().getPresetSelector(), 2.0f));
    EXPECT_EQ (shownPreset(), "-");
    EXPECT_EQ (editor().getPresetSelector().getCurrentName(), "-");
}
// The restored sound is what plays, so the next window starts on it as a first window does: slot A, both slots
// holding the restored state, Init named.
TEST_F (WindowMemoryTest, HostRestoreWhileClosedStartsTheNextWindowAfresh)
{
    compareWithBeta();
    closeWindow();
    restoreHostState();
    openWindow();

    EXPECT_EQ (editor().getABControl().getActiveSlot(), slotA);
    EXPECT_EQ (shownPreset(), "Init");
    clickSlot (slotB);
    EXPECT_NEAR (hum(), -33.0f, kDbTolerance);
    clickSlot (slotA);
    EXPECT_NEAR (hum(), -33.0f, kDbTolerance);
}

// An open window keeps its comparison through a restore, and the next window shows the same.
TEST_F (WindowMemoryTest, HostRestoreWhileOpenKeepsTheComparison)
{
    compareWithBeta();
    restoreHostState();
    reopenWindow();

    EXPECT_EQ (editor().getABControl().getActiveSlot(), slotB);
    clickSlot (slotA);
    EXPECT_NEAR (hum(), -26.6f, kDbTolerance);
    clickSlot (slotB);
    EXPECT_NEAR (hum(), -33.0f, kDbTolerance);
}
} // namespace
