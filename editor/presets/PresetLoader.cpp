/*
 * Turns stored preset text or XML into the core's parameter tree. Base-64 text is decoded and
 * parsed through UntrustedXml, and the parameters element is migrated and then validated. Only a
 * valid tree replaces the core's, so any failure leaves the parameters unchanged.
 */
#include "editor/presets/PresetLoader.h"

#include "editor/presets/ParametersElement.h"
#include "editor/presets/UntrustedXml.h"
#include "ui/presets/JuceBase64.h"

namespace pellingworth::quorvelle
{
bool PresetLoader::loadState (const juce::String& stateText, QuorvelleCore& core)
{
    const auto bytes = ui::presets::JuceBase64::decode (stateText);

    if (! bytes.has_value())
        return false;

    const auto element = UntrustedXml::parseBytes (bytes->getData(), bytes->getSize());
    return element != nullptr && loadElement (*element, core);
}

bool PresetLoader::loadElement (const juce::XmlElement& element, QuorvelleCore& core)
{
    const auto tree = readParameterTree (element, core);

    if (! tree.isValid())
        return false;

    core.replaceParameterTree (tree);
    return true;
}

juce::ValueTree PresetLoader::readParameterTree (const juce::XmlElement& element, const QuorvelleCore& core)
{
    const auto parameters = extractParametersElement (element);

    if (parameters == nullptr)
        return {};

    const auto tree = juce::ValueTree::fromXml (*parameters);

    if (! tree.isValid())
        return {};

    // Migration comes before validation, so the check applies to the migrated tree.
    auto migrated = core.migrateLegacyParameters (tree);
    return core.validateParameterTree (migrated) ? migrated : juce::ValueTree();
}
} // namespace pellingworth::quorvelle
