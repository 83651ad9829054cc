#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace pellingworth::quorvelle
{
/** The preset document: root "QuorvellePreset" with "name", "description" and "created", and the
    parameters element as its one child. */
struct PresetDocument
{
    static const juce::Identifier rootTag;
    static const juce::Identifier nameAttribute;
    static const juce::Identifier descriptionAttribute;
    static const juce::Identifier createdAttribute;

    static std::unique_ptr<juce::XmlElement> create (const juce::String& name, const juce::String& description,
                                                     const juce::XmlElement& parameters, juce::Time created);

    /** The text written to disk: XML declaration, attributes wrapped at 60 columns, CR LF line ends, and
        ordinary non-ASCII text as itself (JUCE writes every non-ASCII character as a numeric reference, up to
        eight bytes for a three-byte character). */
    static juce::String toText (const juce::XmlElement& document);

    /** Whether the text, written as a preset file is (UTF-8, CR LF), stays within what the reader accepts. */
    static bool fitsReader (const juce::String& text);

    /** Local time as ISO 8601 with separators and milliseconds ("2026-03-01T14:05:09.250+01:00"), built
        from integers so a comma-decimal locale cannot change it. */
    static juce::String createdStamp (juce::Time time);

    /** A preset's state text: JUCE's base-64 form of the parameters element's own text. */
    static juce::String stateText (const juce::XmlElement& parameters);
};
} // namespace pellingworth::quorvelle
