#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A processor that does nothing and answers every question a host asks with "nothing": the base of the
    stand-ins that tests and the bench set beside the plug-in. */
struct StandInProcessor : juce::AudioProcessor
{
    StandInProcessor() = default;
    explicit StandInProcessor (const BusesProperties& buses) : juce::AudioProcessor (buses) {}

    const juce::String getName() const override { return "StandIn"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override { destination.reset(); }
    void setStateInformation (const void*, int) override {}
};
