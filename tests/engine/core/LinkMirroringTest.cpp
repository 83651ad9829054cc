#include "engine/core/ParameterTree.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <limits>
#include <map>
#include <set>
#include <thread>

using namespace pellingworth::quorvelle;

namespace
{
/** Records which parameters the host was told about. */
struct HostSpy final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.insert (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    std::set<int> changed;
};

int indexOf (ParamIndex index) { return static_cast<int> (index); }

// Linked values follow on the message thread, outside the callback that heard of the change.
constexpr int kTurnMs = 300;

thread_local bool onAudioThread = false;

/** Notes whether a parameter's listeners were ever called on the audio thread. */
struct AudioThreadSpy final : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override
    {
        if (onAudioThread)
            heardOnAudioThread.store (true);
    }

    void parameterGestureChanged (int, bool) override {}

    std::atomic<bool> heardOnAudioThread { false };
};
} // namespace

TEST (LinkMirroring, LanePairFollowsOnlyWhileLinked)
{
    for (const bool linked : { true, false })
    {
        SCOPED_TRACE (linked ? "link on" : "link off");
        QuorvelleAudioProcessor processor;
        ProcessorHarness::setPlain (processor, "link", linked ? 1.0f : 0.0f);

        HostSpy spy;
        processor.addListener (&spy);
        ProcessorHarness::setPlain (processor, "humLevel2", -12.0f);
        ProcessorHarness::turnMessageLoop (kTurnMs);
        processor.removeListener (&spy);

        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel2"), -12.0f);
        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), linked ? -12.0f : -30.0f);
        EXPECT_FLOAT_EQ (processor.getCore().getCache().getFloat (ParamIndex::humLevel1), linked ? -12.0f : -30.0f);
        EXPECT_EQ (spy.changed.count (indexOf (ParamIndex::humLevel1)), linked ? 1u : 0u) << "the host hears of the partner";
    }
}

