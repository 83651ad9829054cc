/*
 * Fixture and helpers for the preset-file tests. SetUp empties the presets folder and points a
 * PresetFiles at it, and TearDown removes the folder. The helpers write raw preset text, take byte
 * snapshots of the folder, and set or read every parameter so whole states compare as vectors.
 * snapshot and readBytes are the measure the tests use to show an operation changed only what it
 * should.
 */
#include "PresetFilesTestKit.h"

#include "engine/core/ParameterIds.h"
#include "support/ProcessorHarness.h"

namespace quorvelle_presets_test
{
using namespace pellingworth::quorvelle;

void PresetsFolderTest::SetUp()
{
    folder = getPresetsFolder();
    ASSERT_TRUE (folder.isDirectory());
    // The folder must lie under the home directory before it is deleted recursively.
    ASSERT_TRUE (folder.getFullPathName().startsWith (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName()));
    folder.deleteRecursively();
    folder.createDirectory();
    // A new PresetFiles is built on the emptied folder for each test.
    files = PresetFiles (folder);
}

void PresetsFolderTest::TearDown()
{
    folder.deleteRecursively();
}

juce::File PresetsFolderTest::writeRaw (const juce::String& fileName, const juce::String& text) const
{
    const auto file = folder.getChildFile (fileName);
    EXPECT_TRUE (file.replaceWithText (text));
    return file;
}

std::map<juce::String, std::string> PresetsFolderTest::snapshot() const
{
    std::map<juce::String, std::string> contents;

    // Not recursive, with no ignoreHiddenFiles flag, so hidden files are recorded. Directories map
    // to "<folder>", so a directory and a file of the same name differ.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        contents[entry.getFile().getFileName()] = entry.isDirectory() ? "<folder>" : readBytes (entry.getFile());

    return contents;
}

std::string readBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;

    // A missing, unreadable or empty file all give "", so they compare equal.
    if (! file.existsAsFile() || ! file.loadFileAsData (bytes) || bytes.isEmpty())
        return {};

    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

std::vector<std::string> PresetsFolderTest::scannedNames() const
{
    std::vector<std::string> names;

    for (const auto& entry : files.scan())
        names.push_back (entry.preset.name);

    return names;
}

juce::String presetText (const juce::String& name, float humLevel1, const juce::String& rootTag)
{
    // The name is inserted without escaping, and the text uses LF line ends and two-space indent,
    // unlike the writer's CRLF layout.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootTag + " name=\"" + name
         + "\" description=\"\" created=\"2026-01-01T00:00:00.000Z\">\n"
           "  <Parameters>\n    <PARAM id=\"humLevel1\" value=\"" + juce::String (humLevel1) + "\"/>\n"
           "    <PARAM id=\"link\" value=\"0.0\"/>\n  </Parameters>\n</" + rootTag + ">\n";
}

void setDistinctValues (QuorvelleAudioProcessor& processor, bool link, float offset)
{
    auto& state = processor.getValueTreeState();
    // link is set as a plain value and skipped in the loop, so the chosen routing stays.
    ProcessorHarness::setPlain (processor, "link", link ? 1.0f : 0.0f);

    for (size_t i = 0; i < kParameterIds.size(); ++i)
    {
        if (static_cast<ParamIndex> (i) == ParamIndex::link)
            continue;

        auto* parameter = state.getParameter (kParameterIds[i]);
        // Trace: index 0 gives 0.13 at offset 0 and 0.5 at offset 0.37; index 13 gives 1.053,
        // which fmod wraps to 0.053. Each index therefore gets its own value, so the two lanes
        // differ.
        const auto normalised = std::fmod (0.13f + offset + 0.071f * static_cast<float> (i), 1.0f);
        parameter->setValueNotifyingHost (normalised);
    }
}

std::vector<float> plainValues (QuorvelleAudioProcessor& processor)
{
    std::vector<float> values;

    // Values follow kParameterIds order, so two vectors compare parameter by parameter.
    for (const auto* id : kParameterIds)
        values.push_back (ProcessorHarness::getPlain (processor, id));

    return values;
}
} // namespace quorvelle_presets_test
