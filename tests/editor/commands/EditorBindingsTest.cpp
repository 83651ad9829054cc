/*
 * Drives a real editor window through EditorWindowDriver to check how its controls are bound to
 * the processor's parameters. Knobs move their parameters and follow the host. Double clicks reset
 * to the default as one named, undoable gesture. Gain links mirror the gains, and the link and M/S
 * parameters relabel lanes and hide lane 2. Closing the window mid-drag ends the gesture. Many
 * cases first set "link" to 0, since lane 2's controls and the gain-link buttons show only with
 * the lanes unlinked. pumpMessages runs before the checks, because host changes reach the window
 * on a later tick.
 */
#include "EditorWindowDriver.h"

#include "support/ProcessorHarness.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>

using namespace quorvelle_editor_test;
using pellingworth::ui_pro::controls::KnobControl;
using Editor = QuorvelleAudioProcessorEditor;

namespace
{
// Pairs a parameter id with a plain function that finds that parameter's knob in the editor.
struct KnobCase
{
    const char* id;
    KnobControl& (*knob) (Editor&);
};

// A template gives each lane index its own plain function, which a captureless lambda could not do
// for a varying index.
template <int Index>
KnobControl& laneKnob (Editor& e)
{
    return e.getLaneKnob (Index);
}

// Lane knob indices 0 to 5 are lane 1's six parameters and 6 to 11 are lane 2's, in the same
// order.
const KnobCase kKnobCases[] {
    { "character", [] (Editor& e) -> KnobControl& { return e.getCharacterKnob(); } },
    { "region", [] (Editor& e) -> KnobControl& { return e.getRegionKnob(); } },
    { "stereoSpread", [] (Editor& e) -> KnobControl& { return e.getStereoKnob(); } },
    { "mismatchAmount", [] (Editor& e) -> KnobControl& { return e.getMismatchKnob(); } },
    { "humLevel1", laneKnob<0> },
    { "brightness1", laneKnob<1> },
    { "warmth1", laneKnob<2> },
    { "driftAmount1", laneKnob<3> },
    { "rippleAmount1", laneKnob<4> },
    { "hashAmount1", laneKnob<5> },
    { "humLevel2", laneKnob<6> },
    { "brightness2", laneKnob<7> },
    { "warmth2", laneKnob<8> },
    { "driftAmount2", laneKnob<9> },
    { "rippleAmount2", laneKnob<10> },
    { "hashAmount2", laneKnob<11> },
};

juce::String expectedText (const juce::String& id, juce::RangedAudioParameter& parameter)
{
    // The region knob shows 50Hz below a normalised 0.5 and 60Hz otherwise, not the parameter's
    // own text.
    if (id == "region")
        return parameter.getValue() < 0.5f ? "50Hz" : "60Hz";

    return parameter.getText (parameter.getValue(), 0);
}

/** What the host hears of one parameter: gesture begins and ends and value changes, in order. */
struct GestureLog final : juce::AudioProcessorListener
{
    explicit GestureLog (int index) : parameterIndex (index) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        // Consecutive value changes fold into one "value," entry, so the log records the shape of
        // a gesture and not the number of steps a drag made.
        if (index == parameterIndex && ! log.endsWith ("value,"))
            log << "value,";
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        if (index == parameterIndex)
            log << "begin,";
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        if (index == parameterIndex)
            log << "end,";
    }

    // Must be overridden, but processor-wide changes are not part of what this log records.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int parameterIndex;
    juce::String log;
};
} // namespace

// Every knob moves its parameter when dragged and follows the host's changes, text included.
TEST (EditorBindings, KnobsMoveTheirParametersAndFollowTheHost)
{
    QuorvelleAudioProcessor processor;
    ProcessorHarness::setPlain (processor, "link", 0.0f); // lane 2 shows only while the lanes are not linked
    EditorWindowDriver driver (processor);
    auto& editor = driver.editor();
    pumpMessages (50);

    for (const auto& c : kKnobCases)
    {
        auto& parameter = parameterOf (processor, c.id);
        auto& knob = c.knob (editor);
        ASSERT_TRUE (knob.isShowing()) << c.id;

        // Drives the parameter from the host side, normalised 0, before the knob is touched.
        parameter.setValueNotifyingHost (0.0f);
        EXPECT_EQ (knob.getValue(), 0.0f) << c.id;
        EXPECT_EQ (knob.getValueText(), expectedText (c.id, parameter)) << c.id;

        // A 60-pixel upward drag must raise the parameter, and the knob must show the same
        // normalised value.
        driver.dragUp (knob, 60.0f);
        EXPECT_GT (parameter.getValue(), 0.0f) << c.id;
        EXPECT_FLOAT_EQ (knob.getValue(), parameter.getValue()) << c.id;

        parameter.setValueNotifyingHost (1.0f);
        EXPECT_EQ (knob.getValue(), 1.0f) << c.id;
        EXPECT_EQ (knob.getValueText(), expectedText (c.id, parameter)) << c.id;
    }

    // The loop left region at 1, so the knob reads 60Hz until the host sets it back to 0.
    EXPECT_EQ (editor.getRegionKnob().getValueText(), "60Hz");
    parameterOf (processor, "region").setValueNotifyingHost (0.0f);
    EXPECT_EQ (editor.getRegionKnob().getValueText(), "50Hz");
}

