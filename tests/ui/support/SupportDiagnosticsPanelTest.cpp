/*
 * Tests the support diagnostics panel in two ways: through its static helpers (layoutFor,
 * aboutRows, systemRows), and through a live panel built on fake services. Fakes bundles an
 * in-memory clipboard, a recording link opener, scripted file dialogs and a fixed clock, and hands
 * them to the panel as its Services. A click is simulated by sending a press and a release to a
 * button. Each test then checks what the fakes recorded or what the panel's own callbacks counted.
 * Save tests answer the pending dialog afterwards and read back the written file, even after the
 * panel is gone or when writing fails.
 */
#include "SupportTestFacts.h"

#include "support/FixedClock.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedTemporaryFolder.h"
#include "support/InMemoryClipboard.h"
#include "support/RecordingLinkOpener.h"
#include "support/ScriptedFileDialogs.h"
#include "ui/UiTestKit.h"
#include "ui/controls/DiagnosticsReport.h"
#include "ui/controls/SupportDiagnosticsPanel.h"

#include <gtest/gtest.h>

using namespace pellingworth::ui_pro::controls;
using namespace quorvelle_support_test;
using namespace quorvelle_ui_test;
using Panel = SupportDiagnosticsPanel;

namespace
{
// One fresh set per panel, so every recorded count starts at zero and nothing leaks between cases.
struct Fakes
{
    quorvelle_test::InMemoryClipboard clipboard;
    quorvelle_test::RecordingLinkOpener opener;
    quorvelle_test::ScriptedFileDialogs dialogs;
    // Starts at fixedMoment(), so report text and suggested file names are stable; the save test
    // moves clock.time later to show that the click's moment is kept.
    quorvelle_test::FixedClock clock { fixedMoment() };

    Panel::Services services() { return { clipboard, opener, dialogs, clock }; }
};

// Press and release at the same local centre point, so the button sees a click over itself and no
// drag.
void click (juce::Component& button)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    button.mouseDown (mouseAt (button, centre, centre));
    button.mouseUp (mouseAt (button, centre, centre));
}

// Shorthand for expected rectangles, in x, y, width, height order.
juce::Rectangle<int> box (int x, int y, int w, int h)
{
    return { x, y, w, h };
}
} // namespace

