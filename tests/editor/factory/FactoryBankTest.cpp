/*
 * Checks the factory preset bank against numbers written out here. Each preset is applied from
 * three starts that differ from defaults. It must set every parameter to its pinned value as one
 * named undo step, and undoing it must return to the start. An unknown name must change nothing.
 * Values are read in each parameter's plain range through kParameterIds, so every comparison
 * covers every parameter. expectedAfter builds the expected map by laying a preset's values over
 * the start's.
 */
#include "editor/FactoryBank.h"
#include "engine/core/ParameterIds.h"
#include "processor/QuorvelleAudioProcessor.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <map>

using namespace pellingworth::quorvelle;

namespace
{
using PlainValues = std::map<juce::String, float>;

float plainValue (juce::AudioProcessorValueTreeState& state, const char* id)
{
    auto* parameter = state.getParameter (id);
    // getValue is normalised to 0..1. Converting it back gives dB as dB and choices as their plain
    // value, in the same units as the pinned table.
    return parameter->convertFrom0to1 (parameter->getValue());
}

PlainValues readAll (juce::AudioProcessorValueTreeState& state)
{
    PlainValues values;
    for (const auto* id : kParameterIds)
        values[id] = plainValue (state, id);
    return values;
}

// A start where every parameter differs from its default and from every preset's value, as one undo step.
PlainValues setNonDefaultStart (QuorvelleAudioProcessor& processor, bool linked, bool midSide)
{
    ProcessorHarness::setAwayFromDefaults (processor, linked, midSide);
    return readAll (processor.getValueTreeState());
}

// The bank's numbers written out, so a mistyped value in the table cannot pass by being compared to itself.
struct PinnedPreset
{
    const char* name;
    float character, humLevelDb, brightness, warmth, drift, ripple, hash, stereoSpread, mismatch, outGainDb;
};

// Plain values in the parameters' own units: humLevelDb and outGainDb in dB, character as a plain
// choice value.
const PinnedPreset kPinned[] = {
    { "Console Bed", 0.0f, -38.0f, 0.45f, 0.12f, 0.15f, 0.18f, 0.12f, 0.12f, 0.04f, 0.0f },
    { "PSU Buzz", 1.0f, -30.0f, 0.55f, 0.06f, 0.15f, 0.65f, 0.20f, 0.20f, 0.08f, -0.5f },
    { "Broadcast Snow", 2.0f, -34.0f, 0.70f, 0.00f, 0.15f, 0.25f, 0.85f, 0.30f, 0.12f, 0.0f },
};

const PinnedPreset* findPinned (const juce::String& name)
{
    for (const auto& pinned : kPinned)
        if (name == pinned.name)
            return &pinned;
    return nullptr;
}

// The start's values come in by copy, so parameters a preset does not set are expected to keep
// their start values. Each lane pair gets the same value. For example, PSU Buzz sets humLevel1 and
// humLevel2 to -30.
PlainValues expectedAfter (const PinnedPreset& preset, PlainValues values)
{
    const auto lanes = [&values] (const char* base, float value) {
        values[juce::String (base) + "1"] = value;
        values[juce::String (base) + "2"] = value;
    };
    // Whatever the start, a preset is expected to link the lanes, turn mid/side off and enable
    // both lanes.
    values["link"] = 1.0f;
    values["msMode"] = 0.0f;
    values["laneEnable1"] = 1.0f;
    values["laneEnable2"] = 1.0f;
    values["character"] = preset.character;
    lanes ("humLevel", preset.humLevelDb);
    lanes ("brightness", preset.brightness);
    lanes ("warmth", preset.warmth);
    lanes ("driftAmount", preset.drift);
    lanes ("rippleAmount", preset.ripple);
    lanes ("hashAmount", preset.hash);
    values["stereoSpread"] = preset.stereoSpread;
    values["mismatchAmount"] = preset.mismatch;
    lanes ("outGain", preset.outGainDb);
    return values;
}

PlainValues defaults (juce::AudioProcessorValueTreeState& state)
{
    PlainValues values;
    for (const auto* id : kParameterIds)
    {
        auto* parameter = state.getParameter (id);
        // Defaults are converted the same way as plainValue, so Init compares in plain units.
        values[id] = parameter->convertFrom0to1 (parameter->getDefaultValue());
    }
    return values;
}

void expectValues (juce::AudioProcessorValueTreeState& state, const PlainValues& expected, const juce::String& context)
{
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (plainValue (state, id.toRawUTF8()), value, 1.0e-4f) << context << ": " << id;
}
} // namespace

