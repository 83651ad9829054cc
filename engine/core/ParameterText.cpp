/*
 * Formats and parses the float parameters' display text: decibels with one decimal, and whole
 * percents with or without a sign. The parsers drop the unit and read the number before it.
 */
#include "engine/core/ParameterText.h"

#include <cmath>

namespace pellingworth::quorvelle
{
namespace
{
    // Percent is computed in single precision and rounded half-to-even (the default FP rounding mode),
    // so 0.015 shows as 2 % and 0.125 as 12 %.
    int wholePercent (float value)
    {
        const float scaled = value * 100.0f;
        return static_cast<int> (std::nearbyint (scaled));
    }
} // namespace

juce::String ParameterText::decibels (float value)
{
    return juce::String (value, 1) + " dB";
}

juce::String ParameterText::signedPercent (float value)
{
    const auto p = wholePercent (value);
    // Zero also takes the plus sign, so 0 shows as "+0%". A value that rounds to -0 shows as "+0%"
    // too, since the comparison is on the integer.
    return (p >= 0 ? "+" : "") + juce::String (p) + "%";
}

juce::String ParameterText::percent (float value)
{
    return juce::String (wholePercent (value)) + "%";
}

float ParameterText::parseDecibels (const juce::String& text)
{
    auto trimmed = text.trim();
    // The text is cut at the first "dB" in any case, so "-3.5 dB" reads as -3.5 and anything after
    // the unit is ignored.
    const auto unit = trimmed.indexOfIgnoreCase ("dB");

    if (unit >= 0)
        trimmed = trimmed.substring (0, unit).trim();

    return static_cast<float> (trimmed.getDoubleValue());
}

float ParameterText::parsePercent (const juce::String& text)
{
    auto trimmed = text.trim();
    const auto sign = trimmed.indexOfChar ('%');

    if (sign >= 0)
        trimmed = trimmed.substring (0, sign).trim();

    // Text without a % sign is still read as a percent, so "0.5" gives 0.005, not 0.5.
    return static_cast<float> (trimmed.getDoubleValue() * 0.01);
}
} // namespace pellingworth::quorvelle
