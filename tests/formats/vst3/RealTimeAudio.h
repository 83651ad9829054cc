#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <thread>

/** The host's audio thread: one block of silence per block period at the rate and block size the plug-in was
    prepared with, as a DAW plays; the host's automation, if any, is set on that thread before each block. */
class RealTimeAudio
{
public:
    explicit RealTimeAudio (juce::AudioPluginInstance& pluginToPlay, std::function<void (int block)> automation = {});
    ~RealTimeAudio();

    RealTimeAudio (const RealTimeAudio&) = delete;
    RealTimeAudio& operator= (const RealTimeAudio&) = delete;

private:
    void run();

    juce::AudioPluginInstance& plugin;
    std::function<void (int)> automate;
    std::atomic<bool> running { true };
    std::thread thread;
};
