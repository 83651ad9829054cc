#include "RealTimeAudio.h"
#include "Vst3Direct.h"
#include "Vst3HostFixture.h"

#include "support/LinkedPairTally.h"
#include "support/ThreadBlocked.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kSettleMs = 600;

/** A lane-1 value set as a host sets it from its own control: a complete gesture on its message thread. */
void setAsHostControl (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

struct LinkedPair
{
    const char* first;
    const char* second;
};

constexpr LinkedPair kLanePairs[] { { "Hum Level 1", "Hum Level 2" }, { "Drift 1", "Drift 2" }, { "Brightness 1", "Brightness 2" } };
constexpr LinkedPair kGainPairs[] { { "In Gain 1", "In Gain 2" }, { "Out Gain 1", "Out Gain 2" } };

/** Sets each pair's first value and, after the message loop turned as a host turns it, expects the host to
    read the second at the same value. */
void expectTheHostHearsEachPartner (juce::AudioPluginInstance& plugin, std::initializer_list<LinkedPair> pairs, float value)
{
    for (const auto& pair : pairs)
    {
        SCOPED_TRACE (pair.first);
        auto* first = Vst3Host::findParameter (plugin, pair.first);
        auto* second = Vst3Host::findParameter (plugin, pair.second);
        ASSERT_NE (first, nullptr);
        ASSERT_NE (second, nullptr);
        ASSERT_NE (second->getValue(), value);

        setAsHostControl (*first, value);
        Vst3Host::pumpMessages (kSettleMs);

        EXPECT_NEAR (first->getValue(), value, 1.0e-6f);
        EXPECT_NEAR (second->getValue(), value, 1.0e-6f) << "link is on: the host must hear that " << pair.second << " followed";
    }
}

float stateValue (juce::AudioPluginInstance& plugin, const char* parameterId)
{
    const auto state = Vst3Direct::componentState (plugin);
    return static_cast<float> (state.getChildWithName ("Parameters").getChildWithProperty ("id", parameterId).getProperty ("value"));
}
} // namespace