TEST (EditorBindings, LanePowerButtonsSwitchTheirLanesBothWays)
{
    QuorvelleAudioProcessor processor;
    ProcessorHarness::setPlain (processor, "link", 0.0f);
    EditorWindowDriver driver (processor);
    pumpMessages (50);

    for (int lane = 0; lane < 2; ++lane)
    {
        const auto id = juce::String ("laneEnable") + juce::String (lane + 1);
        auto& button = driver.editor().getLanePowerButton (lane);
        auto& parameter = parameterOf (processor, id);
        // Both lanes start enabled.
        ASSERT_TRUE (button.getToggleState()) << id;

        // A click switches the lane off, and a host value of 1 must switch the button back on.
        driver.click (button);
        EXPECT_EQ (parameter.getValue(), 0.0f) << id;

        parameter.setValueNotifyingHost (1.0f);
        EXPECT_TRUE (button.getToggleState()) << id;
    }
}

// A double click on a knob puts its parameter back to the default as one complete, named host gesture.
TEST (EditorBindings, KnobDoubleClickResetsAsOneNamedGesture)
{
    QuorvelleAudioProcessor processor;
    EditorWindowDriver driver (processor);
    auto& knob = driver.editor().getLaneKnob (2); // warmth 1
    auto& parameter = parameterOf (processor, "warmth1");
    parameter.setValueNotifyingHost (0.8f);
    processor.getValueTreeState().copyState();

    GestureLog gestures (parameter.getParameterIndex());
    processor.addListener (&gestures);
    driver.doubleClick (knob);
    processor.removeListener (&gestures);

    EXPECT_EQ (parameter.getValue(), parameter.getDefaultValue());
    // Only the tail is checked: the reset's own entries must be a begin, one run of values, then
    // an end, in that order.
    EXPECT_TRUE (gestures.log.endsWith ("begin,value,end,")) << gestures.log;
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "Reset Warmth 1 to Default");

    // One undo brings back 0.8, so the whole reset is a single undo step.
    driver.undoKey();
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.8f);
}

// The nine buttons of the double-click table: each resets its own parameter in a named undo step; the
// routing buttons also allow the next undo to change the routing.
TEST (EditorBindings, ButtonDoubleClickResetTable)
{
    struct Row
    {
        const char* id;
        const char* name;
        juce::Component& (*control) (Editor&);
        bool setsUndoMark;
    };

    const Row rows[] {
        { "bypass", "Bypass", [] (Editor& e) -> juce::Component& { return e.getScaffold()->globalPanel.bypassButton; }, false },
        { "link", "Link", [] (Editor& e) -> juce::Component& { return e.getScaffold()->globalPanel.linkButton; }, true },
        { "msMode", "M/S Mode", [] (Editor& e) -> juce::Component& { return e.getScaffold()->globalPanel.msModeButton; }, true },
        { "laneEnable1", "Lane A Enable", [] (Editor& e) -> juce::Component& { return e.getLanePowerButton (0); }, false },
        { "laneEnable2", "Lane B Enable", [] (Editor& e) -> juce::Component& { return e.getLanePowerButton (1); }, false },
        { "inGainLink", "Input Gain Link", [] (Editor& e) -> juce::Component& { return e.getScaffold()->ioPanel.inputLinkButton; }, false },
        { "outGainLink", "Output Gain Link", [] (Editor& e) -> juce::Component& { return e.getScaffold()->ioPanel.outputLinkButton; }, false },
        { "inAutoGain", "Input Auto Gain", [] (Editor& e) -> juce::Component& { return e.getScaffold()->ioPanel.inputAutoGainButton; }, false },
        { "outAutoGain", "Output Auto Gain", [] (Editor& e) -> juce::Component& { return e.getScaffold()->ioPanel.outputAutoGainButton; }, false },
    };

    for (const auto& row : rows)
    {
        // Each row uses a fresh processor and window, so one row's reset cannot affect the next.
        QuorvelleAudioProcessor processor;
        EditorWindowDriver driver (processor);
        auto& editor = driver.editor();
        auto& parameter = parameterOf (processor, row.id);

        // Lane 2's button and the gain links show only with the lanes unlinked; the link row starts "off" too.
        if (juce::String (row.id) != "bypass" && juce::String (row.id) != "msMode" && juce::String (row.id) != "laneEnable1")
            ProcessorHarness::setPlain (processor, "link", 0.0f);

        if (juce::String (row.id) != "link")
            parameter.setValueNotifyingHost (1.0f - parameter.getDefaultValue());

        pumpMessages (50);
        auto& control = row.control (editor);
        ASSERT_TRUE (control.isShowing()) << row.id;
        ASSERT_NE (parameter.getValue(), parameter.getDefaultValue()) << row.id;

        driver.doubleClick (control);
        EXPECT_EQ (parameter.getValue(), parameter.getDefaultValue()) << row.id;
        EXPECT_EQ (processor.getUndoManager().getUndoDescription(), juce::String ("Reset ") + row.name + " to Default") << row.id;
        // Only the rows for link and msMode are expected to set the undo mark.
        EXPECT_EQ (editor.isUndoMarkSet(), row.setsUndoMark) << row.id;
    }
}

