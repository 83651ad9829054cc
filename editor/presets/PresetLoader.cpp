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
    const auto parameters = extractParametersElement (element);

    if (parameters == nullptr)
        return false;

    const auto tree = juce::ValueTree::fromXml (*parameters);

    if (! tree.isValid())
        return false;

    const auto migrated = core.migrateLegacyParameters (tree);

    if (! core.validateParameterTree (migrated))
        return false;

    core.replaceParameterTree (migrated);
    return true;
}
} // namespace pellingworth::quorvelle
