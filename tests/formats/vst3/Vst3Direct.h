#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/base/funknown.h>

#include <limits>
#include <vector>

/** Calls on a hosted VST3 plug-in's own interfaces where JUCE's hosting hides what a DAW sees. */
struct Vst3Direct
{
    /** The processor's own state (IComponent::getState): the plug-in's tree and the wrapper's trailer. */
    static juce::MemoryBlock componentChunk (juce::AudioPluginInstance& plugin);

    /** The processor's own state, read as the value tree it writes. */
    static juce::ValueTree componentState (juce::AudioPluginInstance& plugin);

    /** Hands the chunk to IComponent::setState in a sizeable host stream that gives out at most
        maxBytesPerRead bytes per read; the wrapper's answer. */
    static bool setComponentChunk (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& chunk,
                                   int maxBytesPerRead = std::numeric_limits<int>::max());

    /** The names of the programs the plug-in's unit information lists, list by list. */
    static std::vector<juce::String> programNames (juce::AudioPluginInstance& plugin);

    /** What a host saw when an edit controller took the component's state. */
    struct ControllerRestore
    {
        Steinberg::tresult answer = Steinberg::kInternalError; // setComponentState's
        int restartsInsideTheCall = 0;  // restartComponent calls made from within setComponentState
        int valueRestartsAfterwards = 0; // kParamValuesChanged restarts on the host's thread once it had returned
        int restartsFromOtherThreads = 0; // a host takes restarts on its own thread only
        std::vector<double> values;     // every parameter, as the controller reads it after the call
    };

    /** Makes a new edit controller with the plug-in's factory and connects it to this instance's component, as a
        host does; hands the chunk to IComponent::setState and then to the controller's setComponentState, and
        waits up to waitMilliseconds for a restart that says the values changed. */
    static ControllerRestore restoreThroughNewController (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& chunk,
                                                          int waitMilliseconds);
};
