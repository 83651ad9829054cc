/*
 * Checks the product-info record read from the embedded JSON resource. The cached record must
 * match the defaults and the project version. The embedded text must keep its CR LF line endings
 * and its key order. Parsing falls back to the default one field at a time, and lookupJsonString
 * walks only through objects. fieldsOf flattens a record into a vector, so whole records compare
 * in one expectation.
 */
#include "editor/ProductInfo.h"

#include <QuorvelleResources.h>
#include <gtest/gtest.h>

using pellingworth::quorvelle::defaultProductInfo;
using pellingworth::quorvelle::getProductInfo;
using pellingworth::quorvelle::lookupJsonString;
using pellingworth::quorvelle::parseProductInfo;
using pellingworth::quorvelle::ProductInfo;

namespace
{
std::vector<juce::String> fieldsOf (const ProductInfo& info)
{
    // The order here must match the expected vectors in FieldsFallBackOneByOne.
    return { info.name, info.tagline, info.version, info.websiteUrl, info.quickStartUrl, info.userManualUrl, info.supportUrl };
}
} // namespace

TEST (ProductInfo, EmbeddedTextMatchesTheDefaults)
{
    const auto& info = getProductInfo();
    EXPECT_EQ (info.name, "Quorvelle");
    EXPECT_EQ (info.version, QUORVELLE_VERSION);
    EXPECT_TRUE (info.supportUrl.startsWith ("mailto:"));
    EXPECT_EQ (fieldsOf (info), fieldsOf (defaultProductInfo()));
    EXPECT_EQ (&info, &getProductInfo()); // read once, the same record every time
}

TEST (ProductInfo, EmbeddedTextCarriesTheProjectVersionInTheShippedLayout)
{
    // The resource comes as bytes plus a size, so it is decoded as UTF-8 with that explicit
    // length.
    const auto embedded = juce::String::fromUTF8 (quorvelle_resources::productinfo_json, quorvelle_resources::productinfo_jsonSize);
    EXPECT_EQ (lookupJsonString (juce::JSON::parse (embedded), { "plugin", "version" }), QUORVELLE_VERSION);
    // Parsing the embedded text directly yields the same fields as the cached record.
    EXPECT_EQ (fieldsOf (parseProductInfo (embedded)), fieldsOf (getProductInfo()));

    // Every line ends in CR LF, the last one too.
    EXPECT_TRUE (embedded.endsWith ("}\r\n"));
    // After every CR LF pair is removed, any CR or LF still left would be a lone line ending.
    const auto withoutLineEnds = embedded.replace ("\r\n", "");
    EXPECT_FALSE (withoutLineEnds.containsChar ('\r') || withoutLineEnds.containsChar ('\n'));

    // The three objects and their keys, in the shipped order.
    int previous = -1;
    for (const auto* key : { "plugin", "id", "name", "version", "tagline", "branding", "companyName", "companyUrl", "copyright",
                             "resources", "websiteUrl", "quickStartUrl", "userManualUrl", "supportUrl" })
    {
        // indexOf gives -1 for a missing key, which fails the check, since previous starts at -1
        // and only grows.
        const int at = embedded.indexOf ("\"" + juce::String (key) + "\":");
        EXPECT_GT (at, previous) << key;
        previous = at;
    }
}

TEST (ProductInfo, FieldsFallBackOneByOne)
{
    const auto defaults = defaultProductInfo();

    struct Case
    {
        const char* what;
        const char* json;
        std::vector<juce::String> expected;
    };

    // A field falls back when it is missing, empty, or under a member that is not an object. Every
    // field falls back when the text does not parse or its root is not an object. A number is
    // turned into text, so version 2 becomes "2". A string plugin member loses only the plugin
    // fields, and resources still parse.
    const std::vector<Case> cases {
        { "every field given",
          R"({"plugin":{"name":"N","tagline":"T","version":"9"},"resources":{"websiteUrl":"w","quickStartUrl":"q","userManualUrl":"u","supportUrl":"s"}})",
          { "N", "T", "9", "w", "q", "u", "s" } },
        { "missing quick-start link",
          R"({"resources":{"websiteUrl":"w","userManualUrl":"u","supportUrl":"s"}})",
          { defaults.name, defaults.tagline, defaults.version, "w", defaults.quickStartUrl, "u", "s" } },
        { "version as a number",
          R"({"plugin":{"version":2}})",
          { defaults.name, defaults.tagline, "2", defaults.websiteUrl, defaults.quickStartUrl, defaults.userManualUrl, defaults.supportUrl } },
        { "plugin member is a string",
          R"({"plugin":"Quorvelle","resources":{"supportUrl":"s"}})",
          { defaults.name, defaults.tagline, defaults.version, defaults.websiteUrl, defaults.quickStartUrl, defaults.userManualUrl, "s" } },
        { "empty support link",
          R"({"resources":{"supportUrl":""}})",
          fieldsOf (defaults) },
        { "malformed text", R"({"plugin":{"name":"N",)", fieldsOf (defaults) },
        { "not an object at the root", "[1, 2, 3]", fieldsOf (defaults) },
        { "empty text", "", fieldsOf (defaults) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (fieldsOf (parseProductInfo (c.json)), c.expected) << c.what;
}

TEST (ProductInfo, LookupWalksObjectsOnly)
{
    const auto json = juce::JSON::parse (R"({"a":{"b":{"c":"deep"},"n":1.5,"s":"x"}})");
    EXPECT_EQ (lookupJsonString (json, { "a", "b", "c" }), "deep");
    // A number leaf comes back as its text.
    EXPECT_EQ (lookupJsonString (json, { "a", "n" }), "1.5");
    // Stepping into a string leaf gives the empty result rather than failing.
    EXPECT_EQ (lookupJsonString (json, { "a", "s", "t" }), "");
    EXPECT_EQ (lookupJsonString (json, { "missing" }), "");
    // A void var at the root gives the empty result.
    EXPECT_EQ (lookupJsonString (juce::var(), { "a" }), "");
}
