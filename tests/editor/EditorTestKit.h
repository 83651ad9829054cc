#pragma once

#include "processor/QuorvelleAudioProcessor.h"

#include <atomic>
#include <memory>
#include <thread>

namespace quorvelle_editor_test
{
/** Runs the message loop on this (the message) thread for the given time, so timers fire. */
void pumpMessages (int milliseconds);

/** Feeds a processor blocks of a quiet 1 kHz tone, as one block of host audio after another. */
void processTone (QuorvelleAudioProcessor& processor, int blocks, int blockSize = 512, double rate = 48000.0);

/** A host's audio thread: processes blocks without pause until destroyed. */
class AudioThread
{
public:
    explicit AudioThread (QuorvelleAudioProcessor& processor, int blockSize = 256);
    ~AudioThread();

    int getBlocksProcessed() const noexcept { return blocks.load(); }

private:
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

/** The processor's editor, deleted the way a host deletes it. */
struct EditorDeleter
{
    void operator() (juce::AudioProcessorEditor* editor) const;
};

using EditorPtr = std::unique_ptr<juce::AudioProcessorEditor, EditorDeleter>;

EditorPtr openEditor (QuorvelleAudioProcessor& processor);
} // namespace quorvelle_editor_test
