#pragma once

#include "editor/EditorSeams.h"
#include "editor/HeaderMenu.h"
#include "editor/LaneControlPanel.h"
#include "editor/LanePanel.h"
#include "editor/ParameterChangeInbox.h"
#include "editor/PresetCommands.h"
#include "editor/QuorvelleMixCluster.h"
#include "editor/SpectrumChartView.h"
#include "editor/StateCommands.h"
#include "editor/SupportPanelHost.h"
#include "editor/WindowDialogs.h"
#include "processor/QuorvelleAudioProcessor.h"
#include "ui/chrome/ResizeHandleLookAndFeel.h"
#include "ui/controls/ABControl.h"
#include "ui/controls/CopyPasteControl.h"
#include "ui/controls/CpuUsageControl.h"
#include "ui/controls/EditorCommandController.h"
#include "ui/controls/EffectEditorScaffold.h"
#include "ui/controls/KnobControl.h"
#include "ui/controls/LatencyControl.h"
#include "ui/controls/MenuControl.h"
#include "ui/controls/MeterPair.h"
#include "ui/controls/MeterStrip.h"
#include "ui/controls/OutputModeControl.h"
#include "ui/controls/OversamplingControl.h"
#include "ui/controls/PowerButton.h"
#include "ui/controls/SampleRateControl.h"
#include "ui/controls/UndoRedoControl.h"
#include "ui/layout/FooterBar.h"
#include "ui/layout/HeaderBar.h"
#include "ui/overlays/SlideInOverlay.h"
#include "ui/presets/PresetSelector.h"
#include "ui/primitives/RootBackground.h"

#include <array>
#include <memory>

/** The plug-in's window. Every child lives on one design canvas of 1672 x 868 pixels that is scaled to
    the window with its ratio kept and centred; the host can size the window from half the smallest
    canvas up to twice the design size. */
class QuorvelleAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                            public juce::Timer,
                                            public juce::AudioProcessorValueTreeState::Listener
{
public:
    using LanePanel = pellingworth::quorvelle::LanePanel;
    using LaneControlPanel = pellingworth::quorvelle::LaneControlPanel;
    using QuorvelleMixCluster = pellingworth::quorvelle::QuorvelleMixCluster;
    using SpectrumChartView = pellingworth::quorvelle::SpectrumChartView;

    static constexpr int kDesignWidth = 1672;
    static constexpr int kDesignHeight = 868;
    static constexpr int kMinWidth = 669;
    static constexpr int kMinHeight = 380;
    static constexpr int kMaxWidth = 2 * kDesignWidth;
    static constexpr int kMaxHeight = 2 * kDesignHeight;
    static constexpr int kTimerIntervalMs = 33;

    enum ChannelMode
    {
        linkedStereo = 0,
        leftRight = 1,
        midSide = 2
    };

    explicit QuorvelleAudioProcessorEditor (QuorvelleAudioProcessor& processorToEdit,
                                            pellingworth::quorvelle::EditorSeams seams = {});
    ~QuorvelleAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    /** 0 linked stereo (link on), 1 left/right, 2 mid/side (link off, M/S on). */
    int getChannelMode() const;
    /** Titles, accent roles, colours and visibility for the current channel mode. */
    void updateChannelModeUi();
    /** Feeds the readouts and the meters from the processor's current values. */
    void refreshReadouts();

    /** Listens to the routing, gain-link, auto-gain and gain parameters on whatever thread changes them. Off
        the message thread it only notes what happened; the timer acts on it. */
    void parameterChanged (const juce::String& parameterId, float newValue) override;

    /** One step of the core's undo history. "link" and "msMode" keep their values unless the user touched
        their buttons right before (the undo and redo marks). The step adds no record of its own. */
    void performUndoRedo (bool redo);
    /** Sets a parameter through its tree value, so no undo record is made. */
    void setParameterWithoutUndo (const juce::String& parameterId, float normalisedValue);
    bool isUndoMarkSet() const noexcept { return processor.getRoutingUndoMarks().isUndoMarkSet(); }
    bool isRedoMarkSet() const noexcept { return processor.getRoutingUndoMarks().isRedoMarkSet(); }

    // Presses on the scaffold's controls and the lane power buttons: undo steps, marks, double-click resets.
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

    // Whole-state commands of the header, the shortcuts and the preset selector.
    void copyStateToClipboard();
    void pasteStateFromClipboard();
    void switchABSlot (pellingworth::ui_pro::controls::ABSlot slot);
    void resetToInit();
    /** Slides the support panel in with the facts of this moment, unless it is already there. */
    void openSupportPanel();

    /** Linear meter level for a level in dB: nothing at or below -60 dB, full at 0 dB and above. */
    static float meterLevelFromDb (float db) noexcept;

    float getUiScale() const noexcept { return uiScale; }
    juce::Rectangle<int> getContentArea() const noexcept { return contentArea; }

    // The children a host, a test or a later feature needs to reach.
    juce::Component& getContent() noexcept { return content; }
    LanePanel& getLanePanel (int lane) noexcept { return lanePanels[static_cast<size_t> (lane)]; }
    SpectrumChartView& getChartView (int lane) noexcept { return chartViews[static_cast<size_t> (lane)]; }
    pellingworth::ui_pro::controls::MeterStrip& getMeterStrip (int lane) noexcept { return meterStrips[static_cast<size_t> (lane)]; }
    LaneControlPanel& getLaneControlPanel (int index) noexcept { return laneControlPanels[static_cast<size_t> (index)]; }
    pellingworth::ui_pro::controls::PowerButton& getLanePowerButton (int lane) noexcept { return lanePowerButtons[static_cast<size_t> (lane)]; }
    juce::Label& getLaneEnabledLabel (int lane) noexcept { return laneEnabledLabels[static_cast<size_t> (lane)]; }
    pellingworth::ui_pro::controls::KnobControl& getLaneKnob (int index) noexcept { return laneKnobs[static_cast<size_t> (index)]; }
    pellingworth::ui_pro::controls::MeterPair& getHumMeters() noexcept { return humMeters; }
    pellingworth::ui_pro::controls::MeterPair& getOutMeters() noexcept { return outMeters; }
    pellingworth::ui_pro::layout::HeaderBar& getHeader() noexcept { return header; }
    pellingworth::ui_pro::layout::FooterBar& getFooter() noexcept { return footer; }
    juce::Label& getVersionLabel() noexcept { return versionLabel; }
    pellingworth::ui_pro::controls::EffectEditorScaffold* getScaffold() noexcept { return scaffold.get(); }
    QuorvelleMixCluster* getMixCluster() noexcept { return mixCluster.get(); }
    pellingworth::ui_pro::controls::PresetSelector& getPresetSelector() noexcept { return presetSelector; }
    pellingworth::quorvelle::PresetCommands& getPresetCommands() noexcept { return presetCommands; }
    /** The support panel while it is open or sliding out, else null. */
    pellingworth::ui_pro::controls::SupportDiagnosticsPanel* getSupportPanel() const noexcept { return supportPanelHost.getPanel(); }
    pellingworth::ui_pro::overlays::SlideInOverlay& getOverlay() noexcept { return overlay; }
    pellingworth::ui_pro::controls::UndoRedoControl& getUndoRedo() noexcept { return undoRedo; }
    pellingworth::ui_pro::controls::ABControl& getABControl() noexcept { return abControl; }
    pellingworth::ui_pro::controls::MenuControl& getMenu() noexcept { return menu; }
    pellingworth::ui_pro::controls::CopyPasteControl& getCopyPaste() noexcept { return copyPaste; }
    pellingworth::ui_pro::controls::EditorCommandController& getCommandController() noexcept { return commandController; }
    pellingworth::ui_pro::controls::KnobControl& getCharacterKnob() noexcept { return characterKnob; }
    pellingworth::ui_pro::controls::KnobControl& getRegionKnob() noexcept { return regionKnob; }
    pellingworth::ui_pro::controls::KnobControl& getStereoKnob() noexcept { return stereoKnob; }
    pellingworth::ui_pro::controls::KnobControl& getMismatchKnob() noexcept { return mismatchKnob; }
    pellingworth::ui_pro::controls::OversamplingControl& getOversampling() noexcept { return oversampling; }
    pellingworth::ui_pro::controls::LatencyControl& getLatency() noexcept { return latency; }
    pellingworth::ui_pro::controls::SampleRateControl& getSampleRateReadout() noexcept { return sampleRate; }
    pellingworth::ui_pro::controls::OutputModeControl& getOutputMode() noexcept { return outputMode; }
    pellingworth::ui_pro::controls::CpuUsageControl& getCpuUsage() noexcept { return cpuUsage; }

private:
    void timerCallback() override;
    void layOutLane (int lane, juce::Rectangle<int> bounds, bool visible);

    void bindKnob (const char* parameterId, pellingworth::ui_pro::controls::KnobControl& knob,
                   std::unique_ptr<juce::ParameterAttachment>& slot);
    void bindButton (const char* parameterId, juce::Button& button, std::unique_ptr<juce::ButtonParameterAttachment>& slot);
    static void showAsUnavailable (juce::Component& component);
    void applyPendingParameterChanges();
    /** After a user's edit, outside parameter callbacks: the linked lanes and gains follow at once, so
        they join the edit's undo step and the host hears of them. */
    void settleLinkedValues();
    bool resetControlToDefault (const juce::MouseEvent& event, juce::Component& component, const char* parameterId,
                                const char* displayName);
    pellingworth::ui_pro::controls::UndoRedoControl::Callbacks makeUndoRedoCallbacks();

    QuorvelleAudioProcessor& processor;
    // The host restores this window's memory already reflects; read before anything reads the memory.
    std::uint32_t restoresTakenIn;
    pellingworth::quorvelle::WindowDialogs ownDialogs; // used for the dialog seams left null
    pellingworth::quorvelle::EditorSeams seams;
    pellingworth::ui_pro::chrome::ResizeHandleLookAndFeel resizeLookAndFeel;
    pellingworth::ui_pro::primitives::RootBackground background;
    juce::Component content;
    pellingworth::ui_pro::layout::HeaderBar header;
    pellingworth::ui_pro::layout::FooterBar footer;
    pellingworth::ui_pro::overlays::SlideInOverlay overlay;
    pellingworth::ui_pro::controls::PresetSelector presetSelector;
    pellingworth::ui_pro::controls::UndoRedoControl undoRedo;
    pellingworth::ui_pro::controls::ABControl abControl;
    pellingworth::ui_pro::controls::MenuControl menu;
    pellingworth::ui_pro::controls::CopyPasteControl copyPaste;
    pellingworth::ui_pro::controls::EditorCommandController commandController;

    std::array<LanePanel, 2> lanePanels;
    std::array<pellingworth::ui_pro::controls::PowerButton, 2> lanePowerButtons;
    std::array<juce::Label, 2> laneEnabledLabels;
    std::array<pellingworth::ui_pro::controls::KnobControl, 12> laneKnobs;
    std::array<LaneControlPanel, 6> laneControlPanels;
    std::array<SpectrumChartView, 2> chartViews;
    std::array<pellingworth::ui_pro::controls::MeterStrip, 2> meterStrips;
    std::unique_ptr<pellingworth::ui_pro::controls::EffectEditorScaffold> scaffold;
    std::unique_ptr<QuorvelleMixCluster> mixCluster;
    pellingworth::ui_pro::controls::KnobControl characterKnob;
    pellingworth::ui_pro::controls::KnobControl regionKnob;
    pellingworth::ui_pro::controls::KnobControl stereoKnob;
    pellingworth::ui_pro::controls::KnobControl mismatchKnob;
    pellingworth::ui_pro::controls::OversamplingControl oversampling;
    pellingworth::ui_pro::controls::LatencyControl latency;
    pellingworth::ui_pro::controls::SampleRateControl sampleRate;
    pellingworth::ui_pro::controls::OutputModeControl outputMode;
    pellingworth::ui_pro::controls::CpuUsageControl cpuUsage;
    pellingworth::ui_pro::controls::MeterPair humMeters { "HUM L", "HUM R" };
    pellingworth::ui_pro::controls::MeterPair outMeters { "OUT L", "OUT R" };
    juce::Label versionLabel;

    std::array<std::unique_ptr<juce::ButtonParameterAttachment>, 2> laneEnableAttachments;
    std::array<std::unique_ptr<juce::ParameterAttachment>, 4> mixKnobAttachments;
    std::array<std::unique_ptr<juce::ParameterAttachment>, 12> laneKnobAttachments;
    pellingworth::quorvelle::ParameterChangeInbox parameterInbox;

    // Takes the inbox soon after a change on the message thread; other threads leave it to the timer.
    struct InboxUpdater final : juce::AsyncUpdater
    {
        std::function<void()> onUpdate;
        void handleAsyncUpdate() override { onUpdate(); }
    };

    InboxUpdater inboxUpdater;
    // The preset list and its commands (after the selector they drive).
    pellingworth::quorvelle::PresetCommands presetCommands;
    void connectPresetCommands();

    // The header menu and the support panel it opens.
    pellingworth::quorvelle::HeaderMenu headerMenu;
    pellingworth::quorvelle::SupportPanelHost supportPanelHost;
    void buildHeaderMenu();

    // Copy, paste, the A/B slots and Init; the slots outlive the window in the processor's window memory.
    pellingworth::quorvelle::StateCommands stateCommands;
    pellingworth::ui_pro::controls::CopyPasteControl::Callbacks makeCopyPasteCallbacks();
    void connectABControl();
    void refreshAfterStateChange();
    void allowUndoOfRoutingIfAStepWasRecorded();
    /** A host restore made while the window is open: the restored sound is no preset the window knows. */
    void followHostRestores();

    float uiScale = 1.0f;
    juce::Rectangle<int> contentArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvelleAudioProcessorEditor)
};
