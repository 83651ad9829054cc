#include "ClapTestHost.h"

#include "support/LinkedPairTally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace quorvelle_clap_test;

// The host automates a lane and both gains on its audio thread, a new value every block, while its main thread
// saves again and again between turns of its main loop: every state it saves holds every linked pair equal.
TEST (ClapLinkedValues, EveryStateSavedWhileAutomationPlaysHoldsEveryPairEqual)
{
    constexpr double kRate = 48000.0;
    constexpr uint32_t kMaxBlock = 512;
    // Short blocks (a host at 64 samples) move the leaders often enough for a save to meet a move most runs.
    constexpr size_t kAutomationBlock = 64;
    constexpr double kFractionsOfRange[] { 0.3, 0.7 };
    constexpr auto kSavingTime = std::chrono::milliseconds (2500);
    const auto blockPeriod = std::chrono::microseconds (static_cast<int> (1.0e6 * kAutomationBlock / kRate));

    TestHost host;
    PluginInstance instance (host);
    ASSERT_TRUE (instance.activate (kRate, kMaxBlock));

    // Each block carries the three leaders at one of two plain values, taken across each one's range.
    const auto& params = *instance.extension<clap_plugin_params> (kExtParams);
    std::array<InputEvents, 2> automation;

    for (const auto* leader : { "humLevel1", "inGain1", "outGain1" })
    {
        const auto id = expectedParameterId (leader);
        clap_param_info info {};
        uint32_t index = 0;

        while (params.get_info (instance.get(), index, &info) && info.id != id)
            ++index;

        ASSERT_EQ (info.id, id) << leader;

        for (size_t i = 0; i < automation.size(); ++i)
            automation[i].addValue (id, info.min_value + kFractionsOfRange[i] * (info.max_value - info.min_value));
    }

    std::atomic<bool> playing { true };
    std::atomic<bool> started { false };

    std::thread audio ([&]
    {
        if (! instance.startProcessing())
            return;

        started.store (true);
        std::vector<float> left (kAutomationBlock), right (kAutomationBlock);

        for (size_t block = 0; playing.load(); ++block)
        {
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);
            instance.process (left, right, &automation[block % automation.size()]);
            std::this_thread::sleep_for (blockPeriod);
        }

        instance.stopProcessing();
    });

    quorvelle_test::LinkedPairTally tally;
    const auto end = std::chrono::steady_clock::now() + kSavingTime;

    while (std::chrono::steady_clock::now() < end)
    {
        const auto bytes = instance.saveState();
        tally.add (juce::ValueTree::readFromData (bytes.data(), bytes.size()));
        host.pump();
    }

    playing.store (false);
    audio.join();

    EXPECT_TRUE (started.load());
    EXPECT_EQ (tally.statesApart(), 0) << tally.summary();
}
