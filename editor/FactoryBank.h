#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace pellingworth::quorvelle
{
/** One built-in preset. Values are plain parameter values; each lane value goes to both lanes. */
struct FactoryPreset
{
    juce::String name;
    juce::String description;
    int character = 0;
    float humLevelDb = 0.0f;
    float brightness = 0.0f;
    float warmth = 0.0f;
    float drift = 0.0f;
    float ripple = 0.0f;
    float hash = 0.0f;
    float stereoSpread = 0.0f;
    float mismatch = 0.0f;
    float outGainDb = 0.0f;
};

inline constexpr int kNumFactoryPresets = 4;

/** The name of the row that resets every parameter instead of reading its values. */
inline constexpr const char* kInitPresetName = "Init";

/** The factory bank in list order: "Init", "Console Bed", "PSU Buzz", "Broadcast Snow". */
const std::array<FactoryPreset, kNumFactoryPresets>& getFactoryPresets();

/** The row whose name matches exactly (case counts), or null. */
const FactoryPreset* findFactoryPreset (const juce::String& name);

/** Undo transaction names of the two whole-state commands. */
juce::String factoryPresetTransactionName (const juce::String& presetName);
inline constexpr const char* kInitializeTransactionName = "Initialize";

/** Applies a factory preset by name, parameter by parameter with host gestures, as one named undo step: "Init"
    sets every parameter to its default ("Initialize"), any other row sets routing (link on, M/S off, both lanes
    on), character, both lanes' sound and the output gains ("Preset: <name>"); region, bypass and input gain
    staging stay as they are. One undo reverts exactly this preset.
    Returns false, changing nothing, for a name that is not in the bank. The caller sets its undo mark on true,
    so that undoing restores the routing too. Message thread only. */
bool applyFactoryPreset (juce::AudioProcessorValueTreeState& state, juce::UndoManager& undoManager, const juce::String& name);

/** The parameter tree that applying the named factory preset would leave, made from a copy of the current one
    without touching a parameter: what a user preset needs to sound like that factory preset. An invalid tree
    for a name that is not in the bank. Message thread only. */
juce::ValueTree factoryPresetParameters (juce::AudioProcessorValueTreeState& state, const juce::String& name);

/** Every parameter to its default as the one undo step "Initialize", which holds only the parameters that were
    not at their defaults. */
void resetParametersToDefaults (juce::AudioProcessorValueTreeState& state, juce::UndoManager& undoManager);
} // namespace pellingworth::quorvelle
