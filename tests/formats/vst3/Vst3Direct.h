#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

/** Calls on a hosted VST3 plug-in's own interfaces where JUCE's hosting hides what a DAW sees. */
struct Vst3Direct
{
    /** The VST3 id JUCE's wrapper gives a parameter: the 31-bit hash of its permanent id. */
    static uint32_t vstIdFor (const char* parameterId);

    /** One stereo block of silence through IAudioProcessor::process with these normalised values in;
        returns the parameter changes the plug-in sent out (JUCE's hosting hands those to the plug-in's
        controller only). Ids are VST3 parameter ids. */
    static std::map<uint32_t, double> processBlock (juce::AudioPluginInstance& plugin, const std::map<uint32_t, double>& changes,
                                                    int numSamples = 512);

    /** The names of the programs the plug-in's unit information lists, list by list. */
    static std::vector<juce::String> programNames (juce::AudioPluginInstance& plugin);
};
