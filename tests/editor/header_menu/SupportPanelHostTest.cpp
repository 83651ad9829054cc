/*
 * Checks the glue that opens the support and diagnostics panel. It covers how the panel's info is
 * put together from the product description, the processor and the machine facts, where the config
 * folder lies, and how long the panel lives inside a slide-in overlay. The Rig builds a parent
 * window holding the overlay, a clock stepped by hand and fakes for the clipboard, link opener,
 * file dialogs and time, then hands them all to the host. A close runs through the overlay's
 * onPanelClosed callback back into the host, so a panel is gone only after its slide-out has
 * settled.
 */
#include "editor/MakerContacts.h"
#include "editor/SupportPanelHost.h"
#include "processor/QuorvelleAudioProcessor.h"
#include "support/FixedClock.h"
#include "support/FixedMachineFacts.h"
#include "support/InMemoryClipboard.h"
#include "support/RecordingLinkOpener.h"
#include "support/ScriptedFileDialogs.h"

#include <gtest/gtest.h>

using namespace pellingworth::quorvelle;
using Panel = pellingworth::ui_pro::controls::SupportDiagnosticsPanel;

namespace
{
// A window-sized parent with the overlay, a clock stepped by hand and the fakes the panel acts through.
struct Rig
{
    // Members are built in declaration order, so now, the overlay, the processor, the fakes and
    // the clock all exist before host takes references to them; host must stay declared last.
    Rig()
    {
        window.setBounds (0, 0, 836, 434);
        window.addChildComponent (overlay);
        overlay.setBounds (window.getLocalBounds());
        // The host hears of a finished slide-out only through this callback, and the checks after
        // a close depend on it.
        overlay.onPanelClosed = [this] (juce::Component* panel) { host.panelClosed (panel); };
        machine.hostName = "Harbourline Session";
    }

    // Lets the slide run to its end, as the overlay's timer would.
    void settle()
    {
        // The overlay reads time only through the lambda returning now, so one large jump followed
        // by a single timer tick completes the animation without real waiting.
        now += 1000.0;
        overlay.timerCallback();
    }

    double now = 0.0;
    juce::Component window;
    // Captures this and reads now on each call, which is why now is declared above the overlay.
    pellingworth::ui_pro::overlays::SlideInOverlay overlay { [this] { return now; } };
    QuorvelleAudioProcessor processor;
    quorvelle_test::FixedMachineFacts machine;
    quorvelle_test::InMemoryClipboard clipboard;
    quorvelle_test::RecordingLinkOpener opener;
    quorvelle_test::ScriptedFileDialogs dialogs;
    quorvelle_test::FixedClock clock { juce::Time (2026, 11, 13, 22, 13, 7, 45, false) };
    SupportPanelHost host { overlay, processor, machine, { clipboard, opener, dialogs, clock } };
};
// What a click on the button runs.
void press (juce::Button& button)
{
    // Runs the handler directly and synchronously, with no message loop; the button must already
    // have a handler, or calling the empty std::function throws.
    button.onClick();
}
} // namespace

TEST (SupportPanelHost, InfoFromProductProcessorAndMachine)
{
    QuorvelleAudioProcessor processor;
    // The 128 set here is the value bufferSize must carry through makeInfo.
    processor.setRateAndBufferSizeDetails (44100.0, 128);
    quorvelle_test::FixedMachineFacts machine;
    machine.hostName = "Harbourline Session";

    auto product = defaultProductInfo();
    const auto folder = juce::File ("/home/someone/.config/Pellingworth/Quorvelle");
    auto info = SupportPanelHost::makeInfo (processor, machine, product, folder);

    EXPECT_EQ (info.productName, product.name);
    EXPECT_EQ (info.version, product.version);
    // The instance and machine facts come through (each is tested with SupportFacts).
    EXPECT_EQ (info.hostName, "Harbourline Session");
    EXPECT_EQ (info.bufferSize, 128);
    EXPECT_EQ (info.supportUrl, product.supportUrl);
    // The support address comes from the fixed constant, not from the product description.
    EXPECT_EQ (info.supportEmail, kSupportEmail);
    EXPECT_EQ (info.userManualUrl, product.userManualUrl);
    EXPECT_EQ (info.quickStartUrl, product.quickStartUrl);
    EXPECT_EQ (info.configFolder, folder);

    // Without a support link the website stands in; an empty quick-start link stays empty.
    product.supportUrl = {};
    product.quickStartUrl = {};
    info = SupportPanelHost::makeInfo (processor, machine, product, folder);
    EXPECT_EQ (info.supportUrl, product.websiteUrl);
    EXPECT_TRUE (info.quickStartUrl.isEmpty());
}

TEST (SupportPanelHost, ConfigFolderIsTheMakersFolderInTheUsersConfiguration)
{
    // configFolder is static, so it is checked without a rig; the expected path is the user
    // application data directory, then a maker folder, then the product folder.
    const auto folder = SupportPanelHost::configFolder();
    EXPECT_EQ (folder.getFileName(), "Quorvelle");
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "Pellingworth");
    EXPECT_EQ (folder.getParentDirectory().getParentDirectory(), juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}

TEST (SupportPanelHost, OnePanelAtATimeResetKeepsItOpenCloseDeletesIt)
{
    Rig rig;
    int resets = 0;
    rig.host.onResetDsp = [&resets] { ++resets; };

    // open builds the panel and hands it to the overlay; settle then finishes the slide-in before
    // the second open.
    rig.host.open();
    auto* panel = rig.host.getPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (rig.overlay.getCurrentPanel(), panel);
    EXPECT_EQ (panel->getInfo().hostName, "Harbourline Session");
    rig.settle();

    rig.host.open(); // "Support..." again while it shows
    // A second open while a panel shows reuses that panel instead of building another.
    EXPECT_EQ (rig.host.getPanel(), panel);

    press (panel->getButton (Panel::resetDsp));
    EXPECT_EQ (resets, 1);
    // Resetting the processing leaves the panel on screen.
    EXPECT_EQ (rig.overlay.getCurrentPanel(), panel);

    press (panel->getButton (Panel::openConfigFolder));
    ASSERT_EQ (rig.opener.folders.size(), 1);
    // The folder button goes through the link opener, which records the folder instead of opening
    // it.
    EXPECT_EQ (rig.opener.folders[0], SupportPanelHost::configFolder());

    press (panel->getButton (Panel::close));
    rig.settle();
    // Only after the slide-out has settled does the host let go of its panel.
    EXPECT_EQ (rig.host.getPanel(), nullptr);
    EXPECT_EQ (rig.overlay.getCurrentPanel(), nullptr);

    rig.host.open(); // a fresh panel after the last one slid out
    EXPECT_NE (rig.host.getPanel(), nullptr);
}