// The core hears changes through a public listener; whatever value it hears, the partner only takes a
// finite one inside its range.
TEST (LinkMirroring, UnreadableHeardValuesMoveThePartnerOnlyWithinItsRange)
{
    struct Row
    {
        const char* name;
        float heard;
        float partner;
    };

    const Row rows[] {
        { "above the range", 40.0f, 0.0f },
        { "below the range", -1.0e20f, -60.0f },
        { "not a number", std::numeric_limits<float>::quiet_NaN(), -30.0f },
        { "infinite", std::numeric_limits<float>::infinity(), -30.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        QuorvelleAudioProcessor processor;
        auto& listener = static_cast<juce::AudioProcessorValueTreeState::Listener&> (processor.getCore());
        listener.parameterChanged ("humLevel1", row.heard);
        EXPECT_FLOAT_EQ (processor.getCore().getCache().getFloat (ParamIndex::humLevel2), row.partner) << "what the next block plays";

        // The partner parameter itself follows lane 1's parameter, which never left its range.
        ProcessorHarness::turnMessageLoop (kTurnMs);
        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel2"), ProcessorHarness::getPlain (processor, "humLevel1"));
    }
}

TEST (LinkMirroring, ChangesWithinToleranceAreNotMirrored)
{
    QuorvelleAudioProcessor processor;

    // A preset may hold link on with unequal lanes: its values arrive unmirrored.
    auto tree = processor.getValueTreeState().copyState();
    ParameterTree::setValue (tree, "humLevel1", -20.0);
    ParameterTree::setValue (tree, "humLevel2", -12.0);
    processor.getCore().replaceParameterTree (tree);
    ASSERT_EQ (ProcessorHarness::getPlain (processor, "humLevel2"), -12.0f);

    HostSpy spy;
    processor.addListener (&spy);

    // Lane 1 moves onto lane 2's value: the listener runs, finds the partner within 0.00001 and leaves it alone.
    ProcessorHarness::setPlain (processor, "humLevel1", -12.0f);
    ProcessorHarness::turnMessageLoop (kTurnMs);
    EXPECT_EQ (spy.changed, std::set<int> { indexOf (ParamIndex::humLevel1) });

    // One step further is beyond it, and mirrored.
    spy.changed.clear();
    ProcessorHarness::setPlain (processor, "humLevel1", -12.1f);
    ProcessorHarness::turnMessageLoop (kTurnMs);
    EXPECT_EQ (spy.changed, (std::set<int> { indexOf (ParamIndex::humLevel1), indexOf (ParamIndex::humLevel2) }));
    EXPECT_NEAR (ProcessorHarness::getPlain (processor, "humLevel2"), -12.1f, 1.0e-5f);
    processor.removeListener (&spy);
}

TEST (LinkMirroring, TurningLinkOnCopiesAllSevenLaneOneValues)
{
    QuorvelleAudioProcessor processor;
    ProcessorHarness::setPlain (processor, "link", 0.0f);

    const std::pair<const char*, float> laneOne[] { { "humLevel1", -20.0f },  { "brightness1", 0.4f },
                                                    { "warmth1", 0.3f },       { "driftAmount1", 0.7f },
                                                    { "rippleAmount1", 0.1f }, { "hashAmount1", 0.9f },
                                                    { "laneEnable1", 0.0f } };
    for (const auto& [id, value] : laneOne)
        ProcessorHarness::setPlain (processor, id, value);

    ProcessorHarness::setPlain (processor, "humLevel2", -50.0f);
    ProcessorHarness::setPlain (processor, "link", 1.0f);
    ProcessorHarness::turnMessageLoop (kTurnMs);

    for (const auto& [id, value] : laneOne)
    {
        const auto partner = juce::String (id).dropLastCharacters (1) + "2";
        EXPECT_NEAR (ProcessorHarness::getPlain (processor, partner.toRawUTF8()), value, 1e-6f) << partner;
    }

    ProcessorHarness::setPlain (processor, "link", 0.0f);
    ProcessorHarness::setPlain (processor, "humLevel1", -5.0f);
    ProcessorHarness::turnMessageLoop (kTurnMs);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel2"), -20.0f) << "turning link off copies nothing";
}

TEST (LinkMirroring, ReplacingTheWholeTreeKeepsUnlinkedLaneValuesExactly)
{
    QuorvelleAudioProcessor source;
    ProcessorHarness::setPlain (source, "link", 0.0f);
    ProcessorHarness::setPlain (source, "humLevel1", -10.0f);
    ProcessorHarness::setPlain (source, "humLevel2", -40.0f);
    ProcessorHarness::setPlain (source, "laneEnable2", 0.0f);
    const auto incoming = source.getValueTreeState().copyState();

    QuorvelleAudioProcessor processor; // link is on here, so values would mirror as they arrive
    processor.getCore().replaceParameterTree (incoming.createCopy());

    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -10.0f);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel2"), -40.0f);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "laneEnable2"), 0.0f);
    EXPECT_FALSE (processor.getCore().getCache().getBool (ParamIndex::link));
    EXPECT_FLOAT_EQ (processor.getCore().getCache().getFloat (ParamIndex::humLevel2), -40.0f);
    EXPECT_FALSE (processor.getUndoManager().canUndo());

    // Mirroring is back afterwards.
    ProcessorHarness::setPlain (processor, "link", 1.0f);
    ProcessorHarness::turnMessageLoop (kTurnMs);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel2"), -10.0f);
}

TEST (LinkMirroring, OppositeChangesFromTwoThreadsNeverDeadlock)
{
    QuorvelleAudioProcessor processor;
    auto* level1 = processor.getValueTreeState().getParameter ("humLevel1");
    auto* level2 = processor.getValueTreeState().getParameter ("humLevel2");
    constexpr int kIterations = 20000;

    const auto hammer = [kIterations] (juce::AudioProcessorParameter* parameter, float offset)
    {
        for (int i = 0; i < kIterations; ++i)
            parameter->setValueNotifyingHost (std::fmod (offset + static_cast<float> (i) * 0.001f, 1.0f));
    };

    auto editor = std::async (std::launch::async, hammer, level1, 0.0f);
    auto automation = std::async (std::launch::async, hammer, level2, 0.5f);

    const auto deadline = std::chrono::seconds (120);
    if (editor.wait_for (deadline) != std::future_status::ready || automation.wait_for (deadline) != std::future_status::ready)
    {
        std::fputs ("deadlock between mirrored lane parameters\n", stderr);
        std::_Exit (EXIT_FAILURE);
    }

    // Once both threads are done, a single change mirrors normally again.
    level1->setValueNotifyingHost (0.25f);
    ProcessorHarness::turnMessageLoop (kTurnMs);
    EXPECT_FLOAT_EQ (level2->getValue(), level1->getValue());
}

