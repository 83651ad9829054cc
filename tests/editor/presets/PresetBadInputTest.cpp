/*
 * Feeds malformed and hostile preset files and state strings to the preset code and checks that
 * nothing is loaded or lost. Each file is written alone into the test folder. It is then put
 * through the folder scan, through import and, where it is text, through readParametersFromText.
 * The processor's humLevel1 has been set to -13 beforehand, so any applied value would show. State
 * strings go to PresetLoader::loadState, and a last test checks that unreadable and out-of-range
 * values still load as defaults or clamped values.
 */
#include "PresetFilesTestKit.h"

#include "editor/presets/ParametersElement.h"
#include "editor/presets/PresetLoader.h"
#include "support/ProcessorHarness.h"

#include <filesystem>
#include <sys/stat.h>

namespace
{
using namespace pellingworth::quorvelle;
using quorvelle_presets_test::PresetsFolderTest;
using quorvelle_presets_test::plainValues;
using quorvelle_presets_test::presetText;

using BadPresetInput = PresetsFolderTest;

// Wraps depth nested <a> elements inside an otherwise valid Parameters element after one good
// PARAM, so only the nesting sets it apart. 5000 levels is far past the eight that
// isShallowAndPlain accepts.
juce::String nestingBomb (int depth)
{
    return "<QuorvellePreset name=\"bomb\"><Parameters><PARAM id=\"humLevel1\" value=\"-1\"/>"
         + juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth)
         + "</Parameters></QuorvellePreset>";
}

/** Every file here must be refused by the scan, by import and by the paste reader, leave the parameters as
    they were and stay on disk; none may crash, block, allocate without bound or read outside the folder. */
TEST_F (BadPresetInput, IsRefusedWithoutHarm)
{
    // A file outside the folder that a followed entity would pull into the preset's name.
    const auto secret = folder.getParentDirectory().getChildFile ("secret.txt");
    // Written beside the folder, not in it, and deleted after the loop; the entity cases name its
    // full path.
    secret.replaceWithText ("SECRET");

    struct Case
    {
        const char* what;
        juce::String fileName;
        std::function<void (const juce::File&)> create;
        // False for the 50 MB file, the FIFO, the random bytes and the invalid UTF-8 file, which
        // skip the paste reader.
        bool asText = true;
    };

    const auto text = [] (const juce::String& contents) { return [contents] (const juce::File& f) { f.replaceWithText (contents); }; };
    const auto good = presetText ("Good", -2.0f);
    // Builds a preset whose internal DOCTYPE subset holds the given declaration and whose name
    // attribute is the reference &x;. A parser that expanded entities would therefore put their
    // text into the preset's name.
    const auto entityPreset = [&secret] (const juce::String& declaration)
    {
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE QuorvellePreset [" + declaration + "]>\n"
               "<QuorvellePreset name=\"&x;\"><Parameters><PARAM id=\"humLevel1\" value=\"-2\"/></Parameters></QuorvellePreset>";
    };
    // A fixed seed gives the same 4096 bytes on every run, so a failure repeats.
    juce::Random random (1814);
    juce::MemoryBlock garbage (4096);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());

    const Case cases[] {
        { "external entity naming a file outside the folder", "entity.quorvellepreset",
          text (entityPreset ("<!ENTITY x SYSTEM \"" + secret.getFullPathName() + "\">")) },
        { "doctype naming a file outside the folder", "doctype.quorvellepreset",
          text ("<!DOCTYPE QuorvellePreset SYSTEM \"" + secret.getFullPathName() + "\">" + good.fromFirstOccurrenceOf ("?>", false, false)) },
        { "parameter entity reading /dev/zero", "zero.quorvellepreset",
          text (entityPreset ("<!ENTITY % p SYSTEM \"/dev/zero\"> %p; <!ENTITY x \"y\">")) },
        { "nesting bomb", "bomb.quorvellepreset", text (nestingBomb (5000)) },
        { "only a base64 attribute", "base64.quorvellepreset",
          text ("<QuorvellePreset><Parameters><PARAM id=\"humLevel1\" base64:value=\"-1.A\"/></Parameters></QuorvellePreset>") },
        { "50 MB file", "huge.quorvellepreset", [&good] (const juce::File& f)
          {
              f.replaceWithText (good);
              // Extending a file with resize_file fills the new part with zero bytes. The file
              // still starts with a valid preset, so only its size sets it apart from a good one.
              std::filesystem::resize_file (f.getFullPathName().toStdString(), 50u * 1024u * 1024u);
          }, false },
        { "FIFO", "fifo.quorvellepreset", [] (const juce::File& f) { ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); }, false },
        { "truncated XML", "truncated.quorvellepreset", text (good.substring (0, good.length() / 2)) },
        { "binary garbage", "garbage.quorvellepreset", [&garbage] (const juce::File& f) { f.replaceWithData (garbage.getData(), garbage.getSize()); }, false },
        { "invalid UTF-8", "utf8.quorvellepreset", [&good] (const juce::File& f)
          {
              juce::MemoryOutputStream bytes;
              // The literal is split after \xff so that the following d is not taken into the hex
              // escape.
              bytes << good.replace ("Good", "G\xff" "d");
              f.replaceWithData (bytes.getData(), bytes.getDataSize());
          }, false },
        { "lower-case parameters", "lower.quorvellepreset",
          text ("<QuorvellePreset><parameters><PARAM id=\"humLevel1\" value=\"-1\"/></parameters></QuorvellePreset>") },
        { "svg image", "image.quorvellepreset", text ("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>") },
        { "values that are not numbers", "nan.quorvellepreset",
          text ("<QuorvellePreset><Parameters><PARAM id=\"humLevel1\" value=\"nan\"/><PARAM id=\"link\" value=\"-inf\"/></Parameters></QuorvellePreset>") },
    };

    for (const auto& c : cases)
    {
        // The folder is emptied and rebuilt for each case, so the scan sees this case's file and
        // nothing left by an earlier one.
        folder.deleteRecursively();
        folder.createDirectory();
        const auto file = folder.getChildFile (c.fileName);
        c.create (file);

        // Each case gets a fresh processor with humLevel1 set away from its default, and the
        // snapshot below would change under any partial load.
        QuorvelleAudioProcessor processor;
        ProcessorHarness::setPlain (processor, "humLevel1", -13.0f);
        const auto values = plainValues (processor);

        // The scan must list nothing and import must return no value, and the refused file must
        // still exist afterwards.
        EXPECT_TRUE (scannedNames().empty()) << c.what;
        EXPECT_FALSE (files.import (file).has_value()) << c.what;
        EXPECT_TRUE (file.exists()) << c.what << ": left on disk";

        // The same text arriving as paste text, where it is text at all.
        if (c.asText)
        {
            EXPECT_EQ (readParametersFromText (file.loadFileAsString()), nullptr) << c.what;
        }

        // The values are compared last, after the scan, import and the paste reader have all run.
        EXPECT_EQ (plainValues (processor), values) << c.what << ": parameters unchanged";
    }

    secret.deleteFile();
}

