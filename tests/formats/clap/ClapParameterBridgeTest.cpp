#include "ClapTestHost.h"

#include "engine/core/ParameterIds.h"
#include "formats/clap/ClapParameterBridge.h"
#include "processor/QuorvelleAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

using namespace quorvelle_clap_test;
using pellingworth::clap_wrapper::ClapParameterBridge;
namespace q = pellingworth::quorvelle;

namespace
{
struct BridgeFixture : testing::Test
{
    BridgeFixture()
    {
        bridge.onChangesPending = [this] { ++pendingCalls; };
        bridge.onHostValue = [this] (int index, float plainValue) noexcept
        {
            return processor.getCore().takeHostValue (index, plainValue);
        };
        bridge.onHostValuesPending = [this] { ++hostValueCalls; };
    }

    juce::RangedAudioParameter& parameter (q::ParamIndex index)
    {
        return *processor.getValueTreeState().getParameter (q::parameterId (index));
    }

    QuorvelleAudioProcessor processor;
    ClapParameterBridge bridge { processor };
    int pendingCalls = 0;
    std::atomic<int> hostValueCalls { 0 };
};

/** Holds the listener lock of every parameter at once, on a thread of its own, as the message thread
    does while it loads a state, a preset or an A/B slot, until released. */
class ListenerLockHolder final : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ListenerLockHolder (juce::AudioProcessor& processor)
        : parameters (processor.getParameters())
    {
        for (auto* parameter : parameters)
            parameter->addListener (this);

        holder = std::thread ([this]
        {
            holderId = std::this_thread::get_id();
            notify (0);
        });

        allHeld.wait();
    }

    ~ListenerLockHolder() override
    {
        release();
        holder.join();

        for (auto* parameter : parameters)
            parameter->removeListener (this);
    }

    void release() { released.signal(); }

private:
    void notify (int index) { parameters[index]->sendValueChangedMessageToListeners (parameters[index]->getValue()); }

    // Each parameter's lock is held while its listeners run, so notifying the next one from here nests them all.
    void parameterValueChanged (int index, float) override
    {
        if (std::this_thread::get_id() != holderId || done)
            return;

        if (index + 1 < parameters.size())
        {
            notify (index + 1);
            return;
        }

        allHeld.signal();
        released.wait();
        done = true;
    }

    void parameterGestureChanged (int, bool) override {}

    const juce::Array<juce::AudioProcessorParameter*>& parameters;
    std::thread holder;
    std::thread::id holderId;
    bool done = false; // holder thread only
    juce::WaitableEvent allHeld { true };
    juce::WaitableEvent released { true };
};

/** Records the plain values the value-tree state's listeners hear. */
struct HeardValues final : juce::AudioProcessorValueTreeState::Listener
{
    explicit HeardValues (juce::AudioProcessorValueTreeState& stateToUse) : state (stateToUse)
    {
        for (const auto* id : q::kParameterIds)
            state.addParameterListener (id, this);
    }

    ~HeardValues() override
    {
        for (const auto* id : q::kParameterIds)
            state.removeParameterListener (id, this);
    }

    void parameterChanged (const juce::String& id, float value) override { values[id] = value; }

    juce::AudioProcessorValueTreeState& state;
    std::map<juce::String, float> values;
};

double rms (const juce::AudioBuffer<float>& buffer)
{
    return static_cast<double> (buffer.getRMSLevel (0, 0, buffer.getNumSamples()));
}
} // namespace

TEST_F (BridgeFixture, EditorGestureReachesTheHostInOrderAtTheNextExchange)
{
    auto& level = parameter (q::ParamIndex::humLevel1);
    level.beginChangeGesture();
    level.setValueNotifyingHost (level.convertTo0to1 (-6.0f));
    level.endChangeGesture();
    EXPECT_GE (pendingCalls, 3);

    OutputEvents out;
    bridge.exchangeEvents (nullptr, out.raw());

    const auto id = expectedParameterId ("humLevel1");
    std::vector<std::pair<uint16_t, clap_id>> order;
    for (const auto& e : out.events)
        order.emplace_back (e.type, e.id);

    // Link is on, so the core mirrors the drag to lane 2 as it happens; lane 1's own events keep their order.
    std::vector<std::pair<uint16_t, clap_id>> laneOne;
    std::copy_if (order.begin(), order.end(), std::back_inserter (laneOne), [id] (auto& e) { return e.second == id; });
    EXPECT_EQ (laneOne, (std::vector<std::pair<uint16_t, clap_id>> {
                            { CLAP_EVENT_PARAM_GESTURE_BEGIN, id }, { CLAP_EVENT_PARAM_VALUE, id }, { CLAP_EVENT_PARAM_GESTURE_END, id } }));

    const auto value = std::find_if (out.events.begin(), out.events.end(),
                                     [id] (auto& e) { return e.id == id && e.type == CLAP_EVENT_PARAM_VALUE; });
    EXPECT_NEAR (value->value, -6.0, 1.0e-4);

    OutputEvents again;
    bridge.exchangeEvents (nullptr, again.raw());
    EXPECT_TRUE (again.events.empty());
}

