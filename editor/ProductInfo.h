#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

namespace pellingworth::quorvelle
{
/** The product's name, tagline, version and links as the header, the menu and the support panel show
    them. Read once per process from the metadata text built into the library, over built-in defaults
    that carry the same values, so a missing or damaged text changes nothing visible. */
struct ProductInfo
{
    juce::String name;
    juce::String tagline;
    juce::String version;
    juce::String websiteUrl;
    juce::String quickStartUrl;
    juce::String userManualUrl;
    juce::String supportUrl;
};

/** The built-in defaults. */
ProductInfo defaultProductInfo();

/** The defaults, with every non-empty value of the JSON text at its path taken over them. A text that
    does not parse, a missing key or a member that is not an object leaves the default. */
ProductInfo parseProductInfo (const juce::String& jsonText);

/** The text at a path of object keys ("" when a step is not an object); numbers give their decimal text. */
juce::String lookupJsonString (const juce::var& value, std::initializer_list<const char*> keys);

/** The record read from the embedded metadata on first use; safe to call from any thread. */
const ProductInfo& getProductInfo();
} // namespace pellingworth::quorvelle
