#include "ClapTestHost.h"

#include "support/LinkedPairTally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using namespace quorvelle_clap_test;

namespace
{
clap_param_info infoOf (const PluginInstance& instance, const char* parameterId)
{
    const auto& params = *instance.extension<clap_plugin_params> (kExtParams);
    const auto id = expectedParameterId (parameterId);
    clap_param_info info {};

    for (uint32_t index = 0; params.get_info (instance.get(), index, &info); ++index)
        if (info.id == id)
            return info;

    ADD_FAILURE() << "no parameter " << parameterId;
    return {};
}
} // namespace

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

// A host that writes each value the plug-in sends into its own parameter and hands it back in its next tick (as
// Qtractor does) while the user moves a linked member: both members end at the value the user set last, whether
// a tick hands back before or after its own value, in blocks or in flushes, and the plug-in stops sending. A
// change of the host's own to a value the plug-in sent earlier still leads.
TEST (ClapLinkedValues, AHostThatHandsBackWhatItIsSentEndsAtTheValueSetLast)
{
    struct Pair
    {
        const char* first;
        const char* second;
    };

    const Pair pairs[] {
        { "humLevel1", "humLevel2" },         { "brightness1", "brightness2" },     { "warmth1", "warmth2" },
        { "driftAmount1", "driftAmount2" },   { "rippleAmount1", "rippleAmount2" }, { "hashAmount1", "hashAmount2" },
        { "laneEnable1", "laneEnable2" },     { "inGain1", "inGain2" },             { "outGain1", "outGain2" },
    };

    struct Move
    {
        bool second; // which member the host moves
        size_t value;
    };

    struct Stage
    {
        const char* what;
        std::vector<Move> moves; // one a tick
    };

    const Stage stages[] {
        { "a drag of the first member, a value a tick",
          { { false, 0 }, { false, 1 }, { false, 2 }, { false, 3 }, { false, 4 }, { false, 5 }, { false, 6 }, { false, 7 } } },
        { "the first member back to where the drag began", { { false, 0 } } },
        { "the second member to a value the plug-in sent for it in the drag", { { true, 3 } } },
        { "the second member moved while the value sent for it is on its way back", { { false, 4 }, { true, 5 } } },
    };

    constexpr size_t kValues = 8;
    constexpr int kMaxSettlingTicks = 20;
    constexpr int kMainLoopMs = 50;
    constexpr double kTolerance = 1.0e-4;

    for (const auto order : { HandingBackHost::Order::handBackFirst, HandingBackHost::Order::handBackLast })
    {
        for (const bool processing : { true, false })
        {
            for (const auto& pair : pairs)
            {
                SCOPED_TRACE (std::string (pair.first) + (processing ? " in blocks" : " in flushes")
                              + (order == HandingBackHost::Order::handBackFirst ? ", handed back first" : ", handed back last"));
                TestHost host;
                PluginInstance instance (host);
                ASSERT_TRUE (instance.activate (48000.0, 512));
                HandingBackHost loop (host, instance, order, processing);

                // Values across the range; a switch goes back and forth, starting away from where it is.
                const auto info = infoOf (instance, pair.first);
                const bool stepped = (info.flags & CLAP_PARAM_IS_STEPPED) != 0;
                const auto away = info.default_value == info.min_value ? info.max_value : info.min_value;
                std::vector<double> values;

                for (size_t i = 0; i < kValues; ++i)
                    values.push_back (stepped ? (i % 2 == 0 ? away : info.default_value)
                                              : info.min_value + (0.2 + 0.1 * static_cast<double> (i)) * (info.max_value - info.min_value));

                const std::pair<clap_id, clap_id> ids { expectedParameterId (pair.first), expectedParameterId (pair.second) };

                for (const auto& stage : stages)
                {
                    SCOPED_TRACE (stage.what);

                    for (const auto& move : stage.moves)
                        loop.tick ({ { move.second ? ids.second : ids.first, values[move.value] } });

                    const bool settled = loop.settle (kMaxSettlingTicks);
                    host.pumpFor (kMainLoopMs);
                    const auto sentAfterTurn = loop.tick();

                    // Both members, in the plug-in and as the host holds them.
                    const auto expected = values[stage.moves.back().value];
                    const double ends[] { instance.value (ids.first), instance.value (ids.second),
                                          loop.heldByHost (ids.first), loop.heldByHost (ids.second) };
                    const bool atExpected = std::all_of (std::begin (ends), std::end (ends),
                                                         [expected] (double v) { return std::abs (v - expected) <= kTolerance; });

                    const bool ended = settled && sentAfterTurn == 0 && atExpected;
                    EXPECT_TRUE (ended)
                        << "expected both at " << expected << ": the plug-in holds " << ends[0] << " and " << ends[1]
                        << ", the host " << ends[2] << " and " << ends[3] << (settled ? "" : "; still sending after the last tick")
                        << "; " << sentAfterTurn << " values sent after a turn of the main loop";

                    if (! ended)
                        break; // the next stages would start from where this one went wrong
                }
            }
        }
    }
}