TEST_F (BridgeFixture, AFullQueueEndsWithEveryCurrentValue)
{
    auto& gain = parameter (q::ParamIndex::outGain1);

    for (int i = 0; i < 3000; ++i)
        gain.setValueNotifyingHost (static_cast<float> (i % 100) / 100.0f);

    OutputEvents out;
    bridge.exchangeEvents (nullptr, out.raw());

    ASSERT_GE (out.events.size(), static_cast<size_t> (q::kNumParameters));
    const std::vector<OutputEvents::Event> tail (out.events.end() - q::kNumParameters, out.events.end());

    for (size_t i = 0; i < tail.size(); ++i)
    {
        const auto& p = *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[static_cast<int> (i)]);
        EXPECT_EQ (tail[i].id, expectedParameterId (q::kParameterIds[i]));
        EXPECT_NEAR (tail[i].value, p.convertFrom0to1 (p.getValue()), 1.0e-4);
    }
}

TEST_F (BridgeFixture, ChangesDuringAStateLoadAreNotReported)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    parameter (q::ParamIndex::warmth1).setValueNotifyingHost (0.9f);
    OutputEvents drained;
    bridge.exchangeEvents (nullptr, drained.raw());

    bridge.setReportingSuspended (true);
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    bridge.setReportingSuspended (false);

    OutputEvents out;
    bridge.exchangeEvents (nullptr, out.raw());
    EXPECT_TRUE (out.events.empty());
}

