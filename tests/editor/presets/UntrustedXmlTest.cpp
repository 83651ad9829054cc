#include "editor/presets/UntrustedXml.h"
#include "platform/UntrustedInput.h"

#include <gtest/gtest.h>

using pellingworth::platform::UntrustedInput;
using pellingworth::quorvelle::UntrustedXml;

namespace
{
juce::String paramWithAttributes (int count)
{
    juce::String attributes;

    for (int i = 0; i < count; ++i)
        attributes << " a" << i << "=\"" << i << "\"";

    return "<PARAM" + attributes + "/>";
}

/** A preset as text (as pasted or read from a file) with the given parameters element inside. */
juce::String presetAround (const juce::String& parametersContent)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QuorvellePreset name=\"n\"><Parameters>" + parametersContent
         + "</Parameters></QuorvellePreset>\r\n";
}
} // namespace

// Text from outside whose elements hold more attributes or children than a preset ever has is refused
// before JUCE's parser builds it; text at the limits still parses.
TEST (UntrustedXml, ElementsWithTooManyAttributesOrChildrenAreRefused)
{
    struct Row
    {
        const char* name;
        juce::String text;
        bool parses;
    };

    const auto param = paramWithAttributes (2);

    const Row rows[] = {
        { "attributes at the limit", presetAround (paramWithAttributes (UntrustedInput::kMaxPropertiesPerNode)), true },
        { "one attribute more", presetAround (paramWithAttributes (UntrustedInput::kMaxPropertiesPerNode + 1)), false },
        { "children at the limit", presetAround (juce::String::repeatedString (param, UntrustedInput::kMaxChildrenPerNode)), true },
        { "one child more", presetAround (juce::String::repeatedString (param, UntrustedInput::kMaxChildrenPerNode + 1)), false },
        { "children counted per element",
          presetAround (juce::String::repeatedString ("<Group>" + param + "</Group>", UntrustedInput::kMaxChildrenPerNode)), true },
    };

    for (const auto& row : rows)
        EXPECT_EQ (UntrustedXml::parse (row.text) != nullptr, row.parses) << row.name;
}
