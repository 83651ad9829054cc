#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace pellingworth::quorvelle
{
/** Helpers on the parameter container's tree layout: one "PARAM" child per parameter with "id" and "value". */
struct ParameterTree
{
    static const juce::Identifier idProperty;
    static const juce::Identifier valueProperty;

    /** The first child whose "id", read as text, equals the id exactly; an invalid tree when none. */
    static juce::ValueTree findChild (const juce::ValueTree& tree, juce::StringRef id);

    /** Copies "value" between two children when both exist and the source has one. */
    static void copyValue (const juce::ValueTree& source, juce::StringRef sourceId,
                           juce::ValueTree& destination, juce::StringRef destinationId);

    /** Sets "value" of the child with that id, when it exists; no undo. */
    static void setValue (juce::ValueTree& tree, juce::StringRef id, const juce::var& value);
};
} // namespace pellingworth::quorvelle
