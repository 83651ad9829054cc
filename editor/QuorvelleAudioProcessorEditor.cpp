/*
 * The plug-in window: a fixed design-size canvas (content) is laid out in design coordinates and
 * scaled by one affine transform to fit the window, with a lane panel per channel (chart, meter
 * strip, power button, three knob groups), a scaffold for routing, bypass and gains, a header
 * holding the preset selector, undo/redo, A/B, copy/paste and menu, and a footer of readouts.
 * Parameter listeners only flag an inbox; the message-thread update or the timer then relayouts
 * for the new routing. Each mouse press opens its own undo transaction, and the routing undo marks
 * decide whether link and M/S may change on undo. Preset, A/B, paste and init commands all end in
 * refreshAfterStateChange.
 */
#include "editor/QuorvelleAudioProcessorEditor.h"

#include "editor/CaptionLabelStyle.h"
#include "editor/FactoryBank.h"
#include "editor/ProductInfo.h"
#include "engine/core/ParameterIds.h"
#include "engine/core/ParameterTree.h"
#include "platform/UserFolders.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <cmath>

namespace
{
namespace style = pellingworth::ui_pro::style;
using pellingworth::quorvelle::getProductInfo;

// Lower bound for the content scale, so a window of zero width or height still gets a usable,
// non-zero transform.
constexpr float kMinUiScale = 0.01f;
constexpr int kFooterLift = 83; // the token canvas is 951 high, the editor's 868: the footer band moves up by the difference
constexpr int kPanelGap = 8;
constexpr int kLaneX = 12;
constexpr int kLaneWidth = 1368;
constexpr int kLaneTop = 78;
constexpr int kLaneRowHeight = 348;
constexpr int kLanePitch = 356;
// The first lane in linked stereo covers both rows and the gap between them: 356 + 348 = 704.
constexpr int kLinkedLaneHeight = kLanePitch + kLaneRowHeight;
// The routing and gain side panel starts right of the lanes: 12 + 1368 + 8 = 1388.
constexpr int kSidePanelX = kLaneX + kLaneWidth + kPanelGap;
constexpr int kPowerButtonOffset = 24;
constexpr int kPowerButtonTop = 80;
constexpr int kPowerButtonSize = 26;
constexpr int kEnabledLabelGap = 5;
constexpr int kEnabledLabelWidth = 80;
constexpr int kMeterStripMaxWidth = 90;
constexpr int kControlRowOffset = 22;
constexpr int kControlRowHeight = 128;
constexpr int kControlPanelGap = 6;
constexpr int kLaneKnobSize = 64;
constexpr int kMixKnobSize = 42;
constexpr float kMeterFloorDb = -60.0f;

const juce::Colour kHumMeterColour { 0xff5d666b };

constexpr int kPresetSelectorX = 1090;
constexpr int kPresetSelectorWidth = 260;

constexpr int kUndoRedoX = 1362;
constexpr int kABControlX = 1454;
constexpr int kCopyPasteGap = 6;

// These four rectangles are footer slots, handed to footer.setSlot in the constructor.
const juce::Rectangle<int> kLatencySlot { 124, 6, 80, 44 };
const juce::Rectangle<int> kSampleRateSlot { 212, 6, 100, 44 };
const juce::Rectangle<int> kOutputModeSlot { 1370, 6, 130, 44 };
const juce::Rectangle<int> kCpuUsageSlot { 1510, 6, 72, 44 };
// These four are placed directly on the design canvas in resized, not through the footer's slots.
const juce::Rectangle<int> kOversamplingBounds { 24, 806, 104, 44 };
const juce::Rectangle<int> kHumMetersBounds { 332, 804, 505, 48 };
const juce::Rectangle<int> kOutMetersBounds { 857, 804, 505, 48 };
const juce::Rectangle<int> kVersionLabelBounds { 1604, 826, 46, 18 };

// The tables below keep accent roles as plain ints; this converts one to the style enum and
// fetches its colour.
juce::Colour accentOf (int role)
{
    return style::accentColour (static_cast<style::AccentColorRole> (role));
}

// Per channel mode: linked stereo, left/right, mid/side.
struct LaneLook
{
    const char* title;
    int role;
};

// Indexed by getChannelMode's result, so the row order must match the mode values: first the lane
// panel title and accent role.
constexpr LaneLook kFirstLaneLook[] { { "STEREO", 16 }, { "LEFT", 3 }, { "MID", 9 } };
constexpr LaneLook kSecondLaneLook[] { { "RIGHT", 6 }, { "RIGHT", 6 }, { "SIDE", 12 } };
// One accent role per knob group (LEVEL, COLOR, MOTION) of each lane; the second lane's roles are
// applied only when not linked.
constexpr int kFirstLaneGroupRoles[][3] { { 14, 0, 1 }, { 2, 3, 4 }, { 8, 9, 10 } };
constexpr int kSecondLaneGroupRoles[][3] { { 5, 6, 7 }, { 5, 6, 7 }, { 11, 12, 13 } };

// Six captions shared by both lanes: laneKnobs[i] takes kLaneKnobLabels[i % 6].
constexpr const char* kLaneKnobLabels[] { "HUM", "BRIGHT", "WARM", "DRIFT", "RIPPLE", "HASH" };
constexpr int kKnobsPerLane = 6;

// Captions and accent roles of the first and second GAIN knob of each gain stage, per channel mode.
constexpr LaneLook kFirstGainLook[] { { "GAIN", 16 }, { "GAIN L", 3 }, { "GAIN M", 9 } };
constexpr LaneLook kSecondGainLook[] { { "GAIN R", 6 }, { "GAIN R", 6 }, { "GAIN S", 12 } };

// Bound by index to characterKnob, regionKnob, stereoKnob and mismatchKnob in that order.
constexpr const char* kMixKnobIds[] { "character", "region", "stereoSpread", "mismatchAmount" };
// Lane 1's six ids then lane 2's, in the order of laneKnobs, whose 0..5 sit in the first lane's
// three panels and 6..11 in the second's.
constexpr const char* kLaneKnobIds[] { "humLevel1", "brightness1", "warmth1", "driftAmount1", "rippleAmount1", "hashAmount1",
                                       "humLevel2", "brightness2", "warmth2", "driftAmount2", "rippleAmount2", "hashAmount2" };
constexpr const char* kLaneEnableIds[] { "laneEnable1", "laneEnable2" };

// The parameters whose changes the editor follows.
constexpr const char* kListenedIds[] { "link", "msMode", "inGainLink", "outGainLink", "inAutoGain", "outAutoGain",
                                       "inGain1", "inGain2", "outGain1", "outGain2" };

// Disabled controls whose parameter is missing are drawn at this alpha.
constexpr float kAlphaUnavailable = 97.0f / 255.0f;

// Gain values do not alter the lane layout, so parameterChanged does not flag routing for them.
bool isGainValueId (const juce::String& id)
{
    return id == "inGain1" || id == "inGain2" || id == "outGain1" || id == "outGain2";
}

// The double-click reset table: which control resets which parameter, first match wins.
struct ResetRow
{
    const char* parameterId;
    const char* displayName;
};

// Row order must match the controls array in mouseDoubleClick; the static_assert there checks only
// that the counts agree.
constexpr ResetRow kResetRows[] {
    { "bypass", "Bypass" },
    { "link", "Link" },
    { "msMode", "M/S Mode" },
    { "laneEnable1", "Lane A Enable" },
    { "laneEnable2", "Lane B Enable" },
    { "inGainLink", "Input Gain Link" },
    { "outGainLink", "Output Gain Link" },
    { "inAutoGain", "Input Auto Gain" },
    { "outAutoGain", "Output Auto Gain" },
};

// For example "Link" gives the undo step name "Reset Link to Default".
juce::String resetTransactionName (const juce::String& displayName)
{
    return "Reset " + displayName + " to Default";
}
} // namespace

