#pragma once

#include "editor/RoutingUndoMarks.h"
#include "editor/WindowMemory.h"
#include "engine/core/QuorvelleCore.h"
#include "formats/clap/ClapProperties.h"
#include "processor/PluginConfig.h"
#include "settings/EngineModeController.h"
#include "ui/strips/FooterTelemetrySource.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

/** The plug-in instance the VST3 and CLAP wrappers drive: forwards the host's life cycle to the core,
    measures its own load and answers the host's fixed queries. */
class QuorvelleAudioProcessor final : public juce::AudioProcessor,
                                      public pellingworth::ui::strips::FooterTelemetrySource,
                                      public clap_juce_extensions::clap_properties
{
public:
    QuorvelleAudioProcessor();
    ~QuorvelleAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    bool supportsDoublePrecisionProcessing() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return pellingworth::quorvelle::config::kProgramName; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    /** Any thread: what setStateInformation does; true when the plug-in took the state's parameters (its own
        tree, of the version it writes), false when it changed nothing. */
    bool restoreState (const void* data, int sizeInBytes);
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    pellingworth::ui::strips::FooterTelemetry getFooterTelemetry() const override;

    /** The footer's CPU figure for a load proportion: limited to 0..100 %, NaN stays NaN. */
    static float cpuPercentForLoad (double loadProportion) noexcept;

    // What the editor uses.
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return core.getValueTreeState(); }
    juce::UndoManager& getUndoManager() { return core.getUndoManager(); }
    double getLoadProportion() const { return loadMeasurer.getLoadAsProportion(); }
    float getHumLevelDb (int lane) const noexcept { return core.getHumLevelDb (lane); }
    float getOutputLevelDb (int lane) const noexcept { return core.getOutputLevelDb (lane); }
    pellingworth::quorvelle::QuorvelleCore::AnalyserReader readAnalysers() { return core.readAnalysers(); }
    void setAnalysersEnabled (bool enabled) { core.setAnalysersEnabled (enabled); }
    void activateAnalyserChannel (std::size_t channel) { core.activateAnalyserChannel (channel); }
    void updateAnalysers() { core.updateAnalysers(); }
    juce::ValueTree migrateLegacyParameters (const juce::ValueTree& tree) const { return core.migrateLegacyParameters (tree); }

    pellingworth::quorvelle::QuorvelleCore& getCore() noexcept { return core; }
    /** What the window keeps between openings (A/B slots, current preset); not part of the saved state. */
    pellingworth::quorvelle::WindowMemory& getWindowMemory() noexcept { return windowMemory; }
    /** Which undo or redo step may change the routing; kept beside the history, for the instance's life. */
    pellingworth::quorvelle::RoutingUndoMarks& getRoutingUndoMarks() noexcept { return routingUndoMarks; }
    /** Any thread: how many states a host has restored so far. */
    std::uint32_t getStateRestoreCount() const noexcept { return stateRestores.load (std::memory_order_relaxed); }
    /** Called by an opening window before it reads its memory: a restore made while no window was open
        leaves the memory afresh. Gives the restore count the memory reflects from now on. */
    std::uint32_t windowOpening();
    /** Called by the closing window with the restore count its memory reflects. */
    void windowClosing (std::uint32_t restoresTakenIn);

private:
    pellingworth::quorvelle::QuorvelleCore core;
    pellingworth::quorvelle::RoutingUndoMarks routingUndoMarks { core.getValueTreeState() };
    juce::AudioProcessLoadMeasurer loadMeasurer;
    pellingworth::ui::settings::EngineModeController engineModeController;
    int editorScaleStep = -1;
    pellingworth::quorvelle::WindowMemory windowMemory;
    std::atomic<std::uint32_t> stateRestores { 0 };
    std::uint32_t restoresKnownToWindowMemory = 0; // message thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvelleAudioProcessor)
};
