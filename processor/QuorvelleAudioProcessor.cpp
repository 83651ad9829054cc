#include "processor/QuorvelleAudioProcessor.h"

#include "editor/QuorvelleAudioProcessorEditor.h"
#include "engine/core/StateChunkValidator.h"
#include "processor/HostCallEnd.h"
#include "processor/PluginConfig.h"
#include "processor/PluginStateRestore.h"
#include "settings/SettingsScopeManager.h"

#include <cmath>
#include <limits>

namespace
{
const juce::Identifier kEditorScaleStepProperty { "editorScaleStep" };
constexpr int kUnsetEditorScaleStep = -1;

/** The stored step, limited to -1 (unset) .. the largest int while still a double: a chunk may hold any
    number there, and converting one outside int's range is undefined. */
int readEditorScaleStep (const juce::ValueTree& state)
{
    const auto stored = static_cast<double> (state.getProperty (kEditorScaleStepProperty, kUnsetEditorScaleStep));

    if (std::isnan (stored))
        return kUnsetEditorScaleStep;

    return static_cast<int> (juce::jlimit (static_cast<double> (kUnsetEditorScaleStep),
                                           static_cast<double> (std::numeric_limits<int>::max()), stored));
}
} // namespace

QuorvelleAudioProcessor::QuorvelleAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput (pellingworth::quorvelle::config::kInputBusName, juce::AudioChannelSet::stereo(), true)
                                .withOutput (pellingworth::quorvelle::config::kOutputBusName, juce::AudioChannelSet::stereo(), true)),
      core (*this)
{
    pellingworth::ui::settings::SettingsScopeManager::getInstance()->setProductName (pellingworth::quorvelle::config::kProductName);
}

QuorvelleAudioProcessor::~QuorvelleAudioProcessor() = default;

const juce::String QuorvelleAudioProcessor::getName() const
{
    return pellingworth::quorvelle::config::kProductName;
}

void QuorvelleAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    if (maximumExpectedSamplesPerBlock < 1)
        return;

    core.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    loadMeasurer.reset (sampleRate, maximumExpectedSamplesPerBlock);
    setLatencySamples (0);
}

void QuorvelleAudioProcessor::releaseResources()
{
    core.release();
}

void QuorvelleAudioProcessor::reset()
{
    core.reset();
}

void QuorvelleAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    const auto startMs = juce::Time::getMillisecondCounterHiRes();

    // The bus-layout query is the framework's; for a fixed layout it neither locks nor allocates.
    const auto inputChannels = getMainBusNumInputChannels();

    if (inputChannels > 0 && buffer.getNumChannels() == inputChannels)
    {
        engineModeController.processTransportState (getPlayHead());
        core.process (buffer);
    }

    // The load measurer divides by the sample count, so an empty block is not timed.
    if (numSamples > 0)
        loadMeasurer.registerRenderTime (juce::Time::getMillisecondCounterHiRes() - startMs, numSamples);
}

juce::AudioProcessorEditor* QuorvelleAudioProcessor::createEditor()
{
    return new QuorvelleAudioProcessorEditor (*this);
}

std::uint32_t QuorvelleAudioProcessor::windowOpening()
{
    // A restore while no window was open replaced the sound the remembered slots and preset describe: the new
    // window starts afresh, naming no preset. Restores made while a window was open were taken in by it.
    const auto restores = getStateRestoreCount();

    if (restores != restoresKnownToWindowMemory)
    {
        windowMemory.forgetAfterRestore();
        restoresKnownToWindowMemory = restores;
    }

    return restores;
}

void QuorvelleAudioProcessor::windowClosing (std::uint32_t restoresTakenIn)
{
    restoresKnownToWindowMemory = restoresTakenIn;
}

bool QuorvelleAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();

    return input == output
        && (input.isDisabled() || input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo());
}

pellingworth::ui::strips::FooterTelemetry QuorvelleAudioProcessor::getFooterTelemetry() const
{
    pellingworth::ui::strips::FooterTelemetry telemetry;
    telemetry.cpuPercent = cpuPercentForLoad (loadMeasurer.getLoadAsProportion());
    telemetry.latencySamples = 0;
    telemetry.oversamplingFactor = 1;
    telemetry.sampleRate = getSampleRate();
    return telemetry;
}

float QuorvelleAudioProcessor::cpuPercentForLoad (double loadProportion) noexcept
{
    const auto load = static_cast<float> (loadProportion);
    return std::isnan (load) ? load : juce::jlimit (0.0f, 1.0f, load) * 100.0f;
}

void QuorvelleAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    auto state = core.getStateTree();

    if (editorScaleStep >= 0)
        state.setProperty (kEditorScaleStepProperty, editorScaleStep, nullptr);

    destination.reset();
    juce::MemoryOutputStream stream (destination, false);
    state.writeToStream (stream);
}

void QuorvelleAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool QuorvelleAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return false;

    // A chunk from a project file is outside input: check its counts before the framework decodes it.
    if (! pellingworth::quorvelle::StateChunkValidator::isWellFormed (data, static_cast<size_t> (sizeInBytes)))
        return false;

    juce::MemoryInputStream stream (data, static_cast<size_t> (sizeInBytes), false);
    const auto state = juce::ValueTree::readFromStream (stream);

    if (! state.isValid())
        return false;

    // A tree the core refuses replaced nothing: the history, its marks and the window's preset stay.
    const bool taken = core.setStateTree (state);

    if (taken)
    {
        // The history the undo marks belong to ended with the old state.
        routingUndoMarks.clear();
        // Any thread may restore; the window's memory is the message thread's, so only the count is shared.
        stateRestores.fetch_add (1, std::memory_order_relaxed);
    }

    editorScaleStep = readEditorScaleStep (state);
    return taken;
}

bool pellingworth::quorvelle::restorePluginState (juce::AudioProcessor& processor, const void* data, int sizeInBytes)
{
    // Every processor a format wrapper holds is the one createPluginFilter makes.
    return static_cast<QuorvelleAudioProcessor&> (processor).restoreState (data, sizeInBytes);
}

void pellingworth::quorvelle::finishHostCall (juce::AudioProcessor& processor)
{
    static_cast<QuorvelleAudioProcessor&> (processor).getCore().getLinkedValues().applyPendingOnHostThread();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuorvelleAudioProcessor();
}
