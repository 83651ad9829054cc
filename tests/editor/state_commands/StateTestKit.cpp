/*
 * Helpers for the state-command tests. One reads every parameter's plain value in layout order,
 * and one gives a parameter's default in plain units. setStart records a reproducible start state
 * as a single undo transaction, and withValue edits one value in copied XML text. Tests set a
 * start, take a plainValues snapshot, act, and compare snapshots.
 */
#include "StateTestKit.h"

#include "engine/core/ParameterIds.h"
#include "support/ProcessorHarness.h"

#include <cmath>

namespace quorvelle_state_test
{
using namespace pellingworth::quorvelle;

std::vector<float> plainValues (QuorvelleAudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto* id : kParameterIds)
        values.push_back (ProcessorHarness::getPlain (processor, id));
    return values;
}

float defaultValue (QuorvelleAudioProcessor& processor, const char* id)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    // getDefaultValue is normalised to 0..1, so it is converted to the plain range to compare with
    // plainValues.
    return parameter->convertFrom0to1 (parameter->getDefaultValue());
}

void setStart (QuorvelleAudioProcessor& processor, bool link, bool midSide, float offset)
{
    auto& state = processor.getValueTreeState();
    // Opening the transaction before any change puts link, routing and all values into the one
    // undo step named "Start".
    processor.getUndoManager().beginNewTransaction ("Start");
    ProcessorHarness::setAsUser (*state.getParameter ("link"), link ? 1.0f : 0.0f);
    ProcessorHarness::setAsUser (*state.getParameter ("msMode"), midSide ? 1.0f : 0.0f);

    for (size_t i = 0; i < kParameterIds.size(); ++i)
    {
        const juce::String id (kParameterIds[i]);
        if (id == "link" || id == "msMode")
            continue;

        auto* parameter = state.getParameter (id);
        // Index 0 at offset 0 gives 0.13 and index 1 gives 0.201. fmod wraps past 1, so index 13
        // gives 1.053, which becomes 0.053. An offset shifts every value, so two starts differ.
        auto normalised = std::fmod (0.13f + offset + 0.071f * static_cast<float> (i), 1.0f);
        if (id.endsWith ("GainLink") || id.endsWith ("AutoGain"))
            normalised = 0.0f;
        ProcessorHarness::setAsUser (*parameter, normalised);
    }

    // The linked lanes follow as the message thread's next turn would have them follow.
    processor.getCore().applyPendingMirrors();
}

juce::String withValue (juce::String text, const char* id, const juce::String& value)
{
    const auto key = "id=\"" + juce::String (id) + "\" value=\"";
    // Edits the first match only, relying on id coming before value in the written element. For
    // example, value="-20" edited with "nan" becomes value="nan".
    const auto start = text.indexOf (key) + key.length();
    return text.replaceSection (start, text.indexOfChar (start, '"') - start, value);
}
} // namespace quorvelle_state_test
