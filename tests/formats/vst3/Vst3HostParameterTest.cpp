#include "Vst3HostFixture.h"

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

        // No wait: with link on, the plug-in reports the lane partners that followed from its own message thread,
        // and JUCE's hosting hands a report that comes while its restore is starting back after the restore.
        plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        processSilence (*plugin);

        for (int i = 0; i < kNumPluginParameters; ++i)
            EXPECT_EQ (parameters[i]->getValue(), recorded[static_cast<size_t> (i)]) << parameters[i]->getName (100);

        juce::MemoryBlock again;
        plugin->getStateInformation (again);
        EXPECT_EQ (again, saved);
    }
}
