/*
 * Tests the footer readouts: text formatting for sample rate, CPU load, output mode and
 * oversampling, their default sizes, and the oversampling control's popup list. ModeOwner supplies
 * callbacks that report the current mode and whether choosing is allowed, and that log each chosen
 * mode. FooterHost nests the control in a bar inside an editor-sized host, so list placement can
 * be checked in host coordinates. The last test checks that owner callbacks may rebuild or destroy
 * the control in the middle of a selection.
 */
#include "ControlsTestKit.h"

#include "ui/controls/CpuUsageControl.h"
#include "ui/controls/OutputModeControl.h"
#include "ui/controls/OversamplingControl.h"
#include "ui/controls/SampleRateControl.h"

#include <gtest/gtest.h>

#include <limits>

namespace controls = pellingworth::ui_pro::controls;
using namespace quorvelle_ui_test;

namespace
{

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST (FooterReadouts, TextTable)
{
    // A NaN, negative, zero or infinite rate shows the 48.0 kHz fallback. Finite rates are held
    // between 1.0 and 384.0 kHz (500 Hz gives 1.0, 1e6 gives 384.0) and shown with one decimal.
    const std::pair<double, const char*> rates[] {
        { kNaN, "48.0 kHz" }, { -1.0, "48.0 kHz" }, { 0.0, "48.0 kHz" }, { kInf, "48.0 kHz" }, { 500.0, "1.0 kHz" },
        { 1.0e6, "384.0 kHz" }, { 44100.0, "44.1 kHz" }, { 96000.0, "96.0 kHz" }, { 88200.0, "88.2 kHz" },
    };
    controls::SampleRateControl sampleRate;
    for (const auto& [hz, text] : rates)
    {
        sampleRate.setSampleRate (hz);
        EXPECT_EQ (sampleRate.getValueText(), text) << hz;
        EXPECT_EQ (controls::SampleRateControl::formatSampleRate (hz), text) << hz;
    }
    // The description joins the label and the last value shown with a newline.
    EXPECT_EQ (sampleRate.getDescription(), "SR\n88.2 kHz");

    // Non-finite and negative loads show 0.0%, large ones stop at 999.9%, and the rest round to
    // one decimal: 12.46 gives 12.5 and 12.44 gives 12.4.
    const std::pair<float, const char*> loads[] {
        { std::numeric_limits<float>::quiet_NaN(), "0.0%" }, { -3.0f, "0.0%" }, { 1500.0f, "999.9%" },
        { 12.46f, "12.5%" }, { 12.44f, "12.4%" }, { std::numeric_limits<float>::infinity(), "0.0%" },
    };
    controls::CpuUsageControl cpu;
    for (const auto& [percent, text] : loads)
    {
        cpu.setCpuPercent (percent);
        EXPECT_EQ (cpu.getValueText(), text) << percent;
    }
    EXPECT_EQ (cpu.getDescription(), "CPU:\n0.0%");

    // Out-of-range modes give empty text rather than a clamped name.
    const std::pair<int, const char*> modes[] { { 0, "Mono" }, { 1, "Stereo" }, { 2, "Multi" }, { 5, "" }, { -1, "" } };
    controls::OutputModeControl output;
    for (const auto& [mode, text] : modes)
    {
        output.setMode (mode);
        EXPECT_EQ (output.getModeText(), text) << mode;
    }
    EXPECT_EQ (output.getDescription(), "OUT:\n");

    // Unknown mode 7 has no name yet still has factor 2, so its row reads " (2x)".
    const std::tuple<int, const char*, int, const char*> oversampling[] {
        { 0, "Live", 1, "Live (1x)" }, { 1, "Design", 2, "Design (2x)" }, { 2, "Mix", 4, "Mix (4x)" },
        { 3, "Master", 8, "Master (8x)" }, { 7, "", 2, " (2x)" },
    };
    for (const auto& [mode, name, factor, row] : oversampling)
    {
        EXPECT_EQ (controls::OversamplingControl::getModeName (mode), name);
        EXPECT_EQ (controls::OversamplingControl::getModeFactor (mode), factor);
        EXPECT_EQ (controls::OversamplingControl::getRowLabel (mode), row);
    }
    // Highest factor first, the order in which the list's rows run top to bottom.
    EXPECT_EQ (controls::OversamplingControl::getDisplayModes(), (std::array<int, 4> { 3, 2, 1, 0 }));
}

TEST (FooterReadouts, SizesAndOutputSelector)
{
    controls::SampleRateControl sampleRate;
    controls::CpuUsageControl cpu;
    controls::OutputModeControl output;
    controls::OversamplingControl oversampling;
    // These sizes come from the constructors, before any setSize.
    EXPECT_EQ (sampleRate.getBounds(), juce::Rectangle<int> (0, 0, 82, 44));
    EXPECT_EQ (cpu.getBounds(), juce::Rectangle<int> (0, 0, 72, 44));
    EXPECT_EQ (output.getBounds(), juce::Rectangle<int> (0, 0, 174, 44));
    EXPECT_EQ (oversampling.getBounds(), juce::Rectangle<int> (0, 0, 72, 44));
    EXPECT_EQ (output.getSelector().getBounds(), juce::Rectangle<int> (76, 0, 96, 44));
    output.setSize (300, 60);
    // The selector keeps its place at x 76, 96 wide, when the control grows.
    EXPECT_EQ (output.getSelector().getBounds(), juce::Rectangle<int> (76, 0, 96, 44));

    sampleRate.setSampleRate (44100.0);
    cpu.setCpuPercent (12.5f);
    saveRender ("footer-sample-rate", renderComponent (sampleRate, 3.0f));
    saveRender ("footer-cpu", renderComponent (cpu, 3.0f));
    output.setSize (174, 44);
    saveRender ("footer-output-mode-with-selector", renderComponent (output, 3.0f));
    const auto withSelector = renderComponent (output);
    output.setSelectorVisible (false);
    saveRender ("footer-output-mode", renderComponent (output, 3.0f));
    // Hiding the selector must change the render.
    EXPECT_FALSE (imagesEqual (withSelector, renderComponent (output)));
}

struct ModeOwner
{
    // Mode starts at 2 (Mix, 4x). A selection is logged and becomes current, so the control's text
    // follows it.
    int mode = 2;
    bool enabled = true;
    juce::Array<int> chosen;

