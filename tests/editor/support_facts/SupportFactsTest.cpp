/*
 * Tests the support facts the editor shows. The plug-in format name comes from the processor's
 * wrapper type and the CLAP build flag, and the channel layout name from input and output counts.
 * The full instance facts are gathered from a processor and a fixed machine description.
 * makeProcessor sets the JUCE and CLAP globals only around construction and resets them right
 * after, so later processors in the run do not inherit them.
 */
#include "editor/SupportFacts.h"
#include "processor/QuorvelleAudioProcessor.h"
#include "support/FixedMachineFacts.h"

#include <gtest/gtest.h>

#include <memory>

using namespace pellingworth::quorvelle;

namespace
{
std::unique_ptr<QuorvelleAudioProcessor> makeProcessor (juce::AudioProcessor::WrapperType type, bool clap)
{
    // setTypeOfNextNewPlugin is a process-wide static that the AudioProcessor constructor reads,
    // so it is set before make_unique and cleared after.
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    clap_juce_extensions::clap_properties::building_clap = clap;
    auto processor = std::make_unique<QuorvelleAudioProcessor>();
    clap_juce_extensions::clap_properties::building_clap = false;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
} // namespace

TEST (SupportFacts, FormatNames)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType type;
        bool clap;
        const char* expected;
    };
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_VST3, false, "VST3" },
        { juce::AudioProcessor::wrapperType_Undefined, true, "CLAP" },
        { juce::AudioProcessor::wrapperType_Undefined, false, "Unknown" },
        { juce::AudioProcessor::wrapperType_Standalone, false, "Standalone" },
        { juce::AudioProcessor::wrapperType_LV2, false, "LV2" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (pluginFormatName (*makeProcessor (c.type, c.clap)), c.expected) << c.expected;
}

TEST (SupportFacts, ChannelLayouts)
{
    struct Case
    {
        int in, out;
        const char* expected;
    };
    // These cases fix the naming rule: 0/0 and 1/1 are Mono, 1/2 and 2/2 are Stereo, and other
    // counts are written as in.out, so 2 in and 6 out gives "2.6".
    const Case cases[] = { { 0, 0, "Mono" }, { 1, 1, "Mono" }, { 1, 2, "Stereo" }, { 2, 2, "Stereo" }, { 6, 6, "6.6" }, { 2, 6, "2.6" } };
    for (const auto& c : cases)
        EXPECT_EQ (channelLayoutName (c.in, c.out), c.expected) << c.in << "/" << c.out;
}

TEST (SupportFacts, InstanceFactsFromTheProcessorAndTheMachine)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Undefined, true);
    processor->setRateAndBufferSizeDetails (96000.0, 256); // what a host does before it prepares
    quorvelle_test::FixedMachineFacts machine;
    machine.hostName = "Harbourline Session";

    // Only hostName is set on the fake, so the OS, CPU and RAM expectations are the fake's own
    // values; the processor's default two channels each way give Stereo.
    const auto info = readInstanceFacts (*processor, machine);
    EXPECT_EQ (info.pluginFormat, "CLAP");
    EXPECT_EQ (info.pluginType, "Mains hum generator / FX");
    EXPECT_EQ (info.osName, "Linux");
    EXPECT_EQ (info.cpuName, "Test CPU");
    EXPECT_EQ (info.ramMb, 16384);
    EXPECT_EQ (info.hostName, "Harbourline Session");
    EXPECT_EQ (info.channelLayout, "Stereo");
    EXPECT_EQ (info.inputChannels, 2);
    EXPECT_EQ (info.outputChannels, 2);
    EXPECT_EQ (info.bufferSize, 256);
    EXPECT_EQ (info.sampleRate, 96000.0);
}