TEST_F (BadPresetInput, CraftedStateTextLoadsNothing)
{
    QuorvelleAudioProcessor source;
    // A real state from a default processor is encoded with toBase64Encoding, which writes a
    // number, a dot and then the encoded characters.
    const auto xml = source.getValueTreeState().copyState().createXml()->toString();
    const auto goodState = juce::MemoryBlock (xml.toRawUTF8(), xml.getNumBytesAsUTF8()).toBase64Encoding();

    // Each string breaks that form in one way: altered numbers before the dot, no dot, or nothing
    // after it. Others cut the good state short or lengthen it. The last keeps the good state's
    // number and length but replaces every character after the dot with A.
    const juce::String cases[] {
        "4000000000.AAAA",
        "262145." + juce::String::repeatedString ("A", 349527),
        "x.y",
        "0.",
        "12",
        goodState.dropLastCharacters (3),
        goodState + "AAAA",
        goodState.upToFirstOccurrenceOf (".", true, false) + juce::String::repeatedString ("A", goodState.fromFirstOccurrenceOf (".", false, false).length()),
    };

    QuorvelleAudioProcessor processor;
    ProcessorHarness::setPlain (processor, "humLevel1", -13.0f);
    const auto values = plainValues (processor);

    // Loading the untouched state into its own source must succeed, so the failures below come
    // from the alterations and not from the encoding.
    EXPECT_TRUE (PresetLoader::loadState (goodState, source.getCore())) << "the unaltered state loads";

    for (const auto& state : cases)
    {
        // Only the first 40 characters go into the message, since one case is hundreds of
        // thousands of characters long.
        EXPECT_FALSE (PresetLoader::loadState (state, processor.getCore())) << state.substring (0, 40);
        EXPECT_EQ (plainValues (processor), values);
    }
}

TEST_F (BadPresetInput, UnreadableValuesTakeDefaultsAndRangesClamp)
{
    QuorvelleAudioProcessor defaults;

    writeRaw ("values.quorvellepreset",
              "<QuorvellePreset name=\"values\"><Parameters>"
              "<PARAM id=\"humLevel1\" value=\"nan\"/>"
              "<PARAM id=\"humLevel2\" value=\"inf\"/>"
              "<PARAM id=\"brightness1\" value=\"-1e999\"/>"
              "<PARAM id=\"brightness2\" base64:value=\"-1.A\"/>"
              "<PARAM id=\"inGain1\" value=\"1000\"/>"
              "<PARAM id=\"inGain2\" value=\"-1000\"/>"
              "<PARAM id=\"link\" value=\"0\"/>"
              "<PARAM id=\"warmth1\" value=\"0.25\"/>"
              "<PARAM id=\"unknownId\" value=\"1\"/>"
              "</Parameters></QuorvellePreset>");

    const auto scanned = files.scan();
    ASSERT_EQ (scanned.size(), 1u);

    QuorvelleAudioProcessor processor;
    quorvelle_presets_test::setDistinctValues (processor, true, 0.2f);
    ASSERT_TRUE (PresetLoader::loadState (scanned[0].preset.state, processor.getCore()));

    // NaN, infinity, -1e999 and a base64-only value all end at the default, as does hashAmount2,
    // which the file does not list.
    for (const auto* id : { "humLevel1", "humLevel2", "brightness1", "brightness2", "hashAmount2" })
        EXPECT_EQ (ProcessorHarness::getPlain (processor, id), ProcessorHarness::getPlain (defaults, id)) << id;

    auto* inGain1 = processor.getValueTreeState().getParameter ("inGain1");
    auto* inGain2 = processor.getValueTreeState().getParameter ("inGain2");
    // Out-of-range plain values are clamped, seen here on the normalised scale: 1000 ends at 1 and
    // -1000 at 0.
    EXPECT_EQ (inGain1->getValue(), 1.0f);
    EXPECT_EQ (inGain2->getValue(), 0.0f);
    // A zero link value is kept as written and is not treated as missing.
    EXPECT_EQ (ProcessorHarness::getPlain (processor, "link"), 0.0f);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "warmth1"), 0.25f);
}
} // namespace
