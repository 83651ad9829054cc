#pragma once

#include "engine/core/QuorvelleCore.h"

namespace pellingworth::quorvelle
{
/** Puts stored parameters into the plug-in by replacing the whole parameter tree (no link mirroring while
    the values arrive, undo history cleared). Values missing, unreadable, NaN or infinite take their defaults;
    values outside a range are clamped by the parameter. */
class PresetLoader
{
public:
    /** A scanned preset's state text (JUCE's base-64 form of a parameters element). False, with the
        parameters unchanged, when it does not decode strictly, parse safely or hold our parameters. */
    static bool loadState (const juce::String& stateText, QuorvelleCore& core);

    /** Any element extractParametersElement accepts (a preset, state or parameters element). */
    static bool loadElement (const juce::XmlElement& element, QuorvelleCore& core);

    /** The complete, migrated parameter tree that loadElement would put in place; invalid when the element
        holds none of our parameters. Nothing is changed. */
    static juce::ValueTree readParameterTree (const juce::XmlElement& element, const QuorvelleCore& core);
};
} // namespace pellingworth::quorvelle