// JUCE's VST3 wrapper applies host automation on the audio thread, while the host or the window sets the
// partner on the message thread. The audio thread never reaches the partner (its listeners and their lock),
// and once both stop the pair is equal again.
TEST (LinkMirroring, AutomationOnTheAudioThreadLeavesThePartnerToTheMessageThread)
{
    QuorvelleAudioProcessor processor;
    auto& level1 = *processor.getValueTreeState().getParameter ("humLevel1");
    auto& level2 = *processor.getValueTreeState().getParameter ("humLevel2");
    AudioThreadSpy spy;
    level2.addListener (&spy);
    constexpr int kIterations = 20000;

    std::thread audio ([&level1]
    {
        onAudioThread = true;

        for (int i = 0; i < kIterations; ++i)
            level1.setValueNotifyingHost (static_cast<float> (i % 101) / 100.0f);
    });

    for (int i = 0; i < kIterations / 10; ++i)
    {
        level2.setValueNotifyingHost (static_cast<float> ((i * 7) % 101) / 100.0f);
        ProcessorHarness::turnMessageLoop (1);
    }

    audio.join();
    ProcessorHarness::turnMessageLoop (kTurnMs);
    level2.removeListener (&spy);

    EXPECT_FALSE (spy.heardOnAudioThread.load()) << "the audio thread set the partner itself";
    EXPECT_EQ (level1.getValue(), level2.getValue());
}

namespace
{
// No parameter ever holds it.
constexpr double kNotAParameterValue = -1000.0;

/** A host's change off the message thread (VST3 automation arrives so): done when this returns. */
void setFromAnotherThread (QuorvelleAudioProcessor& processor, const char* id, float plainValue)
{
    std::thread host ([&] { ProcessorHarness::setPlain (processor, id, plainValue); });
    host.join();
}

float savedValue (const juce::MemoryBlock& state, const char* id)
{
    const auto tree = juce::ValueTree::readFromData (state.getData(), state.getSize());
    return static_cast<float> (ParameterTree::findChild (tree.getChildWithName ("Parameters"), id).getProperty (ParameterTree::valueProperty));
}
} // namespace

