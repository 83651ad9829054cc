#include "ClapTestHost.h"

#include "engine/core/ParameterIds.h"
#include "formats/clap/ClapParameterBridge.h"
#include "processor/QuorvelleAudioProcessor.h"

#include <gtest/gtest.h>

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
    }

    juce::RangedAudioParameter& parameter (q::ParamIndex index)
    {
        return *processor.getValueTreeState().getParameter (q::parameterId (index));
    }

    QuorvelleAudioProcessor processor;
    ClapParameterBridge bridge { processor };
    int pendingCalls = 0;
};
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
