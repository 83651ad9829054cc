#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace pellingworth::quorvelle
{
/** The parameters element of a preset document ("QuorvellePreset"), a plug-in state document
    ("QuorvelleState", also nested in a preset) or a bare "Parameters" element, rebuilt clean: only "PARAM"
    children with a known id and a finite number as value, with no other attributes. The tag must be exactly
    "Parameters" (the two roots may differ in case); anything else, or an element naming none of our
    parameters, gives null. The result is a new element the caller owns; the input is not changed. */
std::unique_ptr<juce::XmlElement> extractParametersElement (const juce::XmlElement& element);

/** Text from outside (clipboard, a decoded preset state) read safely and reduced to its clean parameters
    element; null when it is refused, does not parse or holds none. */
std::unique_ptr<juce::XmlElement> readParametersFromText (const juce::String& text);

/** Whether the two texts are equal, comparing ASCII letters without regard to case (independent of locale). */
bool equalsIgnoringAsciiCase (juce::StringRef a, juce::StringRef b) noexcept;
} // namespace pellingworth::quorvelle
