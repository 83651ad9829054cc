/*
 * Moves the plug-in's state between the CLAP test host and JUCE's VST3 hosting, in both
 * directions. Each test sets values through one format, saves that format's chunk, loads it into
 * the other, and reads the values back, as display text on the VST3 side and as plain values on
 * the CLAP side. The helpers unwrap the chunk from, and wrap it into, the XML JUCE's VST3 host
 * stores.
 */
#include "ClapTestHost.h"
#include "Vst3HostFixture.h"

#include <gtest/gtest.h>

// A session moved between hosts of the two formats: the plug-in's chunk is the same bytes in both builds.
namespace
{
using namespace quorvelle_clap_test;

/** The plug-in's own chunk inside what JUCE's VST3 host stores (the component's state, base-64 in XML). */
juce::MemoryBlock componentState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    juce::MemoryBlock component;

    // Unparsable XML or a missing IComponent child leaves the result empty, which the second
    // test's size check catches.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}

void setComponentState (juce::AudioPluginInstance& plugin, const std::vector<char>& chunk)
{
    juce::XmlElement state ("VST3PluginState");
    // Only the component's chunk is written; no controller state goes with it.
    state.createNewChildElement ("IComponent")->addTextElement (juce::MemoryBlock (chunk.data(), chunk.size()).toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    plugin.setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
}

juce::String textOf (juce::AudioPluginInstance& plugin, const char* name)
{
    auto* parameter = Vst3Host::findParameter (plugin, name);
    // A placeholder instead of a null dereference, so a renamed parameter fails the text
    // comparison with a readable message.
    return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String ("<missing>");
}
} // namespace

TEST (CrossFormatState, ClapChunkLoadsInTheVst3Build)
{
    TestHost host;
    PluginInstance clap (host);

    InputEvents in;
    in.addValue (expectedParameterId ("link"), 0.0);
    in.addValue (expectedParameterId ("humLevel1"), -12.0);
    in.addValue (expectedParameterId ("humLevel2"), -45.0);
    in.addValue (expectedParameterId ("character"), 1.0);
    OutputEvents out;
    // The values go in through a params flush, with no activation and no processing; the output
    // events are not checked.
    clap.extension<clap_plugin_params> (kExtParams)->flush (clap.get(), in.raw(), out.raw());
    const auto chunk = clap.saveState();

    auto vst3 = Vst3Host::create (48000.0, 512);
    ASSERT_NE (vst3, nullptr);
    setComponentState (*vst3, chunk);

    EXPECT_EQ (textOf (*vst3, "Link"), "Off");
    EXPECT_EQ (textOf (*vst3, "Hum Level 1"), "-12.0 dB");
    EXPECT_EQ (textOf (*vst3, "Hum Level 2"), "-45.0 dB");
    EXPECT_EQ (textOf (*vst3, "Character"), "PSU Buzz");

    // The VST3 build writes the same chunk back (its wrapper only appends data of its own after it).
    const auto saved = componentState (*vst3);
    // Checked first because the next line copies chunk.size() bytes out of the saved block.
    ASSERT_GE (saved.getSize(), chunk.size());
    EXPECT_EQ (juce::MemoryBlock (saved.getData(), chunk.size()), juce::MemoryBlock (chunk.data(), chunk.size()));
}

TEST (CrossFormatState, Vst3ChunkLoadsInTheClapBuild)
{
    auto vst3 = Vst3Host::create (48000.0, 512);
    ASSERT_NE (vst3, nullptr);
    // setValueNotifyingHost takes normalised values.
    Vst3Host::findParameter (*vst3, "Link")->setValueNotifyingHost (0.0f);
    Vst3Host::findParameter (*vst3, "Hum Level 2")->setValueNotifyingHost (53.0f / 60.0f); // -7 dB
    Vst3Host::findParameter (*vst3, "Region")->setValueNotifyingHost (1.0f);
    const auto chunk = componentState (*vst3);
    ASSERT_GT (chunk.getSize(), 0u);

    TestHost host;
    PluginInstance clap (host);
    const auto* bytes = static_cast<const char*> (chunk.getData());
    // The CLAP instance takes the VST3 component's chunk with no unwrapping.
    ASSERT_TRUE (clap.loadState (std::vector<char> (bytes, bytes + chunk.getSize())));

    EXPECT_EQ (clap.value (expectedParameterId ("link")), 0.0);
    EXPECT_NEAR (clap.value (expectedParameterId ("humLevel2")), -7.0, 1.0e-4);
    EXPECT_EQ (clap.value (expectedParameterId ("region")), 1.0);
    // Hum Level 1 is never set on the VST3 side, so this checks the value the chunk carries for an
    // untouched parameter.
    EXPECT_NEAR (clap.value (expectedParameterId ("humLevel1")), -30.0, 1.0e-4);
}
