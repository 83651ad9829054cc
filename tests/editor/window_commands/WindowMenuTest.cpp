/*
 * Tests the window's header menu and support panel through an editor wired to fakes. The menu rows
 * must match the items built from the product info, and link items open their URLs through the
 * recording opener. Reset returns to Init, and Support opens a single panel whose buttons copy,
 * open, save and reset through the fakes. Renders are saved for a person to inspect. The last test
 * closes the window while the panel's save dialog is still open and answers the dialog afterwards.
 */
#include "WindowCommandsTestKit.h"

#include "../EditorTestKit.h"
#include "editor/HeaderMenu.h"
#include "editor/ProductInfo.h"
#include "editor/SupportPanelHost.h"
#include "ui/UiTestKit.h"
#include "ui/controls/DiagnosticsReport.h"

using namespace quorvelle_window_test;
using Panel = pellingworth::ui_pro::controls::SupportDiagnosticsPanel;

namespace
{
constexpr int kSlideMs = 700; // longer than the overlay's slide

void press (juce::Button& button)
{
    // Calls onClick directly, bypassing mouse handling, so the action runs at once without the
    // window being on the desktop.
    button.onClick();
}
} // namespace

TEST_F (WindowTest, HeaderMenuRowsAndChoices)
{
    auto& menu = editor->getMenu();
    const auto expected = pellingworth::quorvelle::HeaderMenu::buildItems (pellingworth::quorvelle::getProductInfo());
    ASSERT_EQ (menu.getItems().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (menu.getItems()[i].id, expected[i].id);

    editor->setSize (1672, 868);
    menu.openPopup();
    ASSERT_TRUE (menu.isPopupOpen());
    quorvelle_ui_test::saveRender ("window-header-menu-1672x868", quorvelle_ui_test::renderComponent (*editor));
    menu.closePopup();

    const auto& product = pellingworth::quorvelle::getProductInfo();
    struct Case
    {
        const char* id;
        juce::String link;
    };
    const Case links[] = { { "quickstart", product.quickStartUrl },
                           { "manual", product.userManualUrl },
                           { "website", product.websiteUrl },
                           { "eula", "https://pellingworth.example/en/eula" } };
    // Each link row must open exactly one link, the one from the product info; the EULA row's link
    // is fixed here instead.
    for (const auto& c : links)
    {
        opener.links.clear();
        EXPECT_TRUE (menu.selectById (c.id)) << c.id;
        EXPECT_EQ (opener.links, juce::StringArray (c.link)) << c.id;
    }

    // About informs only; nothing opens.
    opener.links.clear();
    menu.selectById ("about");
    EXPECT_TRUE (opener.links.isEmpty());
    EXPECT_EQ (editor->getSupportPanel(), nullptr);

    // Reset to Init from a changed, unlinked start.
    editor->getPresetCommands().loadVisiblePreset (row ("PSU Buzz"));
    setPlain ("link", 0.0f);
    setPlain ("inGain1", 3.0f);
    EXPECT_TRUE (menu.selectById ("reset"));
    EXPECT_FLOAT_EQ (plain ("inGain1"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("link"), 1.0f);
    EXPECT_EQ (editor->getPresetSelector().getCurrentName(), "Init");

    // Support opens one panel however often it is chosen.
    EXPECT_TRUE (menu.selectById ("support"));
    auto* panel = editor->getSupportPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (editor->getOverlay().getCurrentPanel(), panel);
    // A second choice must return the same panel pointer rather than open another.
    menu.selectById ("support");
    EXPECT_EQ (editor->getSupportPanel(), panel);
}

TEST_F (WindowTest, SupportPanelFactsAndActions)
{
    machine.hostName = "Harbourline Session";
    machine.osName = "Linux";
    machine.cpuName = "Test CPU 3000";
    machine.ramMb = 32768;
    processor.setRateAndBufferSizeDetails (48000.0, 256);

    editor->openSupportPanel();
    auto* panel = editor->getSupportPanel();
    ASSERT_NE (panel, nullptr);
    const auto& info = panel->getInfo();
    EXPECT_EQ (info.productName, pellingworth::quorvelle::getProductInfo().name);
    EXPECT_EQ (info.pluginFormat, "Unknown"); // a processor made outside a plug-in wrapper
    EXPECT_EQ (info.hostName, "Harbourline Session");
    EXPECT_EQ (info.osName, "Linux");
    EXPECT_EQ (info.ramMb, 32768);
    EXPECT_EQ (info.sampleRate, 48000.0);
    EXPECT_EQ (info.bufferSize, 256);
    EXPECT_EQ (info.configFolder, pellingworth::quorvelle::SupportPanelHost::configFolder());
    // Messages are pumped past the slide so the panel reaches its final bounds, which fill the
    // editor.
    quorvelle_editor_test::pumpMessages (kSlideMs);
    EXPECT_EQ (panel->getBounds(), editor->getLocalBounds());
    quorvelle_ui_test::saveRender ("window-support-panel-836x434", quorvelle_ui_test::renderComponent (*editor));

    press (panel->getButton (Panel::copyDiagnostics));
    // The report is built from the same info and the fixed clock's time, so the copied text must
    // match exactly.
    EXPECT_EQ (clipboard.text, pellingworth::ui_pro::controls::buildDiagnosticsReport (info, clock.time));

    press (panel->getButton (Panel::contactSupport));
    EXPECT_EQ (opener.links, juce::StringArray (info.supportUrl));

    press (panel->getButton (Panel::saveDiagnostics));
    ASSERT_EQ (dialogs.requests.size(), 1u);
    EXPECT_EQ (dialogs.requests[0].mode, pellingworth::platform::FileDialogs::Mode::save);
    // Answering with an empty file settles the one request and closes the scripted dialog.
    dialogs.answer ({});

    press (panel->getButton (Panel::openConfigFolder));
    ASSERT_EQ (opener.folders.size(), 1);
    EXPECT_TRUE (opener.folders[0].isDirectory());

    // Reset DSP resets every parameter and leaves the panel open.
    setPlain ("humLevel1", -12.0f);
    press (panel->getButton (Panel::resetDsp));
    // -30 is the humLevel1 value a full reset is expected to give.
    EXPECT_FLOAT_EQ (plain ("humLevel1"), -30.0f);
    EXPECT_EQ (editor->getSupportPanel(), panel);

    // Close slides it out; the window then deletes it, and the next one is new.
    press (panel->getButton (Panel::close));
    quorvelle_editor_test::pumpMessages (kSlideMs);
    EXPECT_EQ (editor->getSupportPanel(), nullptr);
    EXPECT_FALSE (editor->getOverlay().isVisible());
    editor->openSupportPanel();
    EXPECT_NE (editor->getSupportPanel(), nullptr);
}

TEST_F (WindowTest, ClosingTheWindowWithTheSupportPanelOpen)
{
    editor->openSupportPanel();
    // The save dialog is left open, so the panel's completion is still pending when the editor is
    // destroyed below.
    press (editor->getSupportPanel()->getButton (Panel::saveDiagnostics));
    ASSERT_TRUE (dialogs.isOpen());
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    quorvelle_editor_test::pumpMessages (100);
    // The dialog answers after the window is gone: the panel's completion keeps only the report text.
    const auto target = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("late-diagnostics.txt");
    EXPECT_TRUE (dialogs.answer (target));
    EXPECT_TRUE (target.existsAsFile());
    // The file is removed so that repeated runs start without it.
    target.deleteFile();
}
