/*
 * Builds the product record the window shows from built-in defaults and the JSON metadata embedded
 * in the library's resources. parseProductInfo walks fixed two-key paths through the parsed JSON
 * with lookupJsonString, and replaces a default only when the text found there is non-empty.
 * getProductInfo parses once into a function-local static and hands out that one record on every
 * later call.
 */
#include "editor/ProductInfo.h"

#include "processor/PluginConfig.h"

#include <QuorvelleResources.h>

namespace pellingworth::quorvelle
{
ProductInfo defaultProductInfo()
{
    return { config::kProductName,
             config::kDescription,
             config::kVersion,
             "https://pellingworth.example/en/",
             "https://pellingworth.example/en/quorvelle/quick-start",
             "https://pellingworth.example/en/quorvelle/manual",
             "mailto:support@pellingworth.example" };
}

juce::String lookupJsonString (const juce::var& value, std::initializer_list<const char*> keys)
{
    // Each key steps one level deeper, so { "plugin", "name" } reads json.plugin.name.
    auto current = value;

    for (const auto* key : keys)
    {
        auto* object = current.getDynamicObject();

        // A text that failed to parse, or a step onto a string, number or array, has no dynamic
        // object and ends the walk with "".
        if (object == nullptr)
            return {};

        current = object->getProperty (juce::Identifier (key));
    }

    // A missing last key leaves a void var, whose text is "", so the caller keeps its default.
    return current.toString();
}

ProductInfo parseProductInfo (const juce::String& jsonText)
{
    auto info = defaultProductInfo();
    const auto json = juce::JSON::parse (jsonText);

    const auto takeOver = [&json] (juce::String& field, const char* object, const char* key)
    {
        if (auto text = lookupJsonString (json, { object, key }); text.isNotEmpty())
            field = text;
    };

    takeOver (info.name, "plugin", "name");
    takeOver (info.tagline, "plugin", "tagline");
    takeOver (info.version, "plugin", "version");
    takeOver (info.websiteUrl, "resources", "websiteUrl");
    takeOver (info.quickStartUrl, "resources", "quickStartUrl");
    takeOver (info.userManualUrl, "resources", "userManualUrl");
    takeOver (info.supportUrl, "resources", "supportUrl");
    return info;
}

const ProductInfo& getProductInfo()
{
    // Initialised on the first call only; concurrent first calls wait for that single
    // initialisation, as the language requires of function-local statics.
    static const ProductInfo info = parseProductInfo (
        juce::String::fromUTF8 (quorvelle_resources::productinfo_json, quorvelle_resources::productinfo_jsonSize));
    return info;
}
} // namespace pellingworth::quorvelle