// seams is filled in (own dialogs where none were given) before presetCommands, headerMenu and
// supportPanelHost dereference its pointers, and the lane control panels keep pointers into
// laneKnobs, grouped one, two and three knobs per lane.
QuorvelleAudioProcessorEditor::QuorvelleAudioProcessorEditor (QuorvelleAudioProcessor& processorToEdit,
                                                              pellingworth::quorvelle::EditorSeams givenSeams)
    : juce::AudioProcessorEditor (processorToEdit),
      processor (processorToEdit),
      restoresTakenIn (processorToEdit.windowOpening()),
      seams (ownDialogs.fillIn (givenSeams)),
      lanePanels { LanePanel { "LEFT", 3 }, LanePanel { "RIGHT", 6 } },
      lanePowerButtons { pellingworth::ui_pro::controls::PowerButton { accentOf (3) },
                         pellingworth::ui_pro::controls::PowerButton { accentOf (6) } },
      laneControlPanels { LaneControlPanel { "LEVEL", 2, { &laneKnobs[0] } },
                          LaneControlPanel { "COLOR", 3, { &laneKnobs[1], &laneKnobs[2] } },
                          LaneControlPanel { "MOTION", 4, { &laneKnobs[3], &laneKnobs[4], &laneKnobs[5] } },
                          LaneControlPanel { "LEVEL", 8, { &laneKnobs[6] } },
                          LaneControlPanel { "COLOR", 9, { &laneKnobs[7], &laneKnobs[8] } },
                          LaneControlPanel { "MOTION", 10, { &laneKnobs[9], &laneKnobs[10], &laneKnobs[11] } } },
      presetCommands (processorToEdit.getCore(), presetSelector, pellingworth::quorvelle::getPresetsFolder(),
                      pellingworth::platform::UserFolders::userHome(), { *seams.fileDialogs, *seams.namePrompt, *seams.failureAlert },
                      processorToEdit.getWindowMemory()),
      headerMenu (*seams.linkOpener),
      supportPanelHost (overlay, processorToEdit, *seams.machineFacts, { *seams.clipboard, *seams.linkOpener, *seams.fileDialogs, *seams.clock }),
      stateCommands (processorToEdit.getCore(), *seams.clipboard, processorToEdit.getWindowMemory())
{
    // Faces that only change with their size are drawn once into an image at the display scale.
    background.setBufferedToImage (true);
    // Background first, content over it, then overlay, added hidden so that, once shown, it lies
    // above everything.
    addAndMakeVisible (background);
    addAndMakeVisible (content);
    addChildComponent (overlay);
    setWantsKeyboardFocus (true);

    for (auto& panel : lanePanels)
    {
        panel.setBufferedToImage (true);
        content.addAndMakeVisible (panel);
    }

    for (auto& button : lanePowerButtons)
        content.addAndMakeVisible (button);

    for (auto& label : laneEnabledLabels)
        content.addAndMakeVisible (label);

    for (auto& view : chartViews)
        content.addAndMakeVisible (view);

    for (auto& strip : meterStrips)
        content.addAndMakeVisible (strip);

    // Knob groups repaint only when a knob moves, so they too are kept as images between frames.
    for (auto& panel : laneControlPanels)
    {
        panel.setBufferedToImage (true);
        content.addAndMakeVisible (panel);
    }

    // The four mix knobs live in their own cluster, which the scaffold shows as its global
    // accessory.
    mixCluster = std::make_unique<QuorvelleMixCluster>();

    for (auto* knob : { &characterKnob, &regionKnob, &stereoKnob, &mismatchKnob })
        mixCluster->addAndMakeVisible (knob);

    // Routing, bypass and gains are wired by the scaffold; the lanes are the editor's own, so its lane ids stay null.
    pellingworth::ui_pro::controls::EffectEditorScaffold::ParameterIds ids;
    ids.bypass = "bypass";
    ids.link = "link";
    ids.msMode = "msMode";
    ids.inGainLink = "inGainLink";
    ids.outGainLink = "outGainLink";
    ids.inAutoGain = "inAutoGain";
    ids.outAutoGain = "outAutoGain";
    ids.inGainA = "inGain1";
    ids.inGainB = "inGain2";
    ids.outGainA = "outGain1";
    ids.outGainB = "outGain2";
    scaffold = std::make_unique<pellingworth::ui_pro::controls::EffectEditorScaffold> (
        processor.getValueTreeState(), ids, accentOf (style::accentRoleDefault), accentOf (5), nullptr);

    // Link, M/S or a routing toggle changes titles, colours and whether the second lane exists, so
    // both the look and the layout are redone.
    const auto followRouting = [this]
    {
        updateChannelModeUi();
        resized();
    };

    scaffold->onRoutingChanged = followRouting;
    scaffold->onToggleChanged = followRouting;
    scaffold->setGlobalAccessory (mixCluster.get());
    // The scaffold's own lane stack is hidden: the editor lays out its lanes itself.
    scaffold->laneStack.setVisible (false);
    scaffold->setBufferedToImage (true);

    header.setBufferedToImage (true);
    footer.setBufferedToImage (true);

    for (auto* child : std::initializer_list<juce::Component*> { scaffold.get(), &header, &footer, &copyPaste, &oversampling, &humMeters, &outMeters, &versionLabel })
        content.addAndMakeVisible (child);

    const auto& product = getProductInfo();
    header.setWordmark ("PELLINGWORTH");
    header.setTitle (product.name);
    header.setSubtitle (product.tagline);
    header.setStatusText ("Default");

    // The header token rectangles give each slot's row top and height; the preset selector and
    // undo/redo use their own x positions, and the A/B control its own x with the token width.
    const auto& headerRects = style::headerLayoutTokens();
    const auto slotTop = headerRects.rect (1).getY();
    header.setSlot (&presetSelector, { kPresetSelectorX, slotTop, kPresetSelectorWidth, headerRects.rect (1).getHeight() });
    header.setSlot (&undoRedo, { kUndoRedoX, slotTop, headerRects.rect (2).getWidth(), headerRects.rect (2).getHeight() });
    header.setSlot (&abControl, { kABControlX, slotTop, headerRects.rect (3).getWidth(), headerRects.rect (3).getHeight() });
    // Copy/paste sits 6 px right of the A/B token rectangle, at the width it prefers.
    header.setSlot (&copyPaste, { headerRects.rect (3).getRight() + kCopyPasteGap, headerRects.rect (3).getY(),
                                  pellingworth::ui_pro::controls::CopyPasteControl::getPreferredBounds().getWidth(),
                                  headerRects.rect (3).getHeight() });
    header.setSlot (&menu, headerRects.rect (4));

    // Controls and handlers must be set before attachTo, and connectABControl sets the A/B
    // control's callbacks and active slot in between.
    commandController.setControls (&undoRedo, &copyPaste);
    commandController.setHandlers ({ makeUndoRedoCallbacks(), makeCopyPasteCallbacks() });
    connectABControl();
    commandController.attachTo (this);

    oversampling.setMaximumFactor (1);
    oversampling.setPopupHost (&content); // a list, once offered, opens inside the scaled canvas
    // The output is fixed to stereo, and its mode selector is hidden so it cannot be changed.
    outputMode.setMode (pellingworth::ui_pro::controls::OutputModeControl::modeStereo);
    outputMode.setSelectorVisible (false);
    footer.setSlot (&latency, kLatencySlot);
    footer.setSlot (&sampleRate, kSampleRateSlot);
    footer.setSlot (&outputMode, kOutputModeSlot);
    footer.setSlot (&cpuUsage, kCpuUsageSlot);

    // The remembered preset is restored in here and its name reaches the header through
    // onCurrentNameChanged, replacing the "Default" status set above.
    connectPresetCommands();
    buildHeaderMenu();

    versionLabel.setText ("v" + product.version, juce::dontSendNotification);
    versionLabel.setColour (juce::Label::textColourId, style::paletteTokens().primaryText);
    versionLabel.setJustificationType (juce::Justification::centredRight);
    versionLabel.setFont (style::makeFont (style::typographyTokens().at (style::typoEditorText)));
    versionLabel.setBorderSize ({});
    versionLabel.setInterceptsMouseClicks (false, false);

    humMeters.setColours (kHumMeterColour, kHumMeterColour);
    outMeters.setColours (accentOf (style::accentRoleDefault), accentOf (style::accentRoleDefault));

    for (auto& label : laneEnabledLabels)
    {
        pellingworth::quorvelle::styleCaptionLabel (label, "ENABLED");
        label.setJustificationType (juce::Justification::centredLeft);
    }

    const std::pair<pellingworth::ui_pro::controls::KnobControl*, const char*> mixKnobs[] {
        { &characterKnob, "CHARACTER" }, { &regionKnob, "REGION" }, { &stereoKnob, "STEREO" }, { &mismatchKnob, "MISMATCH" }
    };

    for (const auto& [knob, label] : mixKnobs)
        knob->setLabel (label);

    // The character knob moves in three steps and the region knob in two, matching the two texts
    // bindKnob gives region.
    characterKnob.setStepCount (3);
    regionKnob.setStepCount (2);

    for (const auto& [knob, label] : mixKnobs)
    {
        knob->setAccentRole (style::accentRoleDefault);
        knob->setLayoutMode (pellingworth::ui_pro::controls::KnobControl::kLayoutStacked);
        knob->setKnobSize (kMixKnobSize);
    }

    for (size_t i = 0; i < laneKnobs.size(); ++i)
    {
        laneKnobs[i].setLabel (kLaneKnobLabels[i % kKnobsPerLane]);
        laneKnobs[i].setLayoutMode (pellingworth::ui_pro::controls::KnobControl::kLayoutStacked);
        laneKnobs[i].setKnobSize (kLaneKnobSize);
    }

    for (auto& view : chartViews)
        view.setProcessor (&processor);

    chartViews[1].setLane (true);

    // Analysis runs only while the window exists; the destructor turns it off again.
    processor.setAnalysersEnabled (true);

    // Three analyser channels are activated, numbered 0 to 2.
    for (std::size_t channel = 0; channel < 3; ++channel)
        processor.activateAnalyserChannel (channel);

    // Lane power buttons are bound before the knobs; bindButton also makes the editor hear their
    // presses for undo steps and double-click resets.
    for (size_t lane = 0; lane < lanePowerButtons.size(); ++lane)
        bindButton (kLaneEnableIds[lane], lanePowerButtons[lane], laneEnableAttachments[lane]);

    // Every press inside the routing and gain panels, the double-click table's buttons among them.
    scaffold->addMouseListener (this, true);

    for (size_t i = 0; i < std::size (mixKnobs); ++i)
        bindKnob (kMixKnobIds[i], *mixKnobs[i].first, mixKnobAttachments[i]);

    for (size_t i = 0; i < laneKnobs.size(); ++i)
        bindKnob (kLaneKnobIds[i], laneKnobs[i], laneKnobAttachments[i]);

    // Routing changes noted on the message thread are applied asynchronously through this updater.
    inboxUpdater.onUpdate = [this] { applyPendingParameterChanges(); };

    // Listened only for the ids in kListenedIds; the destructor removes exactly the same set.
    for (const auto* id : kListenedIds)
        processor.getValueTreeState().addParameterListener (id, this);

    // Titles, colours and visibility must match the stored routing before the first layout.
    updateChannelModeUi();

    setResizable (true, true);
    setResizeLimits (kMinWidth, kMinHeight, kMaxWidth, kMaxHeight);

    // Resizing keeps the design aspect ratio, so the scaled canvas fills the window with at most
    // rounding margins.
    if (auto* sizeLimits = getConstrainer())
        sizeLimits->setFixedAspectRatio (static_cast<double> (kDesignWidth) / static_cast<double> (kDesignHeight));

    // The corner is given the editor's resize look; the destructor detaches it before that
    // look-and-feel member goes.
    if (resizableCorner != nullptr && &resizableCorner->getLookAndFeel() != &resizeLookAndFeel)
        resizableCorner->setLookAndFeel (&resizeLookAndFeel);

    // Readouts and charts show current values before the first timer tick.
    refreshReadouts();

    for (auto& view : chartViews)
        view.repaint();

    startTimer (kTimerIntervalMs);
    // The first setSize triggers resized: at half the design size the content scale is about 0.5.
    setSize (kDesignWidth / 2, kDesignHeight / 2);
}

