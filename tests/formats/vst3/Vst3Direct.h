#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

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
};
