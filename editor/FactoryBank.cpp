#include "editor/FactoryBank.h"

#include "engine/core/ParameterIds.h"

#include <utility>

namespace pellingworth::quorvelle
{
namespace
{
// Descriptions hold typographic characters, so every text is read as UTF-8.
FactoryPreset makePreset (const char* nameUtf8, const char* descriptionUtf8, int character, float humLevelDb, float brightness,
                          float warmth, float drift, float ripple, float hash, float stereoSpread, float mismatch, float outGainDb)
{
    return { juce::String::fromUTF8 (nameUtf8), juce::String::fromUTF8 (descriptionUtf8), character, humLevelDb, brightness,
             warmth, drift, ripple, hash, stereoSpread, mismatch, outGainDb };
}

// One complete host gesture, as if the user had set the control; the undo history records it as the user's.
void setAsGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

void setPlainValue (juce::AudioProcessorValueTreeState& state, ParamIndex index, float plainValue)
{
    if (auto* parameter = state.getParameter (parameterId (index)))
        setAsGesture (*parameter, parameter->convertTo0to1 (plainValue));
}

void setBothLanes (juce::AudioProcessorValueTreeState& state, ParamIndex lane1, ParamIndex lane2, float plainValue)
{
    setPlainValue (state, lane1, plainValue);
    setPlainValue (state, lane2, plainValue);
}

// Both lanes get every value, so they end equal whenever the link's own mirroring catches up.
void setPresetValues (juce::AudioProcessorValueTreeState& state, const FactoryPreset& preset)
{
    setPlainValue (state, ParamIndex::link, 1.0f);
    setPlainValue (state, ParamIndex::msMode, 0.0f);
    setPlainValue (state, ParamIndex::laneEnable1, 1.0f);
    setPlainValue (state, ParamIndex::laneEnable2, 1.0f);
    setPlainValue (state, ParamIndex::character, static_cast<float> (preset.character));
    setBothLanes (state, ParamIndex::humLevel1, ParamIndex::humLevel2, preset.humLevelDb);
    setBothLanes (state, ParamIndex::brightness1, ParamIndex::brightness2, preset.brightness);
    setBothLanes (state, ParamIndex::warmth1, ParamIndex::warmth2, preset.warmth);
    setBothLanes (state, ParamIndex::driftAmount1, ParamIndex::driftAmount2, preset.drift);
    setBothLanes (state, ParamIndex::rippleAmount1, ParamIndex::rippleAmount2, preset.ripple);
    setBothLanes (state, ParamIndex::hashAmount1, ParamIndex::hashAmount2, preset.hash);
    setPlainValue (state, ParamIndex::stereoSpread, preset.stereoSpread);
    setPlainValue (state, ParamIndex::mismatchAmount, preset.mismatch);
    setBothLanes (state, ParamIndex::outGain1, ParamIndex::outGain2, preset.outGainDb);
}

template <typename SetValues>
void asOneUndoStep (juce::UndoManager& undoManager, const juce::String& name, SetValues&& setValues)
{
    undoManager.beginNewTransaction (name);
    std::forward<SetValues> (setValues)();
}
} // namespace

const std::array<FactoryPreset, kNumFactoryPresets>& getFactoryPresets()
{
    static const std::array<FactoryPreset, kNumFactoryPresets> presets {
        // Init resets every parameter instead; its row carries only name and description.
        FactoryPreset { juce::String::fromUTF8 (kInitPresetName), juce::String::fromUTF8 ("Default Quorvelle state.") },
        makePreset ("Console Bed", "Gentle \"there's a box running\" vibe \xe2\x80\x94 invisible until you bypass it.", 0,
                    -38.0f, 0.45f, 0.12f, 0.15f, 0.18f, 0.12f, 0.12f, 0.04f, 0.0f),
        makePreset ("PSU Buzz", "Audible power supply attitude without HF sandpaper.", 1, -30.0f, 0.55f, 0.06f, 0.15f, 0.65f,
                    0.20f, 0.20f, 0.08f, -0.5f),
        makePreset ("Broadcast Snow", "Lo-fi air and hash noise bed for texture.", 2, -34.0f, 0.70f, 0.00f, 0.15f, 0.25f, 0.85f,
                    0.30f, 0.12f, 0.0f),
    };
    return presets;
}

const FactoryPreset* findFactoryPreset (const juce::String& name)
{
    for (const auto& preset : getFactoryPresets())
        if (preset.name == name)
            return &preset;
    return nullptr;
}

juce::String factoryPresetTransactionName (const juce::String& presetName)
{
    return "Preset: " + presetName;
}

void resetParametersToDefaults (juce::AudioProcessorValueTreeState& state, juce::UndoManager& undoManager)
{
    asOneUndoStep (undoManager, kInitializeTransactionName, [&state] {
        for (const auto* id : kParameterIds)
            if (auto* parameter = state.getParameter (id))
                setAsGesture (*parameter, parameter->getDefaultValue());
    });
}

bool applyFactoryPreset (juce::AudioProcessorValueTreeState& state, juce::UndoManager& undoManager, const juce::String& name)
{
    if (name == kInitPresetName)
    {
        resetParametersToDefaults (state, undoManager);
        return true;
    }

    const auto* preset = findFactoryPreset (name);

    if (preset == nullptr)
        return false;

    asOneUndoStep (undoManager, factoryPresetTransactionName (preset->name), [&state, preset] { setPresetValues (state, *preset); });
    return true;
}
} // namespace pellingworth::quorvelle