QuorvelleAudioProcessorEditor::~QuorvelleAudioProcessorEditor()
{
    // A knob dragged while the window closes ends its gesture while its attachment still exists.
    pellingworth::ui_pro::controls::KnobControl::endDragsWithin (*this);
    // After drags end, the command controller stops taking keys, the timer stops, and analysis is
    // turned off.
    commandController.detach();
    stopTimer();
    processor.setAnalysersEnabled (false);
    // A restore since the last tick still makes no preset current, before the processor is told
    // which restore count this window has seen.
    followHostRestores();
    processor.windowClosing (restoresTakenIn);

    for (const auto* id : kListenedIds)
        processor.getValueTreeState().removeParameterListener (id, this);

    if (resizableCorner != nullptr)
        resizableCorner->setLookAndFeel (nullptr);
}

void QuorvelleAudioProcessorEditor::paint (juce::Graphics&)
{
    // The background component paints the whole window.
}

// True when the key was one of the undo, redo, copy or paste commands and was handled.
bool QuorvelleAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    return commandController.handleKeyPress (key);
}

void QuorvelleAudioProcessorEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    background.setBounds (0, 0, w, h);
    overlay.setBounds (0, 0, w, h);

    // The smaller of the two ratios fits the whole canvas: a window at design height but one and a
    // half design widths wide gets scale 1 and a side margin of a quarter design width on each
    // side.
    uiScale = juce::jmax (kMinUiScale, juce::jmin (static_cast<float> (h) / kDesignHeight, static_cast<float> (w) / kDesignWidth));
    const auto scaledWidth = juce::roundToInt (kDesignWidth * uiScale);
    const auto scaledHeight = juce::roundToInt (kDesignHeight * uiScale);
    contentArea = { (w - scaledWidth) / 2, (h - scaledHeight) / 2, scaledWidth, scaledHeight };

    // content keeps the design size; the transform alone scales and centres it, so every child
    // below uses design coordinates.
    content.setBounds (0, 0, kDesignWidth, kDesignHeight);
    content.setTransform (juce::AffineTransform::scale (uiScale).translated (static_cast<float> (contentArea.getX()),
                                                                                static_cast<float> (contentArea.getY())));

    header.setBounds (0, 0, kDesignWidth, style::spacingTokens().headerHeight);
    // The footer token bar is drawn 83 px higher on this shorter canvas.
    footer.setBounds (style::footerTokens().bar.translated (0, -kFooterLift));

    const auto mode = getChannelMode();
    const bool linked = mode == linkedStereo;
    // Linked stereo gives the first lane the full 704 px and hides the second; otherwise each lane
    // takes one 348 px row, 356 px apart.
    lanePanels[0].setBounds (kLaneX, kLaneTop, kLaneWidth, linked ? kLinkedLaneHeight : kLaneRowHeight);
    lanePanels[1].setBounds (kLaneX, kLaneTop + kLanePitch, kLaneWidth, kLaneRowHeight);
    lanePanels[1].setVisible (! linked);
    lanePanels[0].setExpanded (linked);
    lanePanels[1].setExpanded (false);

    updateChannelModeUi();

    // layOutLane reads isExpanded for the lane geometry, so the expanded flags above must be set
    // first.
    layOutLane (0, lanePanels[0].getBounds(), true);
    layOutLane (1, lanePanels[1].getBounds(), ! linked);

    if (scaffold != nullptr)
        scaffold->setBounds (kSidePanelX, kLaneTop, kDesignWidth - kSidePanelX - kLaneX, kLinkedLaneHeight);

    oversampling.setBounds (kOversamplingBounds);
    humMeters.setBounds (kHumMetersBounds);
    outMeters.setBounds (kOutMetersBounds);
    versionLabel.setBounds (kVersionLabelBounds);
}

