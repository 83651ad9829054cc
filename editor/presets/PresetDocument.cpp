#include "editor/presets/PresetDocument.h"

namespace pellingworth::quorvelle
{
const juce::Identifier PresetDocument::rootTag { "QuorvellePreset" };
const juce::Identifier PresetDocument::nameAttribute { "name" };
const juce::Identifier PresetDocument::descriptionAttribute { "description" };
const juce::Identifier PresetDocument::createdAttribute { "created" };

namespace
{
    juce::String padded (int value, int digits)
    {
        return juce::String (value).paddedLeft ('0', digits);
    }
} // namespace

std::unique_ptr<juce::XmlElement> PresetDocument::create (const juce::String& name, const juce::String& description,
                                                          const juce::XmlElement& parameters, juce::Time created)
{
    auto document = std::make_unique<juce::XmlElement> (rootTag);
    document->setAttribute (nameAttribute, name);
    document->setAttribute (descriptionAttribute, description);
    document->setAttribute (createdAttribute, createdStamp (created));
    document->addChildElement (std::make_unique<juce::XmlElement> (parameters).release()); // the document owns it
    return document;
}

juce::String PresetDocument::toText (const juce::XmlElement& document)
{
    return document.toString();
}

juce::String PresetDocument::createdStamp (juce::Time time)
{
    return padded (time.getYear(), 4) + "-" + padded (time.getMonth() + 1, 2) + "-" + padded (time.getDayOfMonth(), 2)
         + "T" + padded (time.getHours(), 2) + ":" + padded (time.getMinutes(), 2) + ":" + padded (time.getSeconds(), 2)
         + "." + padded (time.getMilliseconds(), 3) + time.getUTCOffsetString (true);
}

juce::String PresetDocument::stateText (const juce::XmlElement& parameters)
{
    const auto text = parameters.toString();
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()).toBase64Encoding();
}
} // namespace pellingworth::quorvelle