TEST_F (BridgeFixture, HostValuesNeverWaitForTheListenerLocks)
{
    constexpr int kBlock = 4800;
    QuorvelleAudioProcessor untouched;

    for (auto* p : { &processor, &untouched })
        p->prepareToPlay (48000.0, kBlock);

    // A new value for every parameter, lane pairs equal (link stays on), hum loud.
    std::map<juce::String, double> sent;

    for (const auto* id : q::kParameterIds)
    {
        const auto& p = parameter (static_cast<q::ParamIndex> (q::findParameterIndex (id)));
        const auto& range = p.getNormalisableRange();
        sent[id] = range.start + 0.75 * (range.end - range.start);
    }

    for (const auto& [id, plain] : { std::pair<const char*, double> { "bypass", 0.0 }, { "link", 1.0 }, { "laneEnable1", 1.0 },
                                     { "laneEnable2", 1.0 }, { "humLevel1", 0.0 }, { "humLevel2", 0.0 },
                                     { "character", 1.0 }, { "region", 1.0 }, { "outAutoGain", 0.0 } })
        sent[id] = plain;

    InputEvents in;
    for (const auto& [id, plain] : sent)
        in.addValue (expectedParameterId (id.toRawUTF8()), plain);

    juce::AudioBuffer<float> block (2, kBlock), twin (2, kBlock);
    block.clear();
    twin.clear();
    juce::MidiBuffer midi;
    OutputEvents out;
    std::atomic<bool> blockDone { false };
    HeardValues heard (processor.getValueTreeState());

    {
        ListenerLockHolder holder (processor);

        std::thread audio ([&]
        {
            bridge.exchangeEvents (in.raw(), out.raw());
            processor.processBlock (block, midi);
            blockDone = true;
        });

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
        while (! blockDone && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        const bool completedWhileHeld = blockDone;
        holder.release();
        audio.join();
        ASSERT_TRUE (completedWhileHeld) << "the audio thread waited for a listener lock";
    }

    // The sound followed: the hum is far louder than in a twin that got no events.
    untouched.processBlock (twin, midi);
    EXPECT_GT (20.0 * std::log10 (rms (block) / rms (twin)), 20.0);
    EXPECT_GT (hostValueCalls.load(), 0);

    // With link on, each lane-1 value that changed also went out for its lane-2 partner in the same block; the
    // host's own lane-2 value, already followed, is not sent back.
    for (const auto& pair : q::kLanePairs)
    {
        const auto& lane = parameter (pair.lane1);

        if (lane.convertTo0to1 (static_cast<float> (sent[q::parameterId (pair.lane1)])) == lane.getDefaultValue())
            continue;

        EXPECT_TRUE (std::any_of (out.events.begin(), out.events.end(), [&] (const auto& e)
                                  { return e.id == expectedParameterId (q::parameterId (pair.lane2)); }))
            << q::parameterId (pair.lane2);
    }

    // After the main-thread call every listener, the state tree and the host's reads have the values.
    OutputEvents whileHeld; // what the lock holder's own notifications reported
    bridge.exchangeEvents (nullptr, whileHeld.raw());
    bridge.deliverHostValues();
    const auto tree = processor.getValueTreeState().copyState();

    for (const auto& [id, plain] : sent)
    {
        SCOPED_TRACE (id);
        const auto& p = parameter (static_cast<q::ParamIndex> (q::findParameterIndex (id)));
        const auto expected = p.convertFrom0to1 (p.convertTo0to1 (static_cast<float> (plain)));
        const auto defaultPlain = p.convertFrom0to1 (p.getDefaultValue());

        if (expected != defaultPlain)
        {
            ASSERT_EQ (heard.values.count (id), 1u);
            EXPECT_NEAR (heard.values[id], expected, 1.0e-4);
        }

        EXPECT_NEAR (static_cast<float> (tree.getChildWithProperty ("id", id).getProperty ("value")), expected, 1.0e-4);
        double hostValue = 0.0;
        ASSERT_TRUE (bridge.getValue (expectedParameterId (id.toRawUTF8()), hostValue));
        EXPECT_NEAR (hostValue, expected, 1.0e-4);
    }

    // Nothing the host sent comes back to it as an echo.
    OutputEvents later;
    bridge.exchangeEvents (nullptr, later.raw());
    for (const auto& event : later.events)
        EXPECT_NE (event.type, CLAP_EVENT_PARAM_VALUE) << event.id;
}

TEST_F (BridgeFixture, ListenersHearHostValuesOnlyFromTheMainThreadCall)
{
    HeardValues heard (processor.getValueTreeState());
    InputEvents in;
    in.addValue (expectedParameterId ("warmth1"), 0.4);
    in.addValue (expectedParameterId ("region"), 1.0);
    OutputEvents out;
    bridge.exchangeEvents (in.raw(), out.raw());

    EXPECT_TRUE (heard.values.empty()) << "no listener runs inside process";
    EXPECT_EQ (hostValueCalls.load(), 1);
    EXPECT_NEAR (processor.getCore().getCache().getFloat (q::ParamIndex::warmth1), 0.4f, 1.0e-6f);
    EXPECT_EQ (processor.getCore().getCache().getChoice (q::ParamIndex::region), 1);

    bridge.deliverHostValues();
    ProcessorHarness::turnMessageLoop (100);
    EXPECT_NEAR (heard.values["warmth1"], 0.4f, 1.0e-6);
    EXPECT_EQ (heard.values["region"], 1.0f);
    EXPECT_NEAR (heard.values["warmth2"], 0.4f, 1.0e-6) << "the core mirrored the linked lane on the main thread";

    // The partner went out in the block and again from the mirror; the host's own values never come back.
    OutputEvents next;
    bridge.exchangeEvents (nullptr, next.raw());
    for (const auto& event : next.events)
        EXPECT_EQ (event.id, expectedParameterId ("warmth2"));

    heard.values.clear();
    bridge.deliverHostValues();
    EXPECT_TRUE (heard.values.empty()) << "each value is told once";
}

// A tick's host values of a parameter that leave it at the value the bridge sent it last, in an earlier tick, are
// the host handing that value back: no change. Every other host value is taken, even one the bridge sent before; a
// state load leaves nothing to hand back. The host hears where a parameter is whenever it would hold another value
// the bridge sent. Telling them apart allocates nothing.
TEST_F (BridgeFixture, AValueHandedBackIsNoChangeAndEveryOtherIsTaken)
{
    const auto lane1 = expectedParameterId ("humLevel1");
    const auto lane2 = expectedParameterId ("humLevel2");
    using Values = std::vector<std::pair<clap_id, double>>;

    // Link is on. Each row is one tick and goes on from where the one before left the bridge.
    struct Row
    {
        const char* what;
        bool afterALoad;
        Values hostValues;
        double bothAfter;
        Values sent;
    };

    const Row rows[] {
        { "the host moves lane 1", false, { { lane1, -40.0 } }, -40.0, { { lane2, -40.0 } } },
        { "and again", false, { { lane1, -20.0 } }, -20.0, { { lane2, -20.0 } } },
        { "and again", false, { { lane1, -10.0 } }, -10.0, { { lane2, -10.0 } } },
        { "the host moves lane 2 to a value sent for it before", false, { { lane2, -20.0 } }, -20.0, { { lane1, -20.0 } } },
        { "lane 1's value handed back", false, { { lane1, -20.0 } }, -20.0, {} },
        { "the host moves lane 2", false, { { lane2, -35.0 } }, -35.0, { { lane1, -35.0 } } },
        { "and again", false, { { lane2, -45.0 } }, -45.0, { { lane1, -45.0 } } },
        { "every value sent for lane 1 handed back in one tick", false, { { lane1, -20.0 }, { lane1, -35.0 }, { lane1, -45.0 } }, -45.0, {} },
        // The host's values end where it began: it changed nothing, whatever came between.
        { "lane 1's value handed back after a value of the host's own", false, { { lane1, -5.0 }, { lane1, -45.0 } }, -45.0, {} },
        { "lane 1's value handed back after the host moved lane 2", false, { { lane2, -15.0 }, { lane1, -45.0 } }, -15.0, { { lane1, -15.0 } } },
        { "the host's own value of lane 2 again", false, { { lane2, -15.0 } }, -15.0, {} },
        // A value the host held from an event of its own is its own again once the plug-in sent it another.
        { "the host moves lane 1", false, { { lane1, -25.0 } }, -25.0, { { lane2, -25.0 } } },
        { "lane 2 back to the host's own value, which lane 1 moved", false, { { lane2, -15.0 } }, -15.0, { { lane1, -15.0 } } },
        { "both lanes in one tick", false, { { lane1, -12.0 }, { lane2, -8.0 } }, -8.0, { { lane2, -12.0 }, { lane1, -8.0 }, { lane2, -8.0 } } },
        { "lane 1 to the value sent for it last, after a state load", true, { { lane1, -8.0 } }, -8.0, { { lane2, -8.0 } } },
    };

    juce::MemoryBlock defaults;
    processor.getStateInformation (defaults);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);

        if (row.afterALoad)
        {
            bridge.setReportingSuspended (true);
            processor.setStateInformation (defaults.getData(), static_cast<int> (defaults.getSize()));
            bridge.setReportingSuspended (false);
            bridge.forgetHeldValues();
        }

        // The host's side allocates before the exchange; the bridge, in process or flush, never does.
        constexpr size_t kRoomForEvents = 16;
        InputEvents in;
        for (const auto& [id, value] : row.hostValues)
            in.addValue (id, value);

        OutputEvents out;
        out.events.reserve (kRoomForEvents);

        {
            const AllocationCounter allocations;
            bridge.exchangeEvents (in.raw(), out.raw());
            EXPECT_EQ (allocations.count(), 0);
        }

        EXPECT_EQ (out.events.size(), row.sent.size());

        for (size_t i = 0; i < std::min (out.events.size(), row.sent.size()); ++i)
        {
            EXPECT_EQ (out.events[i].type, CLAP_EVENT_PARAM_VALUE);
            EXPECT_EQ (out.events[i].id, row.sent[i].first) << "event " << i;
            EXPECT_NEAR (out.events[i].value, row.sent[i].second, 1.0e-4) << "event " << i;
        }

        for (const auto id : { lane1, lane2 })
        {
            double value = 0.0;
            EXPECT_TRUE (bridge.getValue (id, value));
            EXPECT_NEAR (value, row.bothAfter, 1.0e-4) << (id == lane1 ? "lane 1" : "lane 2");
        }
    }
}