// A state saved before the message thread has set the partner holds what plays: both members equal.
TEST (LinkMirroring, AStateSavedAtOnceHoldsEqualLinkedValues)
{
    struct Row
    {
        const char* name;
        const char* changed;
        float value;
        const char* partner;
        float partnerValue;
    };

    const Row rows[] {
        { "lane 1 leads", "humLevel1", -12.0f, "humLevel2", -12.0f },
        { "lane 2 leads", "brightness2", 0.4f, "brightness1", 0.4f },
        { "input gain pair", "inGain1", 5.0f, "inGain2", 5.0f },
        { "output gain pair", "outGain2", -7.0f, "outGain1", -7.0f },
        { "link switched on", "link", 1.0f, "driftAmount2", 0.6f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        QuorvelleAudioProcessor processor;

        if (juce::StringRef (row.changed) == juce::StringRef ("link"))
        {
            ProcessorHarness::setPlain (processor, "link", 0.0f);
            ProcessorHarness::setPlain (processor, "driftAmount1", 0.6f);
        }

        setFromAnotherThread (processor, row.changed, row.value);
        const auto saved = ProcessorHarness::saveState (processor);
        EXPECT_NEAR (savedValue (saved, row.partner), row.partnerValue, 1.0e-5f);

        QuorvelleAudioProcessor reloaded;
        reloaded.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        EXPECT_NEAR (ProcessorHarness::getPlain (reloaded, row.partner), row.partnerValue, 1.0e-5f) << "after a reload";
    }
}

// The host moves a lane and both gains, then saves on its own thread while the message thread writes the
// partners: the save meets the moment after the first partner's write has begun and before the others are
// written. Every pair it holds is equal, at the value that plays; waiting for nothing, it changes nothing.
TEST (LinkMirroring, AStateSavedWhileThePartnersAreBeingWrittenHoldsEveryPairEqual)
{
    QuorvelleAudioProcessor processor;
    const std::pair<const char*, float> changes[] { { "humLevel1", -12.0f }, { "inGain1", -4.8f }, { "outGain1", 7.2f } };

    for (const auto& [id, value] : changes)
        setFromAnotherThread (processor, id, value);

    // The lane's partner is written first; its gesture hands control to the host, which saves then.
    struct HostSavesDuringTheFirstWrite final : juce::AudioProcessorParameter::Listener
    {
        explicit HostSavesDuringTheFirstWrite (QuorvelleAudioProcessor& p) : processor (p) {}
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override
        {
            if (starting && saved.isEmpty())
                std::thread ([this] { saved = ProcessorHarness::saveState (processor); }).join();
        }
        QuorvelleAudioProcessor& processor;
        juce::MemoryBlock saved;
    } host (processor);

    auto& firstPartner = *processor.getValueTreeState().getParameter ("humLevel2");
    firstPartner.addListener (&host);
    processor.getCore().applyPendingMirrors();
    firstPartner.removeListener (&host);
    ASSERT_FALSE (host.saved.isEmpty());

    const std::pair<const char*, float> pairs[] { { "humLevel2", -12.0f }, { "inGain2", -4.8f }, { "outGain2", 7.2f } };

    for (const auto& [id, value] : pairs)
        EXPECT_NEAR (savedValue (host.saved, id), value, 1.0e-5f) << id;

    for (const auto& [id, value] : changes)
        EXPECT_NEAR (savedValue (host.saved, id), value, 1.0e-5f) << id;

    // Nothing waits any more: the saves before and after a reload are the same bytes.
    const auto now = ProcessorHarness::saveState (processor);
    QuorvelleAudioProcessor reloaded;
    reloaded.setStateInformation (now.getData(), static_cast<int> (now.getSize()));
    EXPECT_EQ (ProcessorHarness::saveState (reloaded), now);
    EXPECT_EQ (savedValue (host.saved, "inGain2"), savedValue (now, "inGain2"));
}

// The host's automation moves each leader (lane 1 and both gains) on its own thread at the moment the save
// puts that leader's value into the state, so the save's reads meet the values before and after the move.
// Every pair the state holds is equal, from one read of the member that leads.
TEST (LinkMirroring, ALeaderMovingWhileAStateIsSavedLeavesEveryPairEqual)
{
    QuorvelleAudioProcessor processor;
    const std::map<juce::String, float> moves { { "humLevel1", -12.0f }, { "inGain1", -4.8f }, { "outGain1", 7.2f } };

    struct HostMovesTheLeaderAsItIsSaved final : juce::ValueTree::Listener
    {
        HostMovesTheLeaderAsItIsSaved (QuorvelleAudioProcessor& p, const std::map<juce::String, float>& m) : processor (p), moves (m) {}

        void valueTreePropertyChanged (juce::ValueTree& child, const juce::Identifier&) override
        {
            const auto id = child.getProperty ("id").toString();
            const auto move = moves.find (id);

            if (move != moves.end() && moved.insert (id).second)
                setFromAnotherThread (processor, id.toRawUTF8(), move->second);
        }

        QuorvelleAudioProcessor& processor;
        const std::map<juce::String, float>& moves;
        std::set<juce::String> moved;
    } host (processor, moves);

    // Every value in the tree differs from what the parameters hold, so the save writes each one.
    auto parameters = processor.getValueTreeState().copyState();

    for (auto child : parameters)
        child.setProperty (ParameterTree::valueProperty, kNotAParameterValue, nullptr);

    parameters.addListener (&host);
    processor.getCore().getLinkedValues().settle (parameters);
    parameters.removeListener (&host);
    ASSERT_EQ (host.moved.size(), moves.size());

    for (const auto& [first, second] : { std::pair { "humLevel1", "humLevel2" }, std::pair { "inGain1", "inGain2" }, std::pair { "outGain1", "outGain2" } })
    {
        const auto value = [&parameters] (const char* id)
        { return static_cast<double> (ParameterTree::findChild (parameters, id).getProperty (ParameterTree::valueProperty)); };
        EXPECT_EQ (value (first), value (second)) << first << " and " << second;
        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, first), moves.at (first)) << "the host moved it during the save";
    }
}

