#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Finds and instantiates the built Quorvelle.vst3 the way a VST3 host does. */
struct Vst3Host
{
    static juce::File bundle();
    static juce::PluginDescription describe();
    static std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate, int blockSize);

    /** Turns the host's message loop for the given time, as a host does between its calls. */
    static void pumpMessages (int milliseconds);

    /** The parameter the host shows under this name. */
    static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);
};

/** The host's window with the plug-in's editor in it, on the desktop (the plug-in then runs its loop on the
    host's), closed as a host closes it. */
struct ShownEditor
{
    explicit ShownEditor (juce::AudioPluginInstance& pluginToShow);
    ~ShownEditor();

    ShownEditor (const ShownEditor&) = delete;
    ShownEditor& operator= (const ShownEditor&) = delete;

    juce::AudioPluginInstance& plugin;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};
