#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::quorvelle
{
/** Value texts and parsers of the float parameters. The host may call them on any thread. */
struct ParameterText
{
    /** One decimal and " dB": -30 gives "-30.0 dB". */
    static juce::String decibels (float value);

    /** Whole percent with a sign, ties to even: 0.125 gives "+12%", -0.07 gives "-7%". */
    static juce::String signedPercent (float value);

    /** Whole percent without a plus sign: 0.15 gives "15%". */
    static juce::String percent (float value);

    /** Number before an optional "dB" (any case); text that does not start with a number gives 0. */
    static float parseDecibels (const juce::String& text);

    /** Number before an optional "%", as a fraction: "50 %" gives 0.5. */
    static float parsePercent (const juce::String& text);
};
} // namespace pellingworth::quorvelle