// Pairs apart whose own link is off are saved exactly as they are, the gains beside linked lanes included. A
// state with every link on and every pair equal, saved by the version before (lane and gain values set by a
// host, the partners written by the plug-in), saves the very same bytes again.
TEST (LinkMirroring, ASaveChangesNoUnlinkedPairAndNoStateWhosePairsAreEqual)
{
    struct Row
    {
        const char* name;
        std::vector<std::pair<const char*, float>> values; // in this order
    };

    const Row rows[] {
        { "lanes unlinked", { { "link", 0.0f }, { "humLevel1", -12.0f }, { "humLevel2", -40.0f }, { "laneEnable2", 0.0f } } },
        { "input gains unlinked beside linked lanes", { { "inGainLink", 0.0f }, { "inGain1", 6.0f }, { "inGain2", -3.5f } } },
        { "output gains unlinked", { { "outGainLink", 0.0f }, { "outGain1", -12.0f }, { "outGain2", 11.9f } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        QuorvelleAudioProcessor processor;

        for (const auto& [id, value] : row.values)
            setFromAnotherThread (processor, id, value);

        const auto saved = ProcessorHarness::saveState (processor);

        for (const auto& [id, value] : row.values)
            EXPECT_FLOAT_EQ (savedValue (saved, id), value) << id;
    }

    juce::MemoryBlock savedBefore;
    ASSERT_TRUE (juce::File (QUORVELLE_SOURCE_DIR).getChildFile ("tests/engine/core/states/linked-pairs-equal.state").loadFileAsData (savedBefore));
    QuorvelleAudioProcessor processor;
    processor.setStateInformation (savedBefore.getData(), static_cast<int> (savedBefore.getSize()));
    ASSERT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel2"), -12.0f);
    ASSERT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "inGain2"), 6.0f);
    ASSERT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "outGain1"), -3.5f);
    EXPECT_EQ (ProcessorHarness::saveState (processor), savedBefore);
}

// A stored state with link on and lanes apart (saved by an older version) plays lane 1 on both lanes: it loads so.
TEST (LinkMirroring, ARestoredLinkedStateHoldsEqualLanes)
{
    QuorvelleAudioProcessor processor;
    auto state = processor.getCore().getStateTree();
    auto parameters = state.getChildWithName ("Parameters");
    ParameterTree::setValue (parameters, "humLevel1", -12.0);
    ParameterTree::setValue (parameters, "humLevel2", -30.0);
    ASSERT_TRUE (processor.getCore().setStateTree (state));

    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel2"), -12.0f);
}

// The partner's gesture begins with a call into the host; a host that moves lane 1 right then must win.
TEST (LinkMirroring, AMirrorsOwnWriteNeverLeads)
{
    QuorvelleAudioProcessor processor;
    auto& level2 = *processor.getValueTreeState().getParameter ("humLevel2");

    struct HostMovesLaneOneDuringTheGesture final : juce::AudioProcessorParameter::Listener
    {
        explicit HostMovesLaneOneDuringTheGesture (QuorvelleAudioProcessor& p) : processor (p) {}
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override
        {
            if (starting && ! fired)
            {
                fired = true;
                setFromAnotherThread (processor, "humLevel1", -5.0f);
            }
        }
        QuorvelleAudioProcessor& processor;
        bool fired = false;
    } hook (processor);

    setFromAnotherThread (processor, "humLevel1", -20.0f);
    level2.addListener (&hook);
    ProcessorHarness::turnMessageLoop (kTurnMs);
    level2.removeListener (&hook);

    ASSERT_TRUE (hook.fired);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -5.0f);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel2"), -5.0f);
    EXPECT_FLOAT_EQ (processor.getCore().getCache().getFloat (ParamIndex::humLevel1), -5.0f);
}

