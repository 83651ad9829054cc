/*
 * Finds the parameters element inside a preset document, inside a state document or standing
 * alone, and rebuilds it as a fresh element that holds only recognised, finite, first-seen
 * parameter values. Root tags are matched with the locale-free ASCII comparison, while the
 * "Parameters" and "PARAM" tags must match exactly. readParametersFromText puts clipboard or
 * decoded text through the untrusted-XML reader before the extraction.
 */
#include "editor/presets/ParametersElement.h"

#include "editor/presets/UntrustedXml.h"
#include "engine/core/ParameterTree.h"
#include "engine/core/QuorvelleCore.h"

#include <cmath>
#include <set>

namespace pellingworth::quorvelle
{
namespace
{
    const juce::String kPresetTag { "QuorvellePreset" };
    const juce::String kStateTag { "QuorvelleState" };
    const juce::String kParametersTag { "Parameters" };
    const juce::String kParamTag { "PARAM" };

    /** The first direct child whose tag is exactly "Parameters". */
    const juce::XmlElement* parametersChildOf (const juce::XmlElement& parent)
    {
        for (auto* child : parent.getChildIterator())
            if (child->getTagName() == kParametersTag)
                return child;

        return nullptr;
    }

    const juce::XmlElement* findParametersElement (const juce::XmlElement& root)
    {
        const auto& tag = root.getTagName();

        if (equalsIgnoringAsciiCase (tag, kPresetTag))
        {
            if (auto* direct = parametersChildOf (root))
                return direct;

            // Without a direct child, only the first state child is searched; a later one is never
            // looked at.
            for (auto* child : root.getChildIterator())
                if (equalsIgnoringAsciiCase (child->getTagName(), kStateTag))
                    return parametersChildOf (*child);

            return nullptr;
        }

        if (equalsIgnoringAsciiCase (tag, kStateTag))
            return parametersChildOf (root);

        return tag == kParametersTag ? &root : nullptr;
    }

    /** JUCE's number reader adds up an exponent in an int without a check; no double needs more than
        four digits of one. */
    bool hasShortExponent (const juce::String& text)
    {
        const auto marker = text.indexOfAnyOf ("eE");

        if (marker < 0)
            return true;

        auto digits = text.substring (marker + 1);

        if (digits.startsWithChar ('+') || digits.startsWithChar ('-'))
            digits = digits.substring (1);

        // Leading zeros do not count: "1e00005" passes with one digit, while "1e123456" fails with
        // six.
        return digits.trimCharactersAtStart ("0").length() <= 4;
    }

    /** The whole text read as one finite number, without locale; nothing else counts as a value. */
    bool readFiniteNumber (const juce::String& text, double& value)
    {
        const auto trimmed = text.trim();

        if (trimmed.isEmpty() || ! hasShortExponent (trimmed))
            return false;

        auto p = trimmed.getCharPointer();
        value = juce::CharacterFunctions::readDoubleValue (p);
        // The pointer must reach the end of the text, so "1.5x" or "2 3" is refused even though
        // the text starts with a number.
        return p.isEmpty() && std::isfinite (value);
    }
} // namespace

bool equalsIgnoringAsciiCase (juce::StringRef a, juce::StringRef b) noexcept
{
    auto p = a.text;
    auto q = b.text;

    for (;;)
    {
        auto c = p.getAndAdvance();
        auto d = q.getAndAdvance();

        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';

        if (d >= 'A' && d <= 'Z')
            d += 'a' - 'A';

        if (c != d)
            return false;

        // Both texts end together only here; a shorter text meets 0 against a letter and fails at
        // the check above. Non-ASCII code points must match exactly.
        if (c == 0)
            return true;
    }
}

std::unique_ptr<juce::XmlElement> extractParametersElement (const juce::XmlElement& element)
{
    const auto* source = findParametersElement (element);

    if (source == nullptr)
        return nullptr;

    auto clean = std::make_unique<juce::XmlElement> (kParametersTag);
    // Ids already taken: with duplicates, the first valid PARAM wins and later ones are skipped.
    std::set<juce::String> seen;

    for (auto* param : source->getChildIterator())
    {
        if (param->getTagName() != kParamTag)
            continue;

        const auto id = param->getStringAttribute (ParameterTree::idProperty);
        double value = 0.0;

        // A value that does not read as a finite number is left out, so the parameter takes its default.
        if (! QuorvelleCore::isKnownParameterId (id) || seen.count (id) > 0
            || ! readFiniteNumber (param->getStringAttribute (ParameterTree::valueProperty), value))
            continue;

        seen.insert (id);
        auto* child = clean->createNewChildElement (kParamTag);
        child->setAttribute (ParameterTree::idProperty, id);
        // Written from the parsed double rather than the original text, so each child keeps only
        // its id and a number.
        child->setAttribute (ParameterTree::valueProperty, value);
    }

    // An element that names none of the known parameters gives null rather than an empty element.
    if (clean->getNumChildElements() == 0)
        return nullptr;

    return clean;
}

std::unique_ptr<juce::XmlElement> readParametersFromText (const juce::String& text)
{
    const auto root = UntrustedXml::parse (text);
    return root != nullptr ? extractParametersElement (*root) : nullptr;
}
} // namespace pellingworth::quorvelle