// Places a lane's power button and its caption, its chart and meter strip side by side in the
// well, and its three knob groups in one row under the chart.
void QuorvelleAudioProcessorEditor::layOutLane (int lane, juce::Rectangle<int> bounds, bool visible)
{
    const auto index = static_cast<size_t> (lane);
    const auto x = bounds.getX();
    const auto y = bounds.getY();
    const auto geometry = LanePanel::geometry (bounds.getWidth(), bounds.getHeight(), lanePanels[index].isExpanded());

    auto& power = lanePowerButtons[index];
    power.setBounds (x + kPowerButtonOffset, y + kPowerButtonTop, kPowerButtonSize, kPowerButtonSize);
    laneEnabledLabels[index].setBounds (power.getRight() + kEnabledLabelGap, y + kPowerButtonTop, kEnabledLabelWidth, kPowerButtonSize);

    const auto innerWidth = geometry.innerWidth;
    const auto chartHeight = geometry.chartHeight;
    // The meter strip takes at most 90 px on the well's right; the chart gets the rest of the
    // inner width.
    const auto meterWidth = juce::jmin (innerWidth, kMeterStripMaxWidth);
    const auto left = x + LanePanel::kWellX;
    chartViews[index].setBounds (left, y + LanePanel::kWellY, innerWidth - meterWidth, chartHeight);
    meterStrips[index].setBounds (left + innerWidth - meterWidth, y + LanePanel::kWellY, meterWidth, chartHeight);
    chartViews[index].setVisible (visible);
    meterStrips[index].setVisible (visible);

    const auto rowTop = y + chartHeight + kControlRowOffset;
    // Three groups with two 6 px gaps; the third takes the remainder: an inner width of 1000 gives
    // 329, 329 and 330. jmax keeps narrow widths from giving negative sizes.
    const auto panelWidth = juce::jmax (0, (innerWidth - 2 * kControlPanelGap) / 3);
    const juce::Rectangle<int> groups[] {
        { left, rowTop, panelWidth, kControlRowHeight },
        { left + panelWidth + kControlPanelGap, rowTop, panelWidth, kControlRowHeight },
        { left + 2 * panelWidth + 2 * kControlPanelGap, rowTop, juce::jmax (0, innerWidth - 2 * panelWidth - 2 * kControlPanelGap), kControlRowHeight },
    };

    for (size_t g = 0; g < 3; ++g)
    {
        // Lane 0 uses panels 0 to 2, lane 1 uses panels 3 to 5.
        auto& panel = laneControlPanels[index * 3 + g];
        panel.setBounds (groups[g]);
        panel.setVisible (visible);
    }
}

