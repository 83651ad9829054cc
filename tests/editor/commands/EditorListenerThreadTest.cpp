#include "EditorWindowDriver.h"

#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <thread>

using namespace quorvelle_editor_test;

// A host automates the second input gain on its own thread while the window moves the first, link on. The
// window mirrors only on the message thread, so neither thread waits for the other, and once the message
// thread has run the two gains agree.
TEST (EditorListenerThread, HostAutomationAgainstTheWindowNeverHangsAndEndsEqual)
{
    QuorvelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto editor = openEditor (processor);
    auto& state = processor.getValueTreeState();
    auto& inGain1 = *state.getParameter ("inGain1");
    auto& inGain2 = *state.getParameter ("inGain2");
    ASSERT_EQ (ProcessorHarness::getPlain (processor, "inGainLink"), 1.0f);

    constexpr int iterations = 20000;
    std::thread host ([&inGain2]
    {
        for (int i = 0; i < iterations; ++i)
            inGain2.setValueNotifyingHost (static_cast<float> (i % 101) / 100.0f);
    });

    for (int i = 0; i < iterations; ++i)
    {
        inGain1.setValueNotifyingHost (static_cast<float> ((i * 7) % 101) / 100.0f);

        if (i % 1000 == 0)
            pumpMessages (1);
    }

    host.join();

    // The window's next tick settles the pair; a loaded machine may take a few.
    for (int wait = 0; wait < 40 && inGain1.getValue() != inGain2.getValue(); ++wait)
        pumpMessages (50);

    EXPECT_EQ (inGain1.getValue(), inGain2.getValue());
}

// On any thread but the message thread the listener only notes what changed: no allocation, whichever of
// its ten parameters it hears of.
TEST (EditorListenerThread, ListenerOffTheMessageThreadDoesNotAllocate)
{
    QuorvelleAudioProcessor processor;
    auto editor = openEditor (processor);
    auto& listener = asEditor (editor);
    const juce::StringArray ids { "link", "msMode", "inGainLink", "outGainLink", "inAutoGain", "outAutoGain",
                                  "inGain1", "inGain2", "outGain1", "outGain2" };
    int allocations = -1;

    std::thread host ([&]
    {
        const AllocationCounter counter;

        for (int round = 0; round < 100; ++round)
            for (const auto& id : ids)
                listener.parameterChanged (id, 0.5f);

        allocations = counter.count();
    });

    host.join();
    EXPECT_EQ (allocations, 0);
    pumpMessages (50);
}

// A gain change noticed on a host thread just before a whole new state arrives belongs to the old state: the
// new one keeps its own gains, though its gain link is on.
TEST (EditorListenerThread, MirrorNoticedBeforeAReplacementIsDropped)
{
    QuorvelleAudioProcessor processor;
    auto editor = openEditor (processor);
    auto tree = processor.getValueTreeState().copyState();
    tree.getChildWithProperty ("id", "inGain1").setProperty ("value", -3.0f, nullptr);
    tree.getChildWithProperty ("id", "inGain2").setProperty ("value", 4.0f, nullptr);

    std::thread ([&processor] { processor.getValueTreeState().getParameter ("inGain2")->setValueNotifyingHost (0.9f); }).join();
    processor.getCore().replaceParameterTree (tree);
    pumpMessages (100);

    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "inGain1"), -3.0f);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "inGain2"), 4.0f);
}
