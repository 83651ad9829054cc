#include "Vst3HostFixture.h"
#include "Vst3Direct.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
constexpr int kNumPluginParameters = 29; // the wrapper's own host bypass follows them

void processSilence (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (block, midi);
}
} // namespace

TEST (Vst3HostParameters, TheHostHearsALinkedPartnerAfterOneBlock)
{
    auto plugin = Vst3Host::create (48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    const auto level1 = Vst3Direct::vstIdFor ("humLevel1");
    const auto level2 = Vst3Direct::vstIdFor ("humLevel2");
    const auto out = Vst3Direct::processBlock (*plugin, { { level1, 0.8 } });

    ASSERT_EQ (out.count (level2), 1u) << "link is on: lane 2 follows lane 1, and the host must hear of it";
    EXPECT_NEAR (out.at (level2), 0.8, 1.0e-6);
    EXPECT_EQ (out.count (level1), 0u) << "the host's own value is not sent back";

    // Later blocks stay quiet: the partner is reported once.
    EXPECT_TRUE (Vst3Direct::processBlock (*plugin, {}).empty());
}

TEST (Vst3HostParameters, EveryParameterReadsTheRestoredValueAfterRandomHostValues)
{
    auto plugin = Vst3Host::create (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    ASSERT_GT (parameters.size(), kNumPluginParameters);

    std::vector<float> recorded;
    for (int i = 0; i < kNumPluginParameters; ++i)
        recorded.push_back (parameters[i]->getValue());

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);

    std::mt19937 random (1101);
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);

    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE (round);

        // As a host validator does: fractional values everywhere, toggles and choices included.
        for (int i = 0; i < kNumPluginParameters; ++i)
            parameters[i]->setValue (normalised (random));

        processSilence (*plugin);

        plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        processSilence (*plugin);

        for (int i = 0; i < kNumPluginParameters; ++i)
            EXPECT_EQ (parameters[i]->getValue(), recorded[static_cast<size_t> (i)]) << parameters[i]->getName (100);

        juce::MemoryBlock again;
        plugin->getStateInformation (again);
        EXPECT_EQ (again, saved);
    }
}