// Resetting a gain link while the gains differ leaves both gains alone, though the link's default is on.
TEST (EditorBindings, GainLinkResetDoesNotMirrorTheGains)
{
    QuorvelleAudioProcessor processor;
    EditorWindowDriver driver (processor);
    ProcessorHarness::setPlain (processor, "link", 0.0f); // the gain links show with the lanes apart
    ProcessorHarness::setPlain (processor, "inGainLink", 0.0f);
    parameterOf (processor, "inGain1").setValueNotifyingHost (0.3f);
    parameterOf (processor, "inGain2").setValueNotifyingHost (0.7f);
    pumpMessages (50);

    // The reset alone: a real double click's two clicks switch the link on first, which copies the gain.
    auto& button = driver.editor().getScaffold()->ioPanel.inputLinkButton;
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    // Calls the editor's double-click handler directly, with a click count of 2 and an event
    // placed on the button.
    driver.editor().mouseDoubleClick (quorvelle_ui_test::mouseAt (button, centre, centre, 2));
    pumpMessages (80);
    // The link returns to its default of on, yet the two gains keep their different values.
    EXPECT_EQ (ProcessorHarness::getPlain (processor, "inGainLink"), 1.0f);
    EXPECT_FLOAT_EQ (parameterOf (processor, "inGain1").getValue(), 0.3f);
    EXPECT_FLOAT_EQ (parameterOf (processor, "inGain2").getValue(), 0.7f);
}

// The gain link: turning it on copies the first gain to the second; with it on either gain moves the other.
TEST (EditorBindings, LinkedGainsFollowEachOther)
{
    QuorvelleAudioProcessor processor;
    EditorWindowDriver driver (processor);
    auto& inGain1 = parameterOf (processor, "inGain1");
    auto& inGain2 = parameterOf (processor, "inGain2");
    auto& outGain1 = parameterOf (processor, "outGain1");
    auto& outGain2 = parameterOf (processor, "outGain2");

    ProcessorHarness::setPlain (processor, "inGainLink", 0.0f);
    inGain1.setValueNotifyingHost (0.3f);
    inGain2.setValueNotifyingHost (0.7f);
    // Switching inGainLink on copies the first gain to the second.
    ProcessorHarness::setPlain (processor, "inGainLink", 1.0f);
    pumpMessages (50);
    EXPECT_FLOAT_EQ (inGain2.getValue(), 0.3f);

    // outGainLink is left at its default, which is on, so a move of the second gain carries to the
    // first as well.
    outGain2.setValueNotifyingHost (0.9f);
    pumpMessages (50);
    EXPECT_FLOAT_EQ (outGain1.getValue(), 0.9f);

    // With the output link off, moving the second gain leaves the first at 0.9.
    ProcessorHarness::setPlain (processor, "outGainLink", 0.0f);
    outGain2.setValueNotifyingHost (0.2f);
    pumpMessages (50);
    EXPECT_FLOAT_EQ (outGain1.getValue(), 0.9f);
}

