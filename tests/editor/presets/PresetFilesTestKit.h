#pragma once

#include "editor/presets/PresetFiles.h"
#include "processor/QuorvelleAudioProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace quorvelle_presets_test
{
/** A clean presets folder in the test's temporary HOME, emptied before and after each test. */
class PresetsFolderTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** A file of the folder with raw text as its contents. */
    juce::File writeRaw (const juce::String& fileName, const juce::String& text) const;

    /** Every file of the folder (hidden ones too) with its bytes. */
    std::map<juce::String, std::string> snapshot() const;

    std::vector<std::string> scannedNames() const;

    juce::File folder;
    pellingworth::quorvelle::PresetFiles files { juce::File() };
};

/** A plausible preset document whose one distinctive value is humLevel1. */
juce::String presetText (const juce::String& name, float humLevel1, const juce::String& rootTag = "QuorvellePreset");

/** Sets every parameter of the processor to a value away from its default; lanes differ unless link is on. */
void setDistinctValues (QuorvelleAudioProcessor& processor, bool link, float offset);

std::vector<float> plainValues (QuorvelleAudioProcessor& processor);

/** The bytes of a file; empty when it cannot be read. */
std::string readBytes (const juce::File& file);

/** Text from a UTF-8 literal. */
inline juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
} // namespace quorvelle_presets_test
