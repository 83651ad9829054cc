#pragma once

#include "processor/QuorvelleAudioProcessor.h"

/** Small helpers for driving a processor the way a host or the editor does. */
struct ProcessorHarness
{
    /** Sets a parameter by id to a plain value, notifying the host as a user gesture would. */
    static void setPlain (QuorvelleAudioProcessor& processor, const char* id, float plainValue);

    static float getPlain (QuorvelleAudioProcessor& processor, const char* id);

    static juce::MemoryBlock saveState (QuorvelleAudioProcessor& processor);

    /** Every parameter away from its default and from every factory preset's value, as the one undo step
        "Start" (flushed). Unlinked starts give the lanes different values. */
    static void setAwayFromDefaults (QuorvelleAudioProcessor& processor, bool linked, bool midSide);
};
