#include "Vst3Direct.h"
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

// A host may hold a lock around setComponentState that its restartComponent takes again (Ardour 7.3 does). With the
// window open, the host's thread is the plug-in's message thread (the window gives the plug-in the host's run loop).
TEST (Vst3HostParameters, TheControllerTakesTheRestoredValuesAndRestartsOnlyAfterTheHostsCall)
{
    constexpr int kRestartWaitMilliseconds = 2000;

    const auto source = Vst3Host::create (48000.0, 512);
    ASSERT_NE (source, nullptr);
    Vst3Host::findParameter (*source, "Region")->setValueNotifyingHost (1.0f);
    processSilence (*source);
    const auto chunk = Vst3Direct::componentChunk (*source);
    const auto& expected = source->getParameters();

    for (const bool windowOpen : { false, true })
    {
        SCOPED_TRACE (windowOpen ? "window open" : "window closed");
        const auto target = Vst3Host::create (48000.0, 512);
        ASSERT_NE (target, nullptr);
        std::unique_ptr<juce::AudioProcessorEditor> editor;

        if (windowOpen)
        {
            editor.reset (target->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->addToDesktop (0);
            editor->setVisible (true);
            Vst3Host::pumpMessages (300);
        }

        const auto restore = Vst3Direct::restoreThroughNewController (*target, chunk, kRestartWaitMilliseconds);

        EXPECT_EQ (restore.answer, Steinberg::kResultOk);
        EXPECT_EQ (restore.restartsInsideTheCall, 0);
        EXPECT_EQ (restore.restartsFromOtherThreads, 0);

        if (windowOpen)
            EXPECT_GE (restore.valueRestartsAfterwards, 1) << "a host that waits for the restart still hears it";

        ASSERT_EQ (restore.values.size(), static_cast<size_t> (expected.size()));

        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ (static_cast<float> (restore.values[static_cast<size_t> (i)]), expected[i]->getValue())
                << expected[i]->getName (100);

        if (editor != nullptr)
            target->editorBeingDeleted (editor.get());
    }
}