TEST (SupportDiagnosticsPanel, LayoutScalesFromItsOwnDesign)
{
    // At 1672 x 941 the scale is 1, so these are the design's own pixel positions.
    const auto full = Panel::layoutFor (1672, 941);
    EXPECT_EQ (full.header, box (0, 0, 1672, 96));
    EXPECT_EQ (full.about, box (40, 110, 787, 196));
    EXPECT_EQ (full.system, box (845, 110, 787, 507));
    EXPECT_EQ (full.privacy, box (40, 629, 1592, 88));
    EXPECT_EQ (full.footer, box (40, 731, 1592, 192));
    // Buttons are 389 wide with a 12 gap (40 + 389 + 12 = 441). Rows sit at 745 and 803, which is
    // 46 high plus the same 12 gap.
    const int columns[] = { 40, 441, 842, 1243 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (full.buttons[static_cast<size_t> (i)], box (columns[i % 4], i < 4 ? 745 : 803, 389, 46)) << i;
    // The close button sits alone, centred: 726 + 220 / 2 = 836, half of 1672.
    EXPECT_EQ (full.buttons[Panel::close], box (726, 865, 220, 44));

    // A field of -1 means that value is not checked for the case.
    struct Case
    {
        int width, height;
        float scale;
        int headerHeight, cardTop, buttonWidth, footerTop, privacyTop, systemHeight;
    };
    // Scale is the smaller of width / 1672 and height / 941: 836 x 470 gives 470 / 941, so the
    // header is 96 scaled down to 47. At 1672 x 1882 the scale stays 1; footer and privacy move
    // down by the extra 941 (731 + 941 = 1672), and the system card grows by it (507 + 941 =
    // 1448). A zero width or negative height falls back to scale 1.
    const Case cases[] = {
        { 836, 471, 0.5f, 48, 55, 194, -1, -1, -1 },
        { 836, 470, 470.0f / 941.0f, 47, -1, -1, -1, -1, -1 },
        { 1672, 1882, 1.0f, 96, 110, 389, 1672, 1570, 1448 },
        { 0, 500, 1.0f, 96, -1, -1, -1, -1, -1 },
        { 800, -3, 1.0f, 96, -1, -1, -1, -1, -1 },
    };
    for (const auto& c : cases)
    {
        const auto layout = Panel::layoutFor (c.width, c.height);
        // Labels each failure with the size as "WxH".
        const auto name = juce::String (c.width) + "x" + juce::String (c.height);
        EXPECT_FLOAT_EQ (layout.scale, c.scale) << name;
        EXPECT_EQ (layout.header.getHeight(), c.headerHeight) << name;
        if (c.cardTop >= 0)
        {
            EXPECT_EQ (layout.about.getY(), c.cardTop) << name;
        }
        if (c.buttonWidth >= 0)
        {
            EXPECT_EQ (layout.buttons[0].getWidth(), c.buttonWidth) << name;
        }
        if (c.footerTop >= 0)
        {
            EXPECT_EQ (layout.footer.getY(), c.footerTop) << name;
        }
        if (c.privacyTop >= 0)
        {
            EXPECT_EQ (layout.privacy.getY(), c.privacyTop) << name;
        }
        if (c.systemHeight >= 0)
        {
            EXPECT_EQ (layout.system.getHeight(), c.systemHeight) << name;
        }
    }
}

TEST (SupportDiagnosticsPanel, CardsShowTheFacts)
{
    // Rows are flat label/value pairs: name and version joined by two spaces, sample rate with one
    // decimal plus " Hz", buffer in samples, and the channel layout followed by the in and out
    // counts.
    EXPECT_EQ (Panel::aboutRows (fixedFacts()),
               juce::StringArray ({ "Plugin", "Quorvelle  v1.2.0", "Format", "CLAP", "Architecture", "x64", "Type",
                                    "Mains hum generator / FX" }));
    EXPECT_EQ (Panel::systemRows (fixedFacts()),
               juce::StringArray ({ "OS", "Linux", "CPU", "Test CPU 3000", "RAM", "16384 MB", "Host", "Standalone",
                                    "Sample rate", "44100.0 Hz", "Buffer", "512 samples", "Channels",
                                    "Stereo  (in: 2, out: 2)" }));

    // fixedFacts sets no host name and the Host value reads "Standalone"; once a name is set,
    // index 7 (the value after "Host") carries it.
    auto hosted = fixedFacts();
    hosted.hostName = "Harbourline Session";
    EXPECT_EQ (Panel::systemRows (hosted)[7], "Harbourline Session");
}

TEST (SupportDiagnosticsPanel, ButtonsInOrderWithTheirLook)
{
    Fakes fakes;
    Panel panel (fixedFacts(), fakes.services());
    panel.setSize (1672, 941);

    // Indexed by Action, so the texts also fix the buttons' order; close is last.
    const char* texts[] = { "Copy Diagnostics", "Save Diagnostics", "Contact Support", "Copy Email", "Reset DSP",
                            "Open Config Folder", "User Manual", "Quick Start", "Close" };
    const auto layout = Panel::layoutFor (1672, 941);
    for (int i = 0; i < Panel::numActions; ++i)
    {
        auto& button = panel.getButton (static_cast<Panel::Action> (i));
        EXPECT_EQ (button.getButtonText(), texts[i]);
        EXPECT_EQ (button.getParentComponent(), &panel);
        EXPECT_TRUE (button.isVisible());
        // Bounds match layoutFor at the panel's size, so setSize alone places every button.
        EXPECT_EQ (button.getBounds(), layout.buttons[static_cast<size_t> (i)]);
    }
    EXPECT_EQ (panel.getButton (Panel::contactSupport).getScheme(), IconActionButton::Scheme::primary);
    EXPECT_EQ (panel.getButton (Panel::resetDsp).getScheme(), IconActionButton::Scheme::danger);
    EXPECT_EQ (panel.getButton (Panel::close).getIcon(), ActionIcon::none);
    EXPECT_TRUE (panel.hasLogo());
    // The panel does not claim to fill its bounds, so whatever lies behind it must still be
    // painted.
    EXPECT_FALSE (panel.isOpaque());
}

TEST (SupportDiagnosticsPanel, EachActionGoesThroughItsSeam)
{
    quorvelle_test::ScopedTemporaryFolder config ("quorvelle-config");
    const auto report = buildDiagnosticsReport (fixedFacts(), fixedMoment());

    struct Outcome
    {
        juce::String clipboard;
        int copies = 0;
        juce::StringArray links;
        int folders = 0;
        int resets = 0;
        int closes = 0;
        int dialogs = 0;
    };
    struct Case
    {
        const char* name;
        Panel::Action action;
        std::function<void (SupportDiagnosticsInfo&)> change;
        Outcome expected;
    };

    // An empty list, for cases that must open no link.
    const juce::StringArray none;
    // Clearing a link or the email turns its button into a no-op: nothing is copied and nothing is
    // opened.
    const Case cases[] = {
        { "copy diagnostics", Panel::copyDiagnostics, {}, { report, 1, none, 0, 0, 0, 0 } },
        { "save diagnostics opens a dialog", Panel::saveDiagnostics, {}, { {}, 0, none, 0, 0, 0, 1 } },
        { "contact support", Panel::contactSupport, {}, { {}, 0, { "https://pellingworth.example/support" }, 0, 0, 0, 0 } },
        { "contact support without a link", Panel::contactSupport, [] (auto& i) { i.supportUrl = {}; }, { {}, 0, none, 0, 0, 0, 0 } },
        { "copy email", Panel::copyEmail, {}, { "support@pellingworth.example", 1, none, 0, 0, 0, 0 } },
        { "copy email without an address", Panel::copyEmail, [] (auto& i) { i.supportEmail = {}; }, { {}, 0, none, 0, 0, 0, 0 } },
        { "reset DSP", Panel::resetDsp, {}, { {}, 0, none, 0, 1, 0, 0 } },
        { "open config folder", Panel::openConfigFolder, {}, { {}, 0, none, 1, 0, 0, 0 } },
        { "user manual", Panel::userManual, {}, { {}, 0, { "https://pellingworth.example/quorvelle/manual" }, 0, 0, 0, 0 } },
        { "user manual without a link", Panel::userManual, [] (auto& i) { i.userManualUrl = {}; }, { {}, 0, none, 0, 0, 0, 0 } },
        { "quick start", Panel::quickStart, {}, { {}, 0, { "https://pellingworth.example/quorvelle/quick-start" }, 0, 0, 0, 0 } },
        { "quick start without a link", Panel::quickStart, [] (auto& i) { i.quickStartUrl = {}; }, { {}, 0, none, 0, 0, 0, 0 } },
        { "close", Panel::close, {}, { {}, 0, none, 0, 0, 1, 0 } },
    };

    const ScopedTimeZone zone ("UTC");
    for (const auto& c : cases)
    {
        auto info = fixedFacts();
        // Two nested folders that do not exist yet, so the open-config-folder case shows that the
        // panel creates the folder before showing it.
        info.configFolder = config.getFile().getChildFile ("Pellingworth").getChildFile ("Quorvelle");
        // Changes are applied before construction, because the panel takes its facts when it is
        // built.
        if (c.change)
            c.change (info);

        Fakes fakes;
        Panel panel (info, fakes.services());
        panel.setSize (1672, 941);
        int resets = 0, closes = 0;
        // Reset and close go through plain callbacks rather than services, so local counters
        // record them.
        panel.onResetDsp = [&resets] { ++resets; };
        panel.onClose = [&closes] { ++closes; };

        click (panel.getButton (c.action));

        EXPECT_EQ (fakes.clipboard.text, c.expected.clipboard) << c.name;
        EXPECT_EQ (fakes.clipboard.copies, c.expected.copies) << c.name;
        EXPECT_EQ (fakes.opener.links, c.expected.links) << c.name;
        EXPECT_EQ (fakes.opener.folders.size(), c.expected.folders) << c.name;
        EXPECT_EQ (resets, c.expected.resets) << c.name;
        EXPECT_EQ (closes, c.expected.closes) << c.name;
        EXPECT_EQ (static_cast<int> (fakes.dialogs.requests.size()), c.expected.dialogs) << c.name;

        // Only this case checks which folder was opened and that it now exists.
        if (c.action == Panel::openConfigFolder)
        {
            EXPECT_EQ (fakes.opener.folders.getFirst(), info.configFolder);
            EXPECT_TRUE (info.configFolder.isDirectory()) << "created before it is shown";
        }
    }
}

TEST (SupportDiagnosticsPanel, SaveWritesTheReportOfTheClickWithWindowsLineEnds)
{
    const ScopedTimeZone zone ("UTC");
    quorvelle_test::ScopedTemporaryFolder target ("quorvelle-save");
    const auto chosen = target.getFile().getChildFile ("report.txt");
    const auto cancelledName = target.getFile().getChildFile ("never.txt");

    Fakes fakes;
    // Held by a pointer so it can be destroyed while its dialog is still pending.
    auto panel = std::make_unique<Panel> (fixedFacts(), fakes.services());
    panel->setSize (1672, 941);

    // A click only records a dialog request; nothing is written until the dialog is answered.
    click (panel->getButton (Panel::saveDiagnostics));
    ASSERT_EQ (fakes.dialogs.requests.size(), 1u);
    const auto& request = fakes.dialogs.requests.front();
    EXPECT_EQ (request.title, "Save diagnostics");
    EXPECT_EQ (request.patterns, "*.txt");
    EXPECT_EQ (request.mode, pellingworth::platform::FileDialogs::Mode::save);
    // Suggested in the home folder, named from the click's moment as seen under the UTC zone set
    // above.
    EXPECT_EQ (request.initialFile,
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Quorvelle-diagnostics-20261213-221307.txt"));

    // The facts are those of the click, even when the dialog is answered later and the panel is gone by then.
    fakes.clock.time = fixedMoment() + juce::RelativeTime::hours (1);
    // The answer below must still write the file with no panel alive.
    panel.reset();
    ASSERT_TRUE (fakes.dialogs.answer (chosen));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (chosen.loadFileAsData (bytes));
    const auto written = bytes.toString();
    // The report for the click's moment, not the clock's later time, with every LF turned into
    // CRLF.
    const auto expected = buildDiagnosticsReport (fixedFacts(), fixedMoment()).replace ("\n", "\r\n");
    EXPECT_EQ (written, expected);
    // Splitting on "\n" gives 19 tokens with the last one empty, which shows that the final line
    // is ended too.
    EXPECT_EQ (juce::StringArray::fromTokens (written, "\n", {}).size(), 19); // 18 lines, each ended
    // 0xef is the first byte of a UTF-8 byte-order mark.
    EXPECT_NE (static_cast<unsigned char> (written[0]), 0xef) << "no byte-order mark";

    Fakes again;
    Panel second (fixedFacts(), again.services());
    click (second.getButton (Panel::saveDiagnostics));
    // An empty File stands for a cancelled dialog: nothing may be written, and the folder keeps
    // only report.txt.
    ASSERT_TRUE (again.dialogs.answer (juce::File()));
    EXPECT_FALSE (cancelledName.exists());
    EXPECT_EQ (target.getFile().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST (SupportDiagnosticsPanel, SaveOnAFullDiskLeavesTheChosenFileAsItWas)
{
    // The cap has to be smaller than the report so that the write fails partway through.
    constexpr rlim_t kRoomOnDisk = 64; // bytes: less than the report

    quorvelle_test::ScopedTemporaryFolder target ("quorvelle-full-disk");
    const auto chosen = target.getFile().getChildFile ("report.txt");
    const juce::String previous ("The report saved last week.\r\n");
    // Existing content that must survive the failed save.
    ASSERT_TRUE (chosen.replaceWithText (previous));

    Fakes fakes;
    Panel panel (fixedFacts(), fakes.services());
    panel.setSize (1672, 941);
    click (panel.getButton (Panel::saveDiagnostics));

    {
        // The size cap holds only inside this block, so the dialog answer, and the write it
        // triggers, happen under it.
        const quorvelle_test::FileSizeLimit fullDisk (kRoomOnDisk);
        // The answer itself still succeeds; the failure shows only in the file's content.
        ASSERT_TRUE (fakes.dialogs.answer (chosen));
    }

    EXPECT_EQ (chosen.loadFileAsString(), previous);
    EXPECT_EQ (target.getFile().getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file left behind";
}

TEST (SupportDiagnosticsPanel, RendersAtTwoSizes)
{
    auto hosted = fixedFacts();
    hosted.hostName = "Harbourline Session";
    hosted.configFolder = juce::File ("/home/user/.config/Pellingworth/Quorvelle");

    struct Case
    {
        const char* name;
        int width, height;
    };
    // Full design size and half size; the names become the saved render files.
    const Case cases[] = { { "support-panel-1672x941", 1672, 941 }, { "support-panel-836x471", 836, 471 } };

    for (const auto& c : cases)
    {
        Fakes fakes;
        Panel panel (hosted, fakes.services());
        panel.setSize (c.width, c.height);
        const auto image = renderComponent (panel);
        saveRender (c.name, image);

        const auto layout = Panel::layoutFor (c.width, c.height);
        // Samples two pixels in from the top and bottom corners against different colours, so the
        // background must change from top to bottom.
        EXPECT_LE (channelDistance (image.getPixelAt (2, 2), juce::Colour (0xff15171a)), 2) << c.name;
        EXPECT_LE (channelDistance (image.getPixelAt (2, c.height - 2), juce::Colour (0xff0c0d0f)), 2) << c.name;

        const auto primary = layout.buttons[Panel::contactSupport];
        // Sampled just inside the primary button's top-left, where its fill lies, with a tight
        // tolerance.
        EXPECT_LE (channelDistance (image.getPixelAt (primary.getX() + 4, primary.getY() + 3), juce::Colour (0xfff67f2d)), 3)
            << c.name;
        const auto danger = layout.buttons[Panel::resetDsp];
        // Sampled on the danger button's top edge, where blending with the border calls for a wide
        // tolerance.
        EXPECT_LE (channelDistance (image.getPixelAt (danger.getX() + danger.getWidth() / 2, danger.getY()), juce::Colour (0xffff4d4f)), 60)
            << c.name;

        const auto card = layout.system;
        // Some pixel in the system card must be near the value colour, which proves the values
        // were drawn.
        EXPECT_TRUE (containsColour (image.getClippedImage (card), juce::Colour (0xffeeeeee), 20)) << c.name << ": values drawn";
        // The header must contain the colour that the maker logo's ring and dot use.
        EXPECT_TRUE (containsColour (image.getClippedImage (layout.header), juce::Colour (0xfff67f2d), 10)) << c.name;
    }
}
