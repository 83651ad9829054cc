#include "EditorWindowDriver.h"

#include "support/InMemoryClipboard.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

using namespace quorvelle_editor_test;

namespace
{
// The container copies changed values into its tree at most every 20 ms; the editor ticks every 33 ms.
constexpr int kFlushPeriodsMs = 500;

struct HostValue
{
    const char* id;
    float normalised;
};

/** The host's automation: values set without a gesture, on its audio thread or on the message thread. */
void automate (QuorvelleAudioProcessor& processor, std::initializer_list<HostValue> values, bool onAudioThread)
{
    const auto setAll = [&processor, values]
    {
        for (const auto& value : values)
            parameterOf (processor, value.id).setValueNotifyingHost (value.normalised);
    };

    if (onAudioThread)
        std::thread (setAll).join();
    else
        setAll();

    pumpMessages (kFlushPeriodsMs);
}
} // namespace

// A knob drag, then the host automates the dragged parameter and others: one undo takes the drag back and
// leaves every other parameter where the host put it, whichever thread the automation came on.
TEST (EditorHostAutomation, OneUndoRevertsTheGestureAndKeepsTheHostsValues)
{
    for (const bool onAudioThread : { true, false })
    {
        SCOPED_TRACE (onAudioThread ? "automation on the audio thread" : "automation on the message thread");
        QuorvelleAudioProcessor processor;
        EditorWindowDriver driver (processor);
        auto& hum1 = parameterOf (processor, "humLevel1");
        const auto before = hum1.getValue();

        driver.dragUp (driver.editor().getLaneKnob (0), 40.0f);
        pumpMessages (100);
        ASSERT_NE (hum1.getValue(), before);

        automate (processor, { { "humLevel1", 0.2f }, { "brightness1", 0.7f }, { "character", 1.0f }, { "outGain2", 0.3f } },
                  onAudioThread);
        driver.undoKey();
        pumpMessages (100);

        EXPECT_EQ (hum1.getValue(), before) << "the drag is undone";
        EXPECT_EQ (parameterOf (processor, "humLevel2").getValue(), before) << "with its linked lane";
        const HostValue kept[] { { "brightness1", 0.7f }, { "brightness2", 0.7f }, { "character", 1.0f }, { "outGain2", 0.3f } };

        for (const auto& value : kept)
            EXPECT_EQ (parameterOf (processor, value.id).getValue(), value.normalised) << value.id;

        EXPECT_FALSE (processor.getUndoManager().canUndo()) << "the drag was the only step";
    }
}

// The user holds lane 1's HUM knob (or the first input gain) while the host's automation moves its partner on its
// audio thread, so the plug-in writes the held parameter inside the drag. The host hears the user's one gesture
// on it, begun at the press and ended at the release, and for every parameter as many ends as begins; one undo
// takes the held parameter back to where the press found it.
TEST (EditorHostAutomation, AWriteOfThePlugInInsideTheUsersDragKeepsTheUsersOneGesture)
{
    struct GestureCount final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begun[index]; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ended[index]; }
        std::map<int, int> begun, ended; // message thread
    };

    struct Row
    {
        const char* held;
        const char* automated;
        std::function<juce::Component& (QuorvelleAudioProcessorEditor&)> knob;
    };

    const Row rows[] {
        { "humLevel1", "humLevel2", [] (QuorvelleAudioProcessorEditor& e) -> juce::Component& { return e.getLaneKnob (0); } },
        { "inGain1", "inGain2", [] (QuorvelleAudioProcessorEditor& e) -> juce::Component& { return e.getScaffold()->ioPanel.inputGainKnobA; } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.held);
        GestureCount host;
        QuorvelleAudioProcessor processor;
        EditorWindowDriver driver (processor);
        auto& held = parameterOf (processor, row.held);
        const auto index = held.getParameterIndex();
        const auto atThePress = held.getValue();
        processor.addListener (&host);

        driver.dragUp (row.knob (driver.editor()), 40.0f, [&]
        {
            automate (processor, { { row.automated, 0.9f } }, true);
            EXPECT_FLOAT_EQ (held.getValue(), 0.9f) << "the plug-in wrote it while the user held it";
            EXPECT_EQ (host.begun[index], 1);
            EXPECT_EQ (host.ended[index], 0) << "the user still holds the knob";
        });

        pumpMessages (kFlushPeriodsMs);
        processor.removeListener (&host);
        EXPECT_EQ (host.begun[index], 1);
        EXPECT_EQ (host.ended[index], 1);
        EXPECT_EQ (host.begun, host.ended);

        driver.undoKey();
        pumpMessages (kFlushPeriodsMs);
        EXPECT_EQ (held.getValue(), atThePress) << "undone";
    }
}