// Reads the raw parameter values without locks: a missing parameter reads as 0 and a non-finite
// value counts as off.
int QuorvelleAudioProcessorEditor::getChannelMode() const
{
    auto& state = processor.getValueTreeState();
    const auto rawValue = [&state] (const char* id)
    {
        const auto* value = state.getRawParameterValue (id);
        return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
    };

    const auto link = rawValue (pellingworth::quorvelle::parameterId (pellingworth::quorvelle::ParamIndex::link));
    const auto ms = rawValue (pellingworth::quorvelle::parameterId (pellingworth::quorvelle::ParamIndex::msMode));

    // Link takes precedence over M/S: link 1 with msMode 1 is still linked stereo; link 0 with
    // msMode 1 is mid/side.
    if (std::isfinite (link) && link >= 0.5f)
        return linkedStereo;

    return std::isfinite (ms) && ms >= 0.5f ? midSide : leftRight;
}

// Applies the current channel mode's titles, accent roles and visibility to both lanes, the meters
// and the scaffold's gain knobs.
void QuorvelleAudioProcessorEditor::updateChannelModeUi()
{
    const auto mode = static_cast<size_t> (getChannelMode());
    const bool linked = mode == linkedStereo;
    const auto& first = kFirstLaneLook[mode];
    const auto& second = kSecondLaneLook[mode];

    lanePanels[0].setTitle (first.title);
    lanePanels[1].setTitle (second.title);
    lanePanels[0].setAccentRole (first.role);
    lanePanels[1].setAccentRole (second.role);
    chartViews[0].setAccentRole (first.role);
    chartViews[1].setAccentRole (second.role);
    lanePowerButtons[0].setAccentColour (accentOf (first.role));
    lanePowerButtons[1].setAccentColour (accentOf (second.role));

    for (size_t g = 0; g < 3; ++g)
    {
        // When linked, the second lane's groups keep their previous roles; they are hidden then.
        laneControlPanels[g].setAccentRole (kFirstLaneGroupRoles[mode][g]);

        if (! linked)
            laneControlPanels[3 + g].setAccentRole (kSecondLaneGroupRoles[mode][g]);
    }

    lanePanels[0].setExpanded (linked);
    lanePanels[1].setExpanded (false);

    lanePowerButtons[0].setVisible (true);
    laneEnabledLabels[0].setVisible (true);
    lanePowerButtons[1].setVisible (! linked);
    laneEnabledLabels[1].setVisible (! linked);

    // Without a scaffold, the meter colours and gain-knob captions below are skipped.
    if (scaffold == nullptr)
        return;

    humMeters.setColours (kHumMeterColour, kHumMeterColour);
    // In linked stereo both output meter channels take the first lane's colour.
    outMeters.setColours (accentOf (first.role), accentOf (linked ? first.role : second.role));
    meterStrips[0].setColours (kHumMeterColour, accentOf (first.role));

    if (! linked)
        meterStrips[1].setColours (kHumMeterColour, accentOf (second.role));

    auto& io = scaffold->ioPanel;

    for (auto* knob : { &io.inputGainKnobA, &io.outputGainKnobA })
    {
        knob->setLabel (kFirstGainLook[mode].title);
        knob->setAccentRole (kFirstGainLook[mode].role);
    }

    // When linked, the B gain knobs keep their previous captions and roles.
    if (! linked)
    {
        for (auto* knob : { &io.inputGainKnobB, &io.outputGainKnobB })
        {
            knob->setLabel (kSecondGainLook[mode].title);
            knob->setAccentRole (kSecondGainLook[mode].role);
        }
    }
}

// Converts a level in dB to linear amplitude for the meters: -6 dB gives about 0.501, +3 dB is
// capped at 1, and -60 dB or below, or a non-finite value, gives 0.
float QuorvelleAudioProcessorEditor::meterLevelFromDb (float db) noexcept
{
    if (! std::isfinite (db) || db <= kMeterFloorDb)
        return 0.0f;

    return juce::jmin (1.0f, std::pow (10.0f, db / 20.0f));
}

void QuorvelleAudioProcessorEditor::refreshReadouts()
{
    // A load that is not a number passes the clamp; the readout shows it as 0.
    cpuUsage.setCpuPercent (static_cast<float> (juce::jlimit (0.0, 1.0, processor.getLoadProportion()) * 100.0));
    sampleRate.setSampleRate (processor.getSampleRate());
    latency.setLatencyMs (0.0f); // the plug-in adds no latency
    oversampling.refresh();

    const auto hum1 = meterLevelFromDb (processor.getHumLevelDb (0));
    const auto out1 = meterLevelFromDb (processor.getOutputLevelDb (0));
    const bool linked = getChannelMode() == linkedStereo;
    // Linked stereo mirrors the first channel's levels onto the second instead of reading channel
    // 1.
    const auto hum2 = linked ? hum1 : meterLevelFromDb (processor.getHumLevelDb (1));
    const auto out2 = linked ? out1 : meterLevelFromDb (processor.getOutputLevelDb (1));

    humMeters.setLevels (hum1, hum2);
    outMeters.setLevels (out1, out2);
    meterStrips[0].setLevels (hum1, out1);
    meterStrips[1].setLevels (hum2, out2);
}

