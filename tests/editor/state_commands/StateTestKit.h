#pragma once

#include "processor/QuorvelleAudioProcessor.h"

#include <vector>

namespace quorvelle_state_test
{
/** The plain values of all 29 parameters in layout order. */
std::vector<float> plainValues (QuorvelleAudioProcessor& processor);

float defaultValue (QuorvelleAudioProcessor& processor, const char* id);

/** Every parameter away from its default, as the user's last undo step "Start". Unlinked, each lane and each
    gain of a pair differs from its partner; gain link and auto gain stay off so the gains keep their values. */
void setStart (QuorvelleAudioProcessor& processor, bool link, bool midSide, float offset);

/** Copied text with one parameter's value edited, as a user or another program might hand it back. */
juce::String withValue (juce::String text, const char* id, const juce::String& value);
} // namespace quorvelle_state_test
