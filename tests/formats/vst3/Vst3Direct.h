#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** Calls on a hosted VST3 plug-in's own interfaces where JUCE's hosting hides what a DAW sees. */
struct Vst3Direct
{
    /** The processor's own state (IComponent::getState), read as the value tree it writes. */
    static juce::ValueTree componentState (juce::AudioPluginInstance& plugin);

    /** The names of the programs the plug-in's unit information lists, list by list. */
    static std::vector<juce::String> programNames (juce::AudioPluginInstance& plugin);
};
