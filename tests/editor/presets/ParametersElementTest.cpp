/*
 * Checks how preset XML is reduced to one Parameters element and how text is screened before it is
 * parsed. extractParametersElement is given parsed trees of many shapes. It must return either
 * null or a new Parameters element that holds only known, finite PARAM entries, and it must leave
 * its input as it was. readParametersFromText is tried on raw paste text, and
 * UntrustedXml::isShallowAndPlain is probed directly with cases of depth, declarations, encoding
 * and names.
 */
#include "editor/presets/ParametersElement.h"
#include "editor/presets/UntrustedXml.h"

#include <gtest/gtest.h>

namespace
{
using namespace pellingworth::quorvelle;

const juce::String kParams = "<Parameters><PARAM id=\"humLevel1\" value=\"-6.5\"/><PARAM id=\"link\" value=\"0\"/></Parameters>";

TEST (ExtractParametersElement, AcceptsExactlyOurParametersElement)
{
    struct Case
    {
        const char* what;
        juce::String xml;
        int expectedParams; // 0: null
    };

    // The root tag is matched without regard to case, since the lower-case preset root is
    // accepted, but Parameters must match in exact case. A Parameters child is still found after
    // other siblings and inside a QuorvelleState nested in a preset. A Parameters element left
    // with no known id, as with volume alone or an empty one, gives null.
    const Case cases[] {
        { "preset document", "<QuorvellePreset name=\"a\">" + kParams + "</QuorvellePreset>", 2 },
        { "preset root in lower case", "<quorvellepreset>" + kParams + "</quorvellepreset>", 2 },
        { "preset with other children first", "<QuorvellePreset><Note/>" + kParams + "</QuorvellePreset>", 2 },
        { "state document", "<QuorvelleState stateVersion=\"1\">" + kParams + "</QuorvelleState>", 2 },
        { "state nested in a preset", "<QuorvellePreset><QuorvelleState>" + kParams + "</QuorvelleState></QuorvellePreset>", 2 },
        { "bare parameters", kParams, 2 },
        { "legacy single-lane id", "<Parameters><PARAM id=\"humLevel\" value=\"-3\"/></Parameters>", 1 },
        { "parameters in lower case", "<parameters><PARAM id=\"humLevel1\" value=\"-6\"/></parameters>", 0 },
        { "preset holding lower-case parameters", "<QuorvellePreset><parameters><PARAM id=\"humLevel1\" value=\"1\"/></parameters></QuorvellePreset>", 0 },
        { "preset whose first child is something else", "<QuorvellePreset><Other><PARAM id=\"humLevel1\" value=\"1\"/></Other></QuorvellePreset>", 0 },
        { "state whose first child is something else", "<QuorvelleState><Other><PARAM id=\"humLevel1\" value=\"1\"/></Other></QuorvelleState>", 0 },
        { "state nested without parameters", "<QuorvellePreset><QuorvelleState><Other/></QuorvelleState></QuorvellePreset>", 0 },
        { "empty preset", "<QuorvellePreset/>", 0 },
        { "svg image", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"10\"/></svg>", 0 },
        { "config file", "<config><PARAM id=\"humLevel1\" value=\"1\"/></config>", 0 },
        { "unknown ids only", "<Parameters><PARAM id=\"volume\" value=\"1\"/></Parameters>", 0 },
        { "empty parameters", "<Parameters/>", 0 },
    };

    for (const auto& c : cases)
    {
        const auto root = juce::parseXML (c.xml);
        ASSERT_NE (root, nullptr) << c.what;
        // The tree is serialised before the call and compared after it, so any edit the extractor
        // makes to its input fails the case.
        const auto before = root->toString();
        const auto result = extractParametersElement (*root);

        EXPECT_EQ (root->toString(), before) << c.what << ": the input is not changed";

        // Zero stands for an expected null, so the loop moves on here and never dereferences
        // result.
        if (c.expectedParams == 0)
        {
            EXPECT_EQ (result, nullptr) << c.what;
            continue;
        }

        ASSERT_NE (result, nullptr) << c.what;
        EXPECT_EQ (result->getTagName(), "Parameters") << c.what;
        EXPECT_EQ (result->getNumChildElements(), c.expectedParams) << c.what;
    }
}

TEST (ExtractParametersElement, RebuildsOnlyKnownFiniteParams)
{
    // Each PARAM shows one way an entry is dropped. Only the first humLevel1 is kept, losing every
    // attribute but id and value. The padded " 2" of character is reread, written back as 2.0 and
    // loses its child. NaN, infinite, overflowing and the tiny hashAmount2 value are all absent
    // from the result. So are trailing units, an empty value, an unknown id, and a known id on a
    // tag other than PARAM.
    const auto root = juce::parseXML (
        "<Parameters extra=\"x\">"
        "<PARAM id=\"humLevel1\" value=\"-6.5\" base64:value=\"-1.A\" note=\"n\"/>"
        "<PARAM id=\"humLevel1\" value=\"-1\"/>"                 // a second copy of an id: the first counts
        "<PARAM id=\"humLevel2\" base64:value=\"-1.A\"/>"        // no plain value
        "<PARAM id=\"warmth1\" value=\"nan\"/>"
        "<PARAM id=\"warmth2\" value=\"inf\"/>"
        "<PARAM id=\"brightness1\" value=\"1e999\"/>"
        "<PARAM id=\"hashAmount1\" value=\"1e99999999999\"/>"  // an exponent past an int
        "<PARAM id=\"hashAmount2\" value=\"1e-0000099999\"/>"
        "<PARAM id=\"brightness2\" value=\"0.5 volts\"/>"
        "<PARAM id=\"driftAmount1\" value=\"\"/>"
        "<PARAM id=\"nope\" value=\"1\"/>"
        "<Other id=\"link\" value=\"1\"/>"
        "<PARAM id=\"character\" value=\" 2 \"><Child/></PARAM>"
        "</Parameters>");
    ASSERT_NE (root, nullptr);

    const auto clean = extractParametersElement (*root);
    ASSERT_NE (clean, nullptr);
    // The output is written on one line with no header, so the element text can be compared
    // exactly.
    EXPECT_EQ (clean->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<Parameters><PARAM id=\"humLevel1\" value=\"-6.5\"/><PARAM id=\"character\" value=\"2.0\"/></Parameters>");
}

TEST (ReadParametersFromText, ReadsPasteTextSafely)
{
    // An XML declaration and a comment ahead of the element are accepted, while a DOCTYPE in front
    // of the same element gives null.
    EXPECT_NE (readParametersFromText (kParams), nullptr);
    EXPECT_NE (readParametersFromText ("<?xml version=\"1.0\"?>\n<!-- copied -->\n" + kParams), nullptr);
    EXPECT_EQ (readParametersFromText ("<!DOCTYPE Parameters []>" + kParams), nullptr);
    EXPECT_EQ (readParametersFromText ("not xml at all"), nullptr);
    EXPECT_EQ (readParametersFromText (""), nullptr);
}

TEST (UntrustedXml, NestingIsLimitedBeforeParsing)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool accepted;
    };

    // Builds depth nested elements, so nested (8) is eight <a> opening tags followed by eight
    // closing ones.
    const auto nested = [] (int depth)
    {
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    };

    // The limit is eight open elements at once, and a hundred sibling <b><c/></b> pairs under one
    // <a> reach only three levels. Brackets in quoted attribute values, comments and CDATA are not
    // counted. Declarations and unterminated constructs are refused. An XML declaration is
    // accepted only with no encoding or with UTF-8, and an instruction inside an element is
    // refused.
    const Case cases[] {
        { "eight levels", nested (8), true },
        { "nine levels", nested (9), false },
        { "five thousand levels", nested (5000), false },
        { "siblings do not add up", "<a>" + juce::String::repeatedString ("<b><c/></b>", 100) + "</a>", true },
        { "brackets inside attributes", "<a x=\"<b><c><d><e><f><g><h><i><j>\" y='>'/>", true },
        { "comments and CDATA are skipped", "<a><!-- <b><c><d><e><f><g><h><i><j> --><![CDATA[<b><c><d><e><f><g><h><i><j>]]></a>", true },
        { "doctype", "<!DOCTYPE a><a/>", false },
        { "entity declaration", "<a><!ENTITY x \"y\"></a>", false },
        { "unterminated tag", "<a x=\"", false },
        { "unterminated comment", "<a/><!--", false },
        { "UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", true },
        { "no encoding declared", "<?xml version=\"1.0\"?><a/>", true },
        { "foreign encoding declared", "<?xml version=\"1.0\" encoding=\"latin1\"?><a/>", false },
        { "instruction inside an element", "<a><?x y?>text</a>", false },
        { "instruction inside a broken tag", "<a><b !<?x y?>text</a>", false },
        { "element name starting with a digit", "<a><1b/></a>", false },
        { "attribute name starting with a dot", "<a .b=\"1\"/>", false },
        { "names with colon, dash and dot", "<a:b c-d.e=\"1\"/>", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (UntrustedXml::isShallowAndPlain (c.text), c.accepted) << c.what;
}
} // namespace