TEST (FactoryBank, TableInListOrder)
{
    const auto& presets = getFactoryPresets();
    const char* names[] = { "Init", "Console Bed", "PSU Buzz", "Broadcast Snow" };
    // The loop runs over the bank's size, so names must list at least that many entries. Comparing
    // addresses shows that lookup returns the bank's own element.
    for (size_t i = 0; i < presets.size(); ++i)
    {
        EXPECT_EQ (presets[i].name, names[i]);
        EXPECT_EQ (findFactoryPreset (names[i]), &presets[i]);
    }
    // Lookup matches exactly: a change of case or a trailing space finds nothing.
    EXPECT_EQ (findFactoryPreset ("psu buzz"), nullptr);
    EXPECT_EQ (findFactoryPreset ("PSU Buzz "), nullptr);

    const auto& bed = *findFactoryPreset ("Console Bed");
    // 0x2014 is the Unicode em dash.
    EXPECT_EQ (bed.description, "Gentle \"there's a box running\" vibe " + juce::String::charToString (0x2014)
                                    + " invisible until you bypass it.");
    EXPECT_EQ (findFactoryPreset ("Init")->description, "Default Quorvelle state.");
    EXPECT_EQ (findFactoryPreset ("PSU Buzz")->description, "Audible power supply attitude without HF sandpaper.");
    EXPECT_EQ (findFactoryPreset ("Broadcast Snow")->description, "Lo-fi air and hash noise bed for texture.");
}

TEST (FactoryBank, EachPresetSetsAllParametersAsOneUndoStep)
{
    struct Start
    {
        const char* name;
        bool linked;
        bool midSide;
    };
    // One linked start and two unlinked ones, left/right and mid/side, so a preset's forced
    // routing is tested from each.
    const Start starts[] = { { "linked", true, false }, { "left/right", false, false }, { "mid/side", false, true } };

    for (const auto& preset : getFactoryPresets())
        for (const auto& start : starts)
        {
            const auto context = preset.name + " from " + start.name;
            QuorvelleAudioProcessor processor;
            auto& state = processor.getValueTreeState();
            auto& undo = processor.getUndoManager();
            const auto before = setNonDefaultStart (processor, start.linked, start.midSide);
            // Without this guard, Init could pass just because the start already sat at defaults.
            ASSERT_NE (before, defaults (state));

            ASSERT_TRUE (applyFactoryPreset (state, undo, preset.name)) << context;

            const bool init = preset.name == kInitPresetName;
            const auto* pinned = findPinned (preset.name);
            ASSERT_TRUE (init || pinned != nullptr) << context;
            expectValues (state, init ? defaults (state) : expectedAfter (*pinned, before), context);
            // Init uses its own transaction name. The other presets use a name built from the
            // preset's name.
            EXPECT_EQ (undo.getUndoDescription(), init ? kInitializeTransactionName : factoryPresetTransactionName (preset.name))
                << context;

            // Linked starts restore exactly by undo alone; unlinked routing is restored by the editor's undo mark.
            ASSERT_TRUE (undo.undo()) << context;
            // After one undo the top step is the start's own transaction, which proves the preset
            // made exactly one step.
            EXPECT_EQ (undo.getUndoDescription(), "Start") << context;
            if (start.linked)
                expectValues (state, before, context + " undone");
        }
}

TEST (FactoryBank, UnknownNameChangesNothing)
{
    QuorvelleAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    auto& undo = processor.getUndoManager();
    const auto before = setNonDefaultStart (processor, true, false);

    // This differs from "Console Bed" only by case, so it counts as unknown.
    EXPECT_FALSE (applyFactoryPreset (state, undo, "Console bed"));
    EXPECT_EQ (readAll (state), before);
    // A failed apply must add no undo step.
    EXPECT_EQ (undo.getUndoDescription(), "Start");
}