    controls::OversamplingControl::Callbacks callbacks()
    {
        return { [this] { return mode; }, [this] (int m) { chosen.add (m); mode = m; }, [this] { return enabled; } };
    }
};

// The footer bar holds the control; the list goes over the bar's parent, the editor-sized host.
struct FooterHost
{
    FooterHost()
    {
        host.setBounds (0, 0, 800, 600);
        // The bar fills the bottom 60 px of the 800×600 host, so the control at (700, 8) in the
        // bar sits at (700, 548) in the host.
        bar.setBounds (0, 540, 800, 60);
        host.addAndMakeVisible (bar);
        control.setTopLeftPosition (700, 8);
        bar.addAndMakeVisible (control);
    }

    juce::Component host;
    juce::Component bar;
    controls::OversamplingControl control;
};

TEST (OversamplingControl, ChoosingAMode)
{
    ModeOwner owner;
    FooterHost footer;
    auto& control = footer.control;
    control.setCallbacks (owner.callbacks());
    EXPECT_TRUE (control.isInteractive());
    EXPECT_EQ (control.getValueText(), "4x");

    clickAt (control, { 30.0f, 20.0f });
    ASSERT_TRUE (control.isPopupOpen());
    auto* popup = control.getPopup();
    EXPECT_EQ (popup->getParentComponent(), &footer.host);
    EXPECT_EQ (popup->getBounds(), footer.host.getLocalBounds());
    const auto box = control.getPopupBounds();
    // The right edge is 772 = 700 + the control's 72 width, and the bottom is 548 − 8 = 540, an 8
    // px gap above the control, giving a 180×168 box.
    EXPECT_EQ (box, juce::Rectangle<int> (772 - 180, 548 - 8 - 168, 180, 168)) << "above the control, right-aligned";
    saveRender ("oversampling-list-mix-current", renderComponent (footer.host).getClippedImage (box.expanded (4)).rescaled (box.getWidth() * 3 + 24, box.getHeight() * 3 + 24));

    // Rows top to bottom: Master, Mix, Design, Live. A click on the current Mix row leaves the list open.
    const auto rowCentre = [&] (int row) { return popup->getRowBounds (row).getCentre().toFloat(); };
    // Row 1 is Mix, the current mode.
    clickAt (*popup, rowCentre (1));
    EXPECT_TRUE (control.isPopupOpen());
    EXPECT_TRUE (owner.chosen.isEmpty());

    // Row 3 is Live, mode 0. It is reported once, becomes current as 1x, and closes the list.
    clickAt (*popup, rowCentre (3));
    EXPECT_EQ (owner.chosen, juce::Array<int> ({ 0 }));
    EXPECT_FALSE (control.isPopupOpen());
    EXPECT_EQ (control.getValueText(), "1x");

    // A disabled owner or component opens nothing.
    owner.enabled = false;
    // The owner's enabled callback returns false, so the click opens nothing.
    clickAt (control, { 30.0f, 20.0f });
    EXPECT_FALSE (control.isPopupOpen());
    owner.enabled = true;
    control.setEnabled (false);
    clickAt (control, { 30.0f, 20.0f });
    // A disabled component refuses openPopup as well, and no popup object is left behind.
    control.openPopup();
    EXPECT_FALSE (control.isPopupOpen());
    EXPECT_EQ (control.getPopup(), nullptr);
}

TEST (OversamplingControl, FixedFactorIsAPlainReadout)
{
    // Any factor of 1 or less reads 1x. A fixed factor turns the control into a plain readout with
    // no list, even when callbacks are set.
    const std::pair<int, const char*> cases[] { { 1, "1x" }, { 0, "1x" }, { -3, "1x" }, { 4, "4x" } };
    for (const auto& [factor, text] : cases)
    {
        ModeOwner owner;
        controls::OversamplingControl control;
        control.setCallbacks (owner.callbacks());
        control.setMaximumFactor (factor);
        EXPECT_EQ (control.getValueText(), text) << factor;
        EXPECT_FALSE (control.isInteractive());
        clickAt (control, { 30.0f, 20.0f });
        EXPECT_FALSE (control.isPopupOpen());
    }

    controls::OversamplingControl fixed;
    fixed.setMaximumFactor (1);
    const auto plain = renderComponent (fixed);
    saveRender ("oversampling-fixed-1x", renderComponent (fixed, 3.0f));
    ModeOwner owner;
    controls::OversamplingControl interactive;
    interactive.setCallbacks (owner.callbacks());
    interactive.setMaximumFactor (1);
    // A control with callbacks but a fixed factor of 1 draws the same as one with none.
    EXPECT_TRUE (imagesEqual (plain, renderComponent (interactive)));
    // After the callbacks are set again, the render is expected to show the owner's 4x and the
    // chevron colour, so new callbacks lift the fixed factor.
    interactive.setCallbacks (owner.callbacks());
    saveRender ("oversampling-interactive-4x", renderComponent (interactive, 3.0f));
    EXPECT_TRUE (containsColour (renderComponent (interactive, 3.0f), juce::Colour (0xff8f9aa3), 10)) << "chevron";

    controls::OversamplingControl byMode;
    byMode.setFixedMode (3);
    // Fixed mode 3 reads 8x, matching getModeFactor(3).
    EXPECT_EQ (byMode.getValueText(), "8x");
}

TEST (OversamplingControl, ListPlacementStaysInsideTheHost)
{
    FooterHost footer;
    ModeOwner owner;
    footer.control.setCallbacks (owner.callbacks());
    footer.bar.setBounds (0, 0, 800, 60);
    footer.control.setTopLeftPosition (20, 4);
    // Right-aligned above the control, the box would start at (20+72−180, 4−8−168) = (−88, −172).
    // Both coordinates are pulled in to 12 from the host's edges.
    EXPECT_EQ (footer.control.getPopupBounds(), juce::Rectangle<int> (12, 12, 180, 168)) << "at the top: 12 below the host's top";
}

TEST (OversamplingControl, OwnerMayRebuildOrDeleteFromItsCallbacks)
{
    ModeOwner owner;
    FooterHost footer;
    auto& control = footer.control;
    int closed = 0;
    control.onPopupClosed = [&] { ++closed; };
    auto callbacks = owner.callbacks();
    // The callback turns the control into a fixed 1x readout while the control is still handling
    // the selection.
    callbacks.onModeSelected = [&] (int) { control.setMaximumFactor (1); };
    control.setCallbacks (callbacks);
    control.openPopup();
    EXPECT_TRUE (control.selectMode (3));
    EXPECT_EQ (control.getValueText(), "1x") << "the owner's fixed factor wins";
    // The list closed exactly once.
    EXPECT_EQ (closed, 1);

    auto doomed = std::make_unique<controls::OversamplingControl>();
    footer.bar.addAndMakeVisible (*doomed);
    auto deleting = owner.callbacks();
    // The callback destroys the control in the middle of selectMode, which must return true
    // without touching it afterwards.
    deleting.onModeSelected = [&] (int) { doomed.reset(); };
    doomed->setCallbacks (deleting);
    doomed->openPopup();
    EXPECT_TRUE (doomed->selectMode (0)); // under AddressSanitizer any touch of the freed control fails the run
    EXPECT_EQ (doomed, nullptr);

    // Deleting a control with its list open frees the list and calls nothing.
    auto open = std::make_unique<controls::OversamplingControl>();
    footer.bar.addAndMakeVisible (*open);
    open->setCallbacks (owner.callbacks());
    open->onPopupClosed = [&] { ++closed; };
    open->openPopup();
    ASSERT_TRUE (open->isPopupOpen());
    open.reset();
    EXPECT_EQ (closed, 1);
    // The list, parented to the host, went away with its control.
    EXPECT_EQ (footer.host.getNumChildComponents(), 1) << "only the bar is left";
}

} // namespace