// Captions, accent roles and lane 2's controls for each link and M/S combination.
TEST (EditorBindings, ChannelModeTable)
{
    struct Row
    {
        float link, ms;
        int mode;
        const char* firstTitle;
        const char* secondTitle;
        const char* firstGain;
        int firstRole;
        const char* secondGain;
        int secondRole;
        bool laneTwoShown;
    };

    // Modes: 0 linked, 1 left/right, 2 mid/side. With link on, the M/S value has no effect.
    const Row rows[] {
        { 1.0f, 0.0f, 0, "STEREO", "RIGHT", "GAIN", 16, "GAIN R", 6, false },
        { 1.0f, 1.0f, 0, "STEREO", "RIGHT", "GAIN", 16, "GAIN R", 6, false }, // link wins
        { 0.0f, 0.0f, 1, "LEFT", "RIGHT", "GAIN L", 3, "GAIN R", 6, true },
        { 0.0f, 1.0f, 2, "MID", "SIDE", "GAIN M", 9, "GAIN S", 12, true },
    };

    QuorvelleAudioProcessor processor;
    EditorWindowDriver driver (processor);
    auto& editor = driver.editor();
    auto& io = editor.getScaffold()->ioPanel;

    // From mid/side first, so the linked rows show that the second gain keeps what it had.
    for (const auto& row : { rows[3], rows[0], rows[1], rows[2], rows[3] })
    {
        // link is set before msMode each round. pumpMessages then brings the window up to date
        // with both values together.
        ProcessorHarness::setPlain (processor, "link", row.link);
        ProcessorHarness::setPlain (processor, "msMode", row.ms);
        pumpMessages (50); // a host change reaches the window with the next tick

        const auto where = juce::String (row.link) + "/" + juce::String (row.ms);
        EXPECT_EQ (editor.getChannelMode(), row.mode) << where;
        EXPECT_EQ (editor.getLanePanel (0).getTitle(), juce::String (row.firstTitle)) << where;
        EXPECT_EQ (io.inputGainKnobA.getLabel(), juce::String (row.firstGain)) << where;
        EXPECT_EQ (io.outputGainKnobA.getAccentRole(), row.firstRole) << where;
        EXPECT_EQ (editor.getLanePowerButton (1).isVisible(), row.laneTwoShown) << where;
        EXPECT_EQ (editor.getLaneControlPanel (3).isVisible(), row.laneTwoShown) << where;

        if (row.laneTwoShown)
        {
            EXPECT_EQ (editor.getLanePanel (1).getTitle(), juce::String (row.secondTitle)) << where;
            EXPECT_EQ (io.inputGainKnobB.getLabel(), juce::String (row.secondGain)) << where;
            EXPECT_EQ (io.outputGainKnobB.getAccentRole(), row.secondRole) << where;
        }
        else
        {
            EXPECT_EQ (io.inputGainKnobB.getLabel(), "GAIN S") << where; // left as the mid/side mode set it
        }
    }
}

// A window closed while a knob is held ends the knob's gesture, for the host and for the undo history.
TEST (EditorBindings, AWindowClosedMidDragEndsTheKnobsGesture)
{
    // Counts gestures still open: each begin adds one and each end subtracts one, so 0 means every
    // begin was matched by an end.
    struct GestureCount final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++open; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { --open; }
        int open = 0;
    } gestures;

    QuorvelleAudioProcessor processor;
    processor.addListener (&gestures);

    {
        // The driver lives only in this block, so leaving the block closes the window while the
        // knob is still held.
        EditorWindowDriver driver (processor);
        auto& window = driver.editor();
        auto& knob = window.getLaneKnob (0);
        const auto at = window.getLocalPoint (&knob, knob.getLocalBounds().getCentre().toFloat());
        auto time = juce::Time::currentTimeMillis();

        // A press at the knob's centre and two moves 10 and 20 pixels up, 40 ms apart, all with
        // the left button down and no release, so a drag is in progress.
        for (const auto y : { 0.0f, -10.0f, -20.0f })
            window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.translated (0.0f, y),
                                                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                                juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation, time += 40);

        ASSERT_TRUE (knob.isDragging());
        ASSERT_GT (gestures.open, 0);
    }

    // The window is gone by now, so the knob's gesture must have been ended while the window
    // closed.
    EXPECT_EQ (gestures.open, 0) << "the host saw a gesture begin with no end";

    // A host value on the message thread afterwards is the host's, not a step of the user's.
    auto& history = processor.getUndoManager();
    // A new transaction is started and the steps are counted, so a host value set afterwards must
    // add no undo step.
    history.beginNewTransaction();
    const auto steps = history.getUndoDescriptions().size();
    // -3 is a plain value, not a normalised one.
    ProcessorHarness::setPlain (processor, "humLevel1", -3.0f);
    EXPECT_EQ (history.getUndoDescriptions().size(), steps);
    processor.removeListener (&gestures);
}