// Host restores are taken in first so the preset state is current, pending routing changes are
// applied before command states refresh, and analysers update before the charts repaint.
void QuorvelleAudioProcessorEditor::timerCallback()
{
    followHostRestores();
    applyPendingParameterChanges();
    commandController.refreshCommandState();
    abControl.refresh();
    processor.updateAnalysers();

    for (auto& view : chartViews)
        view.repaint();

    refreshReadouts();
}

//==============================================================================
void QuorvelleAudioProcessorEditor::bindKnob (const char* parameterId, pellingworth::ui_pro::controls::KnobControl& knob,
                                              std::unique_ptr<juce::ParameterAttachment>& slot)
{
    // Without the parameter, the knob is shown disabled and gets neither an attachment nor
    // callbacks.
    auto* parameter = processor.getValueTreeState().getParameter (parameterId);

    if (parameter == nullptr)
    {
        showAsUnavailable (knob);
        return;
    }

    // The region knob shows "50Hz" below the normalised midpoint and "60Hz" from it up, instead of
    // the parameter's own text.
    const bool isRegion = juce::StringRef (parameterId) == juce::StringRef ("region");
    // Whenever the parameter changes, the attachment converts its plain value to 0..1 for the
    // knob; edits go through the processor's undo manager.
    slot = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [&knob, parameter, isRegion] (float plainValue)
        {
            const auto normalised = parameter->convertTo0to1 (plainValue);
            knob.setValue (normalised);

            if (isRegion)
                knob.setValueText (normalised < 0.5f ? "50Hz" : "60Hz");
            else
                knob.setValueText (parameter->getText (normalised, 0));
        },
        &processor.getUndoManager());

    // The callbacks capture the slot by reference, since it belongs to the editor; each checks for
    // null before use.
    knob.onDragStart = [this, &slot]
    {
        if (slot == nullptr)
            return;

        slot->beginGesture();
    };

    knob.onValueChange = [this, &slot, parameter] (float x)
    {
        if (slot == nullptr)
            return;

        // The knob's 0..1 value is clamped and converted to plain; settling right after lets a
        // linked gain follow within the same gesture's step.
        slot->setValueAsPartOfGesture (parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, x)));
        settleLinkedValues();
    };

    knob.onDragEnd = [this, &slot]
    {
        if (slot == nullptr)
            return;

        slot->endGesture();
        commandController.refreshCommandState();
    };

    knob.onResetToDefault = [this, &slot, parameter]
    {
        if (slot == nullptr)
            return;

        const auto defaultValue = parameter->getDefaultValue();
        // Compared before the reset: only a value that actually changed renames the transaction,
        // so a no-op reset leaves the previous step's name alone.
        const bool changes = parameter->getValue() != defaultValue;
        slot->setValueAsCompleteGesture (parameter->convertFrom0to1 (defaultValue));
        // Linked values are settled before the step is named, so they belong to the reset.
        processor.getCore().applyPendingMirrors();

        if (changes)
            processor.getUndoManager().setCurrentTransactionName (resetTransactionName (parameter->getName (128)));

        updateChannelModeUi();
        resized();
        repaint();
        commandController.refreshCommandState();
    };

    // Pushes the parameter's current value into the knob once, before any change arrives.
    slot->sendInitialUpdate();
}

void QuorvelleAudioProcessorEditor::bindButton (const char* parameterId, juce::Button& button,
                                                std::unique_ptr<juce::ButtonParameterAttachment>& slot)
{
    if (auto* parameter = processor.getValueTreeState().getParameter (parameterId))
        slot = std::make_unique<juce::ButtonParameterAttachment> (*parameter, button, &processor.getUndoManager());
    else
        showAsUnavailable (button);

    // Added even when the parameter is missing, so the editor's mouse handlers see every press on
    // the lane power buttons.
    button.addMouseListener (this, false);
}

void QuorvelleAudioProcessorEditor::showAsUnavailable (juce::Component& component)
{
    component.setEnabled (false);
    component.setAlpha (kAlphaUnavailable);
}

void QuorvelleAudioProcessorEditor::parameterChanged (const juce::String& parameterId, float)
{
    // Maybe a host's audio or automation thread holding the framework's listener locks: only atomics here.
    // The core keeps the gain pairs linked and the processor the undo marks, with the window open or closed.
    if (! isGainValueId (parameterId))
        parameterInbox.noteRoutingChanged();

    // Only the message thread triggers the async update; a change from another thread waits for
    // the timer's next applyPendingParameterChanges.
    if (juce::MessageManager::existsAndIsCurrentThread())
        inboxUpdater.triggerAsyncUpdate();
}

void QuorvelleAudioProcessorEditor::applyPendingParameterChanges()
{
    // Taking the flag clears it, so a burst of routing changes ends in a single relayout.
    if (parameterInbox.takeRoutingChanged())
    {
        updateChannelModeUi();
        resized();
        repaint();
    }
}

// Mirrors pending in the core are applied first, so the routing changes they cause are picked up
// in the same call.
void QuorvelleAudioProcessorEditor::settleLinkedValues()
{
    processor.getCore().applyPendingMirrors();
    applyPendingParameterChanges();
}

// Writes a value with no undo step recorded: the tree child's value property is set with no undo
// manager; only when no child exists is the parameter set directly.
void QuorvelleAudioProcessorEditor::setParameterWithoutUndo (const juce::String& parameterId, float normalisedValue)
{
    auto& state = processor.getValueTreeState();
    auto* parameter = state.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    const auto x = juce::jlimit (0.0f, 1.0f, normalisedValue);
    auto child = pellingworth::quorvelle::ParameterTree::findChild (state.state, parameterId);

    if (child.isValid())
        child.setProperty (pellingworth::quorvelle::ParameterTree::valueProperty, parameter->convertFrom0to1 (x), nullptr);
    else
        parameter->setValueNotifyingHost (x);
}

