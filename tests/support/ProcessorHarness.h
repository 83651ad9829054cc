#pragma once

#include "processor/QuorvelleAudioProcessor.h"

/** Small helpers for driving a processor the way a host or the editor does. */
struct ProcessorHarness
{
    /** Sets a parameter by id to a plain value, notifying the host, as a host does (no gesture, no undo step). */
    static void setPlain (QuorvelleAudioProcessor& processor, const char* id, float plainValue);

    static float getPlain (QuorvelleAudioProcessor& processor, const char* id);

    /** Sets a normalised value as the window does for the user: one complete gesture on the message thread,
        which the undo history records. */
    static void setAsUser (juce::AudioProcessorParameter& parameter, float normalisedValue);

    /** Lets the message thread run for the given time, as a host's message loop does between its calls. */
    static void turnMessageLoop (int milliseconds);

    static juce::MemoryBlock saveState (QuorvelleAudioProcessor& processor);

    /** Every parameter away from its default and from every factory preset's value, as the user's one undo
        step "Start" (a gesture per parameter). Unlinked starts give the lanes different values. */
    static void setAwayFromDefaults (QuorvelleAudioProcessor& processor, bool linked, bool midSide);
};