// The plug-in begins its edit of a partner; the host then begins a restore on its own thread, which waits for the
// plug-in's write. The edit the host was told had begun still ends: the host's control does not stay in a gesture.
TEST (Vst3LinkedValues, AnEditBegunBeforeAHostRestoreStillEnds)
{
    auto plugin = Vst3Host::create (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    const auto saved = Vst3Direct::componentChunk (*plugin);

    struct RestoreDuringTheEdit final : juce::AudioProcessorParameter::Listener
    {
        RestoreDuringTheEdit (juce::AudioPluginInstance& p, const juce::MemoryBlock& s) : plugin (p), state (s) {}
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override
        {
            (starting ? begun : ended).fetch_add (1);

            if (! starting || restore.valid())
                return;

            std::promise<pid_t> restoring;
            auto restoringThread = restoring.get_future();
            restore = std::async (std::launch::async, [this, &restoring]
            {
                restoring.set_value (quorvelle_test::currentThreadId());
                Vst3Direct::setComponentChunk (plugin, state); // IComponent::setState, on the host's thread
            });

            // The restore has begun and waits for the write this edit belongs to.
            blocked = quorvelle_test::waitUntilBlocked (restoringThread.get());
        }

        juce::AudioPluginInstance& plugin;
        const juce::MemoryBlock& state;
        std::future<void> restore;
        std::atomic<int> begun { 0 }, ended { 0 };
        bool blocked = false;
    } host (*plugin, saved);

    auto* partner = Vst3Host::findParameter (*plugin, "Hum Level 2");
    ASSERT_NE (partner, nullptr);
    partner->addListener (&host);

    Vst3Host::findParameter (*plugin, "Hum Level 1")->setValue (0.3f);
    juce::AudioBuffer<float> block (2, kBlock);
    block.clear();
    juce::MidiBuffer midi;
    plugin->processBlock (block, midi);

    for (int turn = 0; turn < 50 && (host.begun.load() == 0 || host.ended.load() == 0); ++turn)
        Vst3Host::pumpMessages (100);

    if (host.restore.valid())
        host.restore.wait();

    Vst3Host::pumpMessages (300);
    partner->removeListener (&host);

    EXPECT_TRUE (host.blocked);
    EXPECT_EQ (host.begun.load(), 1);
    EXPECT_EQ (host.ended.load(), 1) << "the edit the host was told had begun ended";
}

// With the window closed nothing but the plug-in itself can tell the host that lane 2 (or gain 2) followed.
TEST (Vst3LinkedValues, TheHostReadsEveryLinkedLaneAndGainWithTheWindowClosed)
{
    for (const bool audio : { true, false })
    {
        SCOPED_TRACE (audio ? "audio running" : "no audio");
        auto plugin = Vst3Host::create (kRate, kBlock);
        ASSERT_NE (plugin, nullptr);
        std::unique_ptr<RealTimeAudio> playing;

        if (audio)
            playing = std::make_unique<RealTimeAudio> (*plugin);

        expectTheHostHearsEachPartner (*plugin, { kLanePairs[0], kLanePairs[1], kLanePairs[2], kGainPairs[0], kGainPairs[1] }, 0.8f);
    }
}

// A state the host saves right after its automation moved lane 1 inside a block holds the lanes equal.
TEST (Vst3LinkedValues, AStateSavedRightAfterAutomationHoldsEqualLanes)
{
    struct Row
    {
        const char* name;
        const char* firstId;
        const char* secondId;
    };

    const Row rows[] { { "Hum Level 1", "humLevel1", "humLevel2" }, { "Drift 1", "driftAmount1", "driftAmount2" },
                       { "In Gain 1", "inGain1", "inGain2" } };

    auto plugin = Vst3Host::create (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto* first = Vst3Host::findParameter (*plugin, row.name);
        ASSERT_NE (first, nullptr);
        first->setValue (0.3f);

        juce::AudioBuffer<float> block (2, kBlock);
        block.clear();
        juce::MidiBuffer midi;
        plugin->processBlock (block, midi);

        EXPECT_EQ (stateValue (*plugin, row.firstId), stateValue (*plugin, row.secondId));
    }
}

// The host automates a lane and both gains in one block and saves on its own thread at the moment the plug-in
// has begun to write the first partner and not yet the others: every pair in that state is equal. The window is
// open, so the plug-in writes the partners on the host's loop, after all three moved, each as a gesture the host
// hears (with it closed, a host's change on its own thread has its partner written before its call returns).
TEST (Vst3LinkedValues, AStateSavedWhileThePlugInWritesThePartnersHoldsEveryPairEqual)
{
    auto plugin = Vst3Host::create (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    const ShownEditor shown (*plugin);
    Vst3Host::pumpMessages (kSettleMs);

    // Told by the plug-in's gesture on the first partner, which it begins before it writes any of them.
    struct SaveAtTheFirstPartner final : juce::AudioProcessorParameter::Listener
    {
        explicit SaveAtTheFirstPartner (juce::AudioPluginInstance& p) : plugin (p) {}
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override
        {
            if (starting && ! saved.load())
            {
                std::thread ([this] { state = Vst3Direct::componentState (plugin); }).join();
                saved.store (true);
            }
        }
        juce::AudioPluginInstance& plugin;
        juce::ValueTree state;
        std::atomic<bool> saved { false };
    } host (*plugin);

    auto* firstPartner = Vst3Host::findParameter (*plugin, "Hum Level 2");
    ASSERT_NE (firstPartner, nullptr);
    firstPartner->addListener (&host);

    for (const auto* name : { "Hum Level 1", "In Gain 1", "Out Gain 1" })
        Vst3Host::findParameter (*plugin, name)->setValue (0.3f);

    juce::AudioBuffer<float> block (2, kBlock);
    block.clear();
    juce::MidiBuffer midi;
    plugin->processBlock (block, midi);

    for (int turn = 0; turn < 50 && ! host.saved.load(); ++turn)
        Vst3Host::pumpMessages (100);

    firstPartner->removeListener (&host);
    ASSERT_TRUE (host.saved.load());
    const auto parameters = host.state.getChildWithName ("Parameters");
    const auto value = [&parameters] (const char* id) { return static_cast<float> (parameters.getChildWithProperty ("id", id).getProperty ("value")); };

    for (const auto& [first, second] : { std::pair { "humLevel1", "humLevel2" }, std::pair { "inGain1", "inGain2" }, std::pair { "outGain1", "outGain2" } })
    {
        EXPECT_EQ (value (first), value (second)) << second;
        EXPECT_EQ (value (first), stateValue (*plugin, first)) << first << " is the value that plays";
    }
}

// With the window closed, the host saves both members of a pair at 0.3, moves the first to 0.8 (the plug-in sets
// the second to follow), restores the save, then moves the second to 0.8 itself: that change is the host's own and
// holds, the first follows it, and the state saved then holds it, for every float pair and both gain pairs.
TEST (Vst3LinkedValues, AHostChangeAfterARestoreHoldsWhenItEqualsWhatThePlugInSetBefore)
{
    const LinkedPair everyPair[] { { "Hum Level 1", "Hum Level 2" }, { "Brightness 1", "Brightness 2" }, { "Warmth 1", "Warmth 2" },
                                   { "Drift 1", "Drift 2" },         { "Ripple 1", "Ripple 2" },         { "Hash 1", "Hash 2" },
                                   kGainPairs[0],                    kGainPairs[1] };

    auto plugin = Vst3Host::create (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    RealTimeAudio playing (*plugin);

    for (const auto& pair : everyPair)
    {
        SCOPED_TRACE (pair.first);
        auto* first = Vst3Host::findParameter (*plugin, pair.first);
        auto* second = Vst3Host::findParameter (*plugin, pair.second);
        ASSERT_NE (first, nullptr);
        ASSERT_NE (second, nullptr);

        setAsHostControl (*first, 0.3f);
        setAsHostControl (*second, 0.3f);
        Vst3Host::pumpMessages (kSettleMs);
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);

        setAsHostControl (*first, 0.8f);
        Vst3Host::pumpMessages (kSettleMs);
        ASSERT_NEAR (second->getValue(), 0.8f, 1.0e-4f) << "the plug-in set the second to follow";

        plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        Vst3Host::pumpMessages (kSettleMs);
        ASSERT_NEAR (second->getValue(), 0.3f, 1.0e-4f) << "restored";

        setAsHostControl (*second, 0.8f);
        Vst3Host::pumpMessages (kSettleMs);
        EXPECT_NEAR (second->getValue(), 0.8f, 1.0e-4f) << "the host's change holds";
        EXPECT_NEAR (first->getValue(), 0.8f, 1.0e-4f) << "the first follows it";

        juce::MemoryBlock after;
        plugin->getStateInformation (after);
        plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        plugin->setStateInformation (after.getData(), static_cast<int> (after.getSize()));
        Vst3Host::pumpMessages (kSettleMs);
        EXPECT_NEAR (second->getValue(), 0.8f, 1.0e-4f) << "saved and reloaded";
        EXPECT_NEAR (first->getValue(), 0.8f, 1.0e-4f) << "saved and reloaded";
    }
}

// The host automates a lane and both gains on its audio thread, a new value every block, while its main thread
// saves again and again between turns of its message loop: every state it saves holds every linked pair equal.
TEST (Vst3LinkedValues, EveryStateSavedWhileAutomationPlaysHoldsEveryPairEqual)
{
    // Short blocks (a host at 64 samples) move the leaders often enough for a save to meet a move most runs.
    constexpr int kAutomationBlock = 64;
    constexpr float kValues[] { 0.3f, 0.7f };
    constexpr auto kSavingTime = std::chrono::milliseconds (2500);
    constexpr auto kLoopTurnEvery = std::chrono::milliseconds (10);
    constexpr int kLoopTurnMs = 1;

    auto plugin = Vst3Host::create (kRate, kAutomationBlock);
    ASSERT_NE (plugin, nullptr);
    const std::array leaders { Vst3Host::findParameter (*plugin, "Hum Level 1"), Vst3Host::findParameter (*plugin, "In Gain 1"),
                               Vst3Host::findParameter (*plugin, "Out Gain 1") };

    for (const auto* leader : leaders)
        ASSERT_NE (leader, nullptr);

    quorvelle_test::LinkedPairTally tally;

    {
        const auto automation = [&leaders, &kValues] (int block)
        {
            for (auto* leader : leaders)
                leader->setValue (kValues[block % 2]);
        };
        RealTimeAudio playing (*plugin, automation);

        const auto end = std::chrono::steady_clock::now() + kSavingTime;
        auto nextLoopTurn = std::chrono::steady_clock::now() + kLoopTurnEvery;

        for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now())
        {
            tally.add (Vst3Direct::componentState (*plugin)); // IComponent::getState

            if (now >= nextLoopTurn)
            {
                Vst3Host::pumpMessages (kLoopTurnMs);
                nextLoopTurn = now + kLoopTurnEvery;
            }
        }
    }

    // The plug-in may still be telling the host of partners it wrote: let it finish before the instance goes.
    Vst3Host::pumpMessages (300);
    EXPECT_EQ (tally.statesApart(), 0) << tally.summary();
}

// The host moves a linked lane on its audio thread with no window open, so the plug-in writes the partner on a
// thread of its own; then the window of another instance opens (the plug-in's loop becomes the host's), the
// host moves the lane again, and the window closes. A state saved and restored right after saves the same bytes.
TEST (Vst3LinkedValues, AStateRestoredAfterAnotherInstancesWindowOpenedAndClosedSavesTheSameBytes)
{
    auto plugin = Vst3Host::create (kRate, kBlock);
    auto other = Vst3Host::create (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    ASSERT_NE (other, nullptr);
    auto* lane1 = Vst3Host::findParameter (*plugin, "Hum Level 1");
    auto* lane2 = Vst3Host::findParameter (*plugin, "Hum Level 2");
    ASSERT_NE (lane1, nullptr);
    ASSERT_NE (lane2, nullptr);

    std::thread ([&] {
        lane1->setValue (0.3f);
        juce::AudioBuffer<float> block (2, kBlock);
        block.clear();
        juce::MidiBuffer midi;
        plugin->processBlock (block, midi);
    }).join();

    // The plug-in's own loop writes the partner meanwhile; the host's loop does not turn.
    std::this_thread::sleep_for (std::chrono::milliseconds (kSettleMs));

    {
        const ShownEditor shown (*other);
        Vst3Host::pumpMessages (kSettleMs);

        // JUCE's hosting hands its controller a value set off its message thread on a timer of its own, and a
        // value set later on its message thread does not cancel one still waiting there. A state read hands it
        // over now, so the controller hears the host's change below last, as a host's own control gives it.
        juce::MemoryBlock readByTheHost;
        plugin->getStateInformation (readByTheHost);

        setAsHostControl (*lane1, 0.6f);

        // The host hears the partner within a few turns of its loop; a loaded machine may take more of them.
        for (int turn = 0; turn < 30 && std::abs (lane2->getValue() - 0.6f) > 1.0e-6f; ++turn)
            Vst3Host::pumpMessages (100);

        ASSERT_NEAR (lane2->getValue(), 0.6f, 1.0e-6f);
    }

    juce::MemoryBlock saved, savedAgain;
    plugin->getStateInformation (saved);
    plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    Vst3Host::pumpMessages (kSettleMs);
    plugin->getStateInformation (savedAgain);

    EXPECT_TRUE (savedAgain == saved);
    EXPECT_NEAR (stateValue (*plugin, "humLevel1"), stateValue (*plugin, "humLevel2"), 1.0e-6f);
    EXPECT_NEAR (lane1->getValue(), 0.6f, 1.0e-6f);
    EXPECT_NEAR (lane2->getValue(), 0.6f, 1.0e-6f);
}