void QuorvelleAudioProcessorEditor::performUndoRedo (bool redo)
{
    auto& undoManager = processor.getUndoManager();
    auto& state = processor.getValueTreeState();

    // A linked value still to follow belongs to the step being undone, not to a new one after it.
    settleLinkedValues();

    const auto rawValue = [&state] (const char* id, float fallback)
    {
        const auto* value = state.getRawParameterValue (id);
        return value != nullptr ? value->load (std::memory_order_relaxed) : fallback;
    };

    {
        // No link may answer the restored values with changes of its own: those would be recorded as a new
        // step and drop the redo history.
        const pellingworth::quorvelle::QuorvelleCore::ReplacingScope replacing { processor.getCore() };

        // Read once the scope is held: a host restore under way on another thread is waited for, and the
        // routing it leaves is the one that stands.
        const auto link = rawValue ("link", 1.0f);
        const auto msMode = rawValue ("msMode", 0.0f);
        // runStep performs the undo or redo and reports whether this step may change the routing.
        const bool routingMayChange = processor.getRoutingUndoMarks().runStep (redo, [&undoManager, redo] {
            if (redo)
                undoManager.redo();
            else
                undoManager.undo();
        });

        if (! routingMayChange)
        {
            // The routing from before the step is written back, rounded to off or on: link read as
            // 0.7 stays on, as 1.
            setParameterWithoutUndo ("link", link >= 0.5f ? 1.0f : 0.0f);
            setParameterWithoutUndo ("msMode", msMode >= 0.5f ? 1.0f : 0.0f);
        }
    }

    refreshAfterStateChange();
}

pellingworth::ui_pro::controls::UndoRedoControl::Callbacks QuorvelleAudioProcessorEditor::makeUndoRedoCallbacks()
{
    // Asked afresh each time: a host restore on another thread empties the history when it is next asked for.
    pellingworth::ui_pro::controls::UndoRedoControl::Callbacks callbacks;
    // These callbacks ask the undo manager each time they run instead of caching its answer.
    callbacks.canUndo = [this] { return processor.getUndoManager().canUndo(); };
    callbacks.canRedo = [this] { return processor.getUndoManager().canRedo(); };
    callbacks.undo = [this] { performUndoRedo (false); };
    callbacks.redo = [this] { performUndoRedo (true); };
    callbacks.undoDescription = [this] { return processor.getUndoManager().getUndoDescription(); };
    callbacks.redoDescription = [this] { return processor.getUndoManager().getRedoDescription(); };
    return callbacks;
}

pellingworth::ui_pro::controls::CopyPasteControl::Callbacks QuorvelleAudioProcessorEditor::makeCopyPasteCallbacks()
{
    pellingworth::ui_pro::controls::CopyPasteControl::Callbacks callbacks;
    // Copy and paste stay enabled; a paste that yields nothing returns false in
    // pasteStateFromClipboard and leaves the window as it was.
    callbacks.canCopy = [] { return true; };
    callbacks.canPaste = [] { return true; };
    callbacks.copy = [this] { copyStateToClipboard(); };
    callbacks.paste = [this] { pasteStateFromClipboard(); };
    callbacks.copyDescription = [] { return juce::String ("Copy"); };
    callbacks.pasteDescription = [] { return juce::String ("Paste"); };
    return callbacks;
}

void QuorvelleAudioProcessorEditor::connectABControl()
{
    using pellingworth::ui_pro::controls::ABSlot;
    // The A/B control asks for the active slot, switches through switchABSlot, and is always
    // enabled.
    abControl.setCallbacks ({ [this] { return stateCommands.getActiveSlot(); },
                              [this] (ABSlot slot) { switchABSlot (slot); },
                              [] { return true; } });
    abControl.setActiveSlot (stateCommands.getActiveSlot());
}

void QuorvelleAudioProcessorEditor::copyStateToClipboard()
{
    stateCommands.copyStateToClipboard();
}

void QuorvelleAudioProcessorEditor::pasteStateFromClipboard()
{
    // The gain-link hold ends at the closing brace, before the marks are cleared and the window
    // refreshes.
    bool pasted = false;
    {
        // The incoming tree holds both gains as stored; the gain link must not copy one over the other.
        const pellingworth::quorvelle::LinkedValues::GainLinksHeld holdGainLink { processor.getCore().getLinkedValues() };
        pasted = stateCommands.pasteStateFromClipboard();
    }

    if (! pasted)
        return;

    // Marks recorded for the old state must not govern undo in the pasted one.
    processor.getRoutingUndoMarks().clear();
    refreshAfterStateChange();
}

void QuorvelleAudioProcessorEditor::switchABSlot (pellingworth::ui_pro::controls::ABSlot slot)
{
    // Read before switching, so the preset commands learn which slot was left and which was
    // entered.
    const auto left = stateCommands.getActiveSlot();
    bool switched = false;
    {
        const pellingworth::quorvelle::LinkedValues::GainLinksHeld holdGainLink { processor.getCore().getLinkedValues() };
        switched = stateCommands.switchABSlot (slot);
    }

    if (! switched)
        return;

    // The history is gone with the old state: no mark may reach into the new one.
    processor.getRoutingUndoMarks().clear();
    // The left slot keeps its preset and the entered slot's preset becomes current.
    presetCommands.followABSwitch (left, slot);
    abControl.setActiveSlot (stateCommands.getActiveSlot());
    refreshReadouts();
    refreshAfterStateChange();
}

void QuorvelleAudioProcessorEditor::resetToInit()
{
    {
        const pellingworth::quorvelle::LinkedValues::GainLinksHeld holdGainLink { processor.getCore().getLinkedValues() };
        stateCommands.resetToInit();
    }

    // Init sets link on and M/S off; one undo must be allowed to put the routing back with everything else.
    allowUndoOfRoutingIfAStepWasRecorded();
    presetCommands.markInitCurrent();
    refreshAfterStateChange();
}

void QuorvelleAudioProcessorEditor::allowUndoOfRoutingIfAStepWasRecorded()
{
    // A command that changed nothing recorded no step: the next undo belongs to the step before, marks and all.
    if (processor.getUndoManager().getNumActionsInCurrentTransaction() > 0)
        processor.getRoutingUndoMarks().allowUndoOfRouting();
}

