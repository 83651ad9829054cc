#include "editor/FactoryBank.h"

#include "engine/core/ParameterIds.h"
#include "engine/core/ParameterTree.h"

#include <array>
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
// A value the parameter holds already is left alone: the step then holds only what changed, and its undo and
// redo leave every other parameter as the host or the user set it since.
void setAsGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    if (parameter.getValue() == normalisedValue)
        return;

    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

void setPlainValue (juce::AudioProcessorValueTreeState& state, ParamIndex index, float plainValue)
{
    if (auto* parameter = state.getParameter (parameterId (index)))
        setAsGesture (*parameter, parameter->convertTo0to1 (plainValue));
}

struct PresetValue
{
    ParamIndex index;
    float plainValue;
};

constexpr size_t kNumPresetValues = 21;

// What a factory preset sets, in the order it sets it. Both lanes get every value, so they end equal whenever
// the link's own mirroring catches up.
std::array<PresetValue, kNumPresetValues> presetValues (const FactoryPreset& preset)
{
    return { {
        { ParamIndex::link, 1.0f },
        { ParamIndex::msMode, 0.0f },
        { ParamIndex::laneEnable1, 1.0f },
        { ParamIndex::laneEnable2, 1.0f },
        { ParamIndex::character, static_cast<float> (preset.character) },
        { ParamIndex::humLevel1, preset.humLevelDb },
        { ParamIndex::humLevel2, preset.humLevelDb },
        { ParamIndex::brightness1, preset.brightness },
        { ParamIndex::brightness2, preset.brightness },
        { ParamIndex::warmth1, preset.warmth },
        { ParamIndex::warmth2, preset.warmth },
        { ParamIndex::driftAmount1, preset.drift },
        { ParamIndex::driftAmount2, preset.drift },
        { ParamIndex::rippleAmount1, preset.ripple },
        { ParamIndex::rippleAmount2, preset.ripple },
        { ParamIndex::hashAmount1, preset.hash },
        { ParamIndex::hashAmount2, preset.hash },
        { ParamIndex::stereoSpread, preset.stereoSpread },
        { ParamIndex::mismatchAmount, preset.mismatch },
        { ParamIndex::outGain1, preset.outGainDb },
        { ParamIndex::outGain2, preset.outGainDb },
    } };
}

// The tree stores plain values; converting through the normalised value snaps them as the parameter would.
void setStoredValue (juce::ValueTree& parameters, const juce::RangedAudioParameter& parameter, float normalisedValue)
{
    ParameterTree::setValue (parameters, parameter.paramID, parameter.convertFrom0to1 (normalisedValue));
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

    asOneUndoStep (undoManager, factoryPresetTransactionName (preset->name), [&state, preset] {
        for (const auto& value : presetValues (*preset))
            setPlainValue (state, value.index, value.plainValue);
    });
    return true;
}

juce::ValueTree factoryPresetParameters (juce::AudioProcessorValueTreeState& state, const juce::String& name)
{
    const auto* preset = findFactoryPreset (name);

    if (preset == nullptr)
        return {};

    auto parameters = state.copyState();

    if (name == kInitPresetName)
    {
        for (const auto* id : kParameterIds)
            if (const auto* parameter = state.getParameter (id))
                setStoredValue (parameters, *parameter, parameter->getDefaultValue());
    }
    else
    {
        for (const auto& value : presetValues (*preset))
            if (const auto* parameter = state.getParameter (parameterId (value.index)))
                setStoredValue (parameters, *parameter, parameter->convertTo0to1 (value.plainValue));
    }

    return parameters;
}
} // namespace pellingworth::quorvelle
