#include "ClapTestHost.h"

#include "support/LinkedPairTally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iterator>
#include <map>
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

using HostValues = std::vector<std::pair<const char*, double>>;

/** One tick of a host that takes what the plug-in sends into its own parameters and never hands it back: a block,
    or a params flush on the main thread, then a turn of its main loop. heldByHost ends with the host's own values
    and over them what the plug-in sent; the return is the last value sent for each parameter. */
std::map<clap_id, double> tickOfAHostThatTakesWhatItIsSent (TestHost& host, PluginInstance& instance, bool inBlock,
                                                            const HostValues& values, std::map<clap_id, double>& heldByHost)
{
    InputEvents in;

    for (const auto& [parameterId, value] : values)
    {
        in.addValue (expectedParameterId (parameterId), value);
        heldByHost[expectedParameterId (parameterId)] = value;
    }

    OutputEvents out;
    instance.exchange (inBlock, in, out);

    std::map<clap_id, double> sent;

    for (const auto& event : out.events)
        if (event.type == CLAP_EVENT_PARAM_VALUE)
            sent[event.id] = heldByHost[event.id] = event.value;

    host.pump();
    return sent;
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
// Qtractor does) while the user moves a linked member: both members, in the plug-in and in the host, end where the
// host's last tick left the member moved, in blocks or in flushes, and the plug-in stops sending. That is the value
// the user set last, unless the tick handed the member's previous value back after it: then the host's values of the
// tick end where they began, and so does the pair. A change of the host's own to a value the plug-in sent earlier
// still leads.
TEST (ClapLinkedValues, AHostThatHandsBackWhatItIsSentEndsWhereItLeftTheMemberItMoved)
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
        size_t endsHandedBackFirst;
        size_t endsHandedBackLast;
    };

    const Stage stages[] {
        { "a drag of the first member, a value a tick",
          { { false, 0 }, { false, 1 }, { false, 2 }, { false, 3 }, { false, 4 }, { false, 5 }, { false, 6 }, { false, 7 } }, 7, 7 },
        { "the first member back to where the drag began", { { false, 0 } }, 0, 0 },
        { "the second member to a value the plug-in sent for it in the drag", { { true, 3 } }, 3, 3 },
        { "the second member moved while the value sent for it is on its way back", { { false, 4 }, { true, 5 } }, 5, 4 },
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
                    const auto expected = values[order == HandingBackHost::Order::handBackFirst ? stage.endsHandedBackFirst
                                                                                                : stage.endsHandedBackLast];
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

// A host that never hands back sets a parameter to a value the plug-in sent for it a moment before (its linked
// partner had moved), or sets both members in one tick: the change is applied, and what the plug-in sends leaves the
// host holding where both members end. A state saved then holds it.
TEST (ClapLinkedValues, AHostChangeToAValueThePlugInSentJustBeforeIsApplied)
{
    struct Row
    {
        const char* what;
        std::vector<HostValues> ticks; // the host's values, a tick each
        HostValues expected;           // in the plug-in, in what the host holds, in a state saved
        HostValues sentInLastTick;     // every value the plug-in sends in the last tick
    };

    const Row rows[] {
        { "a switch on, off, then on from its partner",
          { { { "laneEnable1", 0.0 } }, { { "laneEnable2", 1.0 } }, { { "laneEnable2", 0.0 } }, { { "laneEnable1", 1.0 } } },
          { { "laneEnable1", 1.0 }, { "laneEnable2", 1.0 } },
          { { "laneEnable2", 1.0 } } },
        { "a value set back from its partner",
          { { { "driftAmount1", 0.5 } }, { { "driftAmount1", 0.8 } }, { { "driftAmount2", 0.5 } } },
          { { "driftAmount1", 0.5 }, { "driftAmount2", 0.5 } },
          { { "driftAmount1", 0.5 } } },
        { "a value sent while linked, set once unlinked",
          { { { "driftAmount2", 0.8 } }, { { "driftAmount2", 0.0 } }, { { "link", 0.0 } }, { { "driftAmount1", 0.8 } } },
          { { "driftAmount1", 0.8 }, { "driftAmount2", 0.0 }, { "link", 0.0 } },
          {} },
        { "both members in one tick, the second last",
          { { { "driftAmount1", 0.3 }, { "driftAmount2", 0.6 } } },
          { { "driftAmount1", 0.6 }, { "driftAmount2", 0.6 } },
          { { "driftAmount1", 0.6 }, { "driftAmount2", 0.6 } } },
    };

    constexpr double kTolerance = 1.0e-4;

    for (const bool inBlock : { true, false })
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE (std::string (row.what) + (inBlock ? " in blocks" : " in flushes"));
            TestHost host;
            PluginInstance instance (host);
            ASSERT_TRUE (instance.activate (48000.0, 512));

            if (inBlock)
            {
                ASSERT_TRUE (instance.startProcessing());
            }

            std::map<clap_id, double> heldByHost;
            std::map<clap_id, double> sentInLastTick;

            for (const auto& values : row.ticks)
                sentInLastTick = tickOfAHostThatTakesWhatItIsSent (host, instance, inBlock, values, heldByHost);

            EXPECT_EQ (sentInLastTick.size(), row.sentInLastTick.size());

            for (const auto& [parameterId, value] : row.sentInLastTick)
            {
                const auto sent = sentInLastTick.find (expectedParameterId (parameterId));
                EXPECT_NEAR (sent != sentInLastTick.end() ? sent->second : std::nan (""), value, kTolerance)
                    << parameterId << " sent in the last tick";
            }

            // What the main loop's turn left waiting reaches the host in its next tick.
            tickOfAHostThatTakesWhatItIsSent (host, instance, inBlock, {}, heldByHost);

            if (inBlock)
                instance.stopProcessing();

            const auto saved = instance.saveState();
            const auto parameters = juce::ValueTree::readFromData (saved.data(), saved.size()).getChildWithName ("Parameters");

            for (const auto& [parameterId, value] : row.expected)
            {
                SCOPED_TRACE (parameterId);
                const auto id = expectedParameterId (parameterId);
                EXPECT_NEAR (instance.value (id), value, kTolerance) << "in the plug-in";
                EXPECT_NEAR (heldByHost[id], value, kTolerance) << "as the host holds it";
                EXPECT_NEAR (static_cast<double> (parameters.getChildWithProperty ("id", parameterId).getProperty ("value")), value,
                             kTolerance) << "in a state saved";
            }
        }
    }
}