// The shared refresh after any state change: look, layout, paint and the enabled state of undo,
// redo, copy and paste.
void QuorvelleAudioProcessorEditor::refreshAfterStateChange()
{
    updateChannelModeUi();
    resized();
    repaint();
    commandController.refreshCommandState();
}

void QuorvelleAudioProcessorEditor::followHostRestores()
{
    // Compares restore counts, not events: several host restores between two ticks clear the
    // current preset once.
    const auto restores = processor.getStateRestoreCount();

    if (restores == restoresTakenIn)
        return;

    restoresTakenIn = restores;
    presetCommands.makeNoPresetCurrent();
}

void QuorvelleAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    // Presses on the editor itself are ignored; the events handled come from the scaffold's
    // children and the lane power buttons.
    if (scaffold == nullptr || event.eventComponent == this)
        return;

    // Each press on a control starts an undo step of its own, after what came before is complete.
    settleLinkedValues();
    // Linked values settled first stay in the previous step; the press then starts a fresh one.
    processor.getUndoManager().beginNewTransaction();

    auto& global = scaffold->globalPanel;

    // Only a press on link or M/S lets undo revert the routing.
    if (event.eventComponent == &global.linkButton || event.eventComponent == &global.msModeButton)
        processor.getRoutingUndoMarks().allowUndoOfRouting();
}

void QuorvelleAudioProcessorEditor::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        return;

    // The click has changed its parameter by now: its linked values follow in the same step.
    settleLinkedValues();
    commandController.refreshCommandState();
}

// A double-click on one of the table's controls resets its parameter to the default as a named
// undo step; the first matching row ends the search.
void QuorvelleAudioProcessorEditor::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (scaffold == nullptr)
        return;

    auto& global = scaffold->globalPanel;
    auto& io = scaffold->ioPanel;
    juce::Component* const controls[] { &global.bypassButton, &global.linkButton, &global.msModeButton,
                                        &lanePowerButtons[0], &lanePowerButtons[1], &io.inputLinkButton,
                                        &io.outputLinkButton, &io.inputAutoGainButton, &io.outputAutoGainButton };
    static_assert (std::size (controls) == std::size (kResetRows));

    for (size_t row = 0; row < std::size (kResetRows); ++row)
    {
        if (resetControlToDefault (event, *controls[row], kResetRows[row].parameterId, kResetRows[row].displayName))
        {
            // As with a single press, only link and M/S may have their reset undone back to the
            // previous routing.
            if (event.eventComponent == &global.linkButton || event.eventComponent == &global.msModeButton)
                processor.getRoutingUndoMarks().allowUndoOfRouting();

            return;
        }
    }
}

bool QuorvelleAudioProcessorEditor::resetControlToDefault (const juce::MouseEvent& event, juce::Component& component,
                                                           const char* parameterId, const char* displayName)
{
    // Returns true whenever the event belongs to this component, even when its parameter is
    // missing, so no later row is tried.
    if (event.eventComponent != &component)
        return false;

    if (auto* parameter = processor.getValueTreeState().getParameter (parameterId))
    {
        settleLinkedValues();
        // The named transaction opens before the change so the reset and its linked values form a
        // single step.
        processor.getUndoManager().beginNewTransaction (resetTransactionName (displayName));

        {
            const pellingworth::quorvelle::LinkedValues::GainLinksHeld holdGainLink { processor.getCore().getLinkedValues() };
            // Wrapped in a gesture so the host sees one edit; mirrors are applied while the gain
            // link is still held.
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
            parameter->endChangeGesture();
            processor.getCore().applyPendingMirrors();
            updateChannelModeUi();
            resized();
            repaint();
            commandController.refreshCommandState();
        }
    }

    return true;
}

//==============================================================================
void QuorvelleAudioProcessorEditor::connectPresetCommands()
{
    // The browser opens inside the scaled canvas; the list is the factory bank, then the user's files.
    presetSelector.setBrowserHost (&content);
    presetCommands.resetToInit = [this] { resetToInit(); };
    presetCommands.whileChangingParameters = [this] (const std::function<void()>& change) {
        // Presets carry both lanes' gains as they are; the gain link must not copy one over the other.
        const pellingworth::quorvelle::LinkedValues::GainLinksHeld holdGainLink { processor.getCore().getLinkedValues() };
        change();
    };
    presetCommands.onFactoryPresetApplied = [this] {
        // A factory preset sets link on and M/S off; one undo must be allowed to put the routing back.
        allowUndoOfRoutingIfAStepWasRecorded();
        refreshAfterStateChange();
    };
    presetCommands.onStateReplaced = [this] {
        // The history went with the old state: no mark may reach into the new one.
        processor.getRoutingUndoMarks().clear();
        refreshAfterStateChange();
    };
    presetCommands.onCurrentNameChanged = [this] (const juce::String& name) { header.setStatusText (name); };
    presetCommands.connectSelector();
    // Runs last so the callbacks above are set when the remembered preset is named and applied.
    presetCommands.restoreRememberedPreset();
}

void QuorvelleAudioProcessorEditor::buildHeaderMenu()
{
    // The list opens inside the scaled canvas, so it keeps its size beside the button at every window size.
    menu.setPopupHost (&content);
    // The menu entries come from the product record, the same record the header shows.
    menu.setItems (pellingworth::quorvelle::HeaderMenu::buildItems (getProductInfo()));
    menu.onItemChosen = [this] (const pellingworth::ui_pro::controls::MenuItem& item) { return headerMenu.handleItem (item); };
    // The menu's reset, the support panel's DSP reset and the preset selector's Init all run the
    // same resetToInit.
    headerMenu.onReset = [this] { resetToInit(); };
    headerMenu.onSupport = [this] { openSupportPanel(); };
    supportPanelHost.onResetDsp = [this] { resetToInit(); };
    overlay.onPanelClosed = [this] (juce::Component* panel) { supportPanelHost.panelClosed (panel); };
}

void QuorvelleAudioProcessorEditor::openSupportPanel()
{
    // The panel opens in the overlay; overlay.onPanelClosed hands its closing back to
    // supportPanelHost.
    supportPanelHost.open();
}