// A host restoring on its own thread may hand back afterwards what the plug-in wrote in the same turn of its
// message loop, before the restore: that is refused while it can still be on its way. A change to the same
// value that comes later, by the host or the user, or after a restore on the message thread, holds, the partner
// following it, in the parameters and in what plays.
TEST (LinkMirroring, OnlyAWriteStillOnItsWayBackAcrossARestoreIsRefused)
{
    struct Row
    {
        const char* name;
        bool turnBeforeRestore;
        bool restoreOnAnotherThread;
        int turnAfterRestoreMs;
        bool byUser;
        float expected;
    };

    const Row rows[] {
        { "restore on another thread in the write's turn: the write handed back", false, true, 0, false, 0.2f },
        { "restore on another thread a turn after the write: the host's change", true, true, 0, false, 0.9f },
        { "restore on the message thread: the host's change", false, false, 0, false, 0.9f },
        { "restore on another thread in the write's turn, the host's change two seconds later", false, true, 2000, false, 0.9f },
        { "restore on another thread in the write's turn, the user's change two seconds later", false, true, 2000, true, 0.9f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        QuorvelleAudioProcessor processor;
        const auto restored = ProcessorHarness::saveState (processor);

        setFromAnotherThread (processor, "hashAmount1", 0.9f);
        processor.getCore().applyPendingMirrors(); // the partner is written in this turn
        ASSERT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "hashAmount2"), 0.9f);

        if (row.turnBeforeRestore)
            ProcessorHarness::turnMessageLoop (kTurnMs);

        const auto restore = [&] { processor.setStateInformation (restored.getData(), static_cast<int> (restored.getSize())); };

        if (row.restoreOnAnotherThread)
            std::thread (restore).join();
        else
            restore();

        ProcessorHarness::turnMessageLoop (row.turnAfterRestoreMs);
        auto& hash2 = *processor.getValueTreeState().getParameter ("hashAmount2");

        if (row.byUser)
            ProcessorHarness::setAsUser (hash2, hash2.convertTo0to1 (0.9f));
        else
            setFromAnotherThread (processor, "hashAmount2", 0.9f); // the late report handed back, or the host's own change

        EXPECT_NEAR (savedValue (ProcessorHarness::saveState (processor), "hashAmount2"), row.expected, 1.0e-6f) << "saved at once";
        ProcessorHarness::turnMessageLoop (kTurnMs);

        for (const auto* id : { "hashAmount1", "hashAmount2" })
            EXPECT_NEAR (ProcessorHarness::getPlain (processor, id), row.expected, 1.0e-6f) << id;

        EXPECT_NEAR (processor.getCore().getCache().getFloat (ParamIndex::hashAmount1), row.expected, 1.0e-6f) << "what plays";
    }
}

// The gain pairs follow their links in the plug-in itself, with no window open.
TEST (LinkMirroring, GainPairsFollowTheirLinksWithoutAWindow)
{
    for (const bool linked : { true, false })
    {
        SCOPED_TRACE (linked ? "links on" : "links off");
        QuorvelleAudioProcessor processor;
        ProcessorHarness::setPlain (processor, "inGainLink", linked ? 1.0f : 0.0f);
        ProcessorHarness::setPlain (processor, "outGainLink", linked ? 1.0f : 0.0f);

        HostSpy spy;
        processor.addListener (&spy);
        setFromAnotherThread (processor, "inGain1", 6.0f);
        setFromAnotherThread (processor, "outGain2", -4.0f);
        ProcessorHarness::turnMessageLoop (kTurnMs);
        processor.removeListener (&spy);

        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "inGain2"), linked ? 6.0f : 0.0f);
        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "outGain1"), linked ? -4.0f : 0.0f);
        EXPECT_EQ (spy.changed.count (indexOf (ParamIndex::inGain2)), linked ? 1u : 0u) << "the host hears of the partner";
    }
}

// A host may delete the plug-in on another thread while its message thread waits for that thread.
TEST (LinkMirroring, DeletingOnAnotherThreadNeverWaitsForTheMessageThread)
{
    auto processor = std::make_unique<QuorvelleAudioProcessor>();
    setFromAnotherThread (*processor, "humLevel1", -20.0f); // a mirror waits

    auto deleted = std::async (std::launch::async, [&processor] { processor.reset(); });

    if (deleted.wait_for (std::chrono::seconds (120)) != std::future_status::ready)
    {
        std::fputs ("deleting the plug-in waited for the message thread\n", stderr);
        std::_Exit (EXIT_FAILURE);
    }

    ProcessorHarness::turnMessageLoop (kTurnMs);
}
