/*
 * Plays the plug-in from a thread of its own, from construction until destruction: a cleared
 * stereo block each period, after the automation callback for that block's number.
 */
#include "RealTimeAudio.h"

#include <chrono>

// The thread starts last because it is declared after plugin, automate and running, so run() sees
// them set.
RealTimeAudio::RealTimeAudio (juce::AudioPluginInstance& pluginToPlay, std::function<void (int block)> automation)
    : plugin (pluginToPlay), automate (std::move (automation)), thread ([this] { run(); })
{
}

RealTimeAudio::~RealTimeAudio()
{
    // The loop sees this after its current sleep, so the join waits for at most about one block
    // and one period.
    running.store (false);
    thread.join();
}

void RealTimeAudio::run()
{
    const auto blockSize = plugin.getBlockSize();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // For example, 512 frames at 48000 Hz give 10666 microseconds; the cast truncates.
    const auto period = std::chrono::microseconds (static_cast<int> (1.0e6 * blockSize / plugin.getSampleRate()));

    for (int block = 0; running.load(); ++block)
    {
        if (automate)
            automate (block);

        buffer.clear();
        plugin.processBlock (buffer, midi);

        std::this_thread::sleep_for (period);
    }
}