// Automation playing after an undo leaves the redo in place.
TEST (EditorHostAutomation, RedoSurvivesAutomation)
{
    QuorvelleAudioProcessor processor;
    EditorWindowDriver driver (processor);
    auto& hum1 = parameterOf (processor, "humLevel1");
    driver.dragUp (driver.editor().getLaneKnob (0), 40.0f);
    pumpMessages (100);
    const auto dragged = hum1.getValue();

    driver.undoKey();

    for (int round = 0; round < 4; ++round)
        automate (processor, { { "brightness1", 0.1f * static_cast<float> (round) }, { "outGain1", 0.2f + 0.1f * static_cast<float> (round) } },
                  round % 2 == 0);

    ASSERT_TRUE (processor.getUndoManager().canRedo());
    driver.redoKey();
    EXPECT_EQ (hum1.getValue(), dragged);
}

// A host restore or a paste brings a whole state; automation after it alone gives nothing to undo.
TEST (EditorHostAutomation, AfterARestoreOrPasteAutomationAloneAddsNoStep)
{
    for (const bool paste : { false, true })
    {
        SCOPED_TRACE (paste ? "paste" : "host restore");
        QuorvelleAudioProcessor processor;
        quorvelle_test::InMemoryClipboard clipboard;
        pellingworth::quorvelle::EditorSeams seams;
        seams.clipboard = &clipboard;
        const EditorPtr editor (std::make_unique<QuorvelleAudioProcessorEditor> (processor, seams).release());
        auto& window = asEditor (editor);
        window.copyStateToClipboard();
        const auto saved = ProcessorHarness::saveState (processor);

        if (paste)
            window.pasteStateFromClipboard();
        else
            processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

        automate (processor, { { "driftAmount1", 0.9f }, { "inGain2", 0.8f } }, true);
        automate (processor, { { "driftAmount2", 0.4f }, { "mismatchAmount", 0.6f } }, false);
        EXPECT_FALSE (processor.getUndoManager().canUndo());
    }
}

// Ten minutes of automation on two parameters, flushed as often as the container ever flushes, with the
// window closed: the history holds the user's one step and not a unit more.
TEST (EditorHostAutomation, HistoryStaysFlatUnderLongAutomation)
{
    QuorvelleAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    auto& undoManager = processor.getUndoManager();
    auto& hum1 = parameterOf (processor, "humLevel1");
    const auto before = hum1.getValue();

    undoManager.beginNewTransaction();
    hum1.beginChangeGesture();
    hum1.setValueNotifyingHost (0.75f);
    hum1.endChangeGesture();
    [[maybe_unused]] const auto settled = state.copyState(); // whatever a flush records of the step is in now
    const auto units = undoManager.getNumberOfUnitsTakenUpByStoredCommands();
    ASSERT_TRUE (undoManager.canUndo());

    constexpr int kFlushesInTenMinutes = 10 * 60 * 50;
    auto& drift = parameterOf (processor, "driftAmount1");
    auto& gain = parameterOf (processor, "outGain2");

    for (int i = 0; i < kFlushesInTenMinutes; ++i)
    {
        (i % 2 == 0 ? drift : gain).setValueNotifyingHost (static_cast<float> (i % 97) / 96.0f);
        [[maybe_unused]] const auto flushed = state.copyState();
    }

    EXPECT_EQ (undoManager.getNumberOfUnitsTakenUpByStoredCommands(), units);
    undoManager.undo();
    EXPECT_EQ (hum1.getValue(), before);
    EXPECT_FALSE (undoManager.canUndo());
}
