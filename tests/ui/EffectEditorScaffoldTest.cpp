/*
 * Tests the effect editor scaffold, which binds a lane stack, a global panel and an I/O panel to
 * an AudioProcessorValueTreeState through a set of parameter ids. ParameterHost is a minimal
 * processor that owns the state. ParameterLog records every value change and gesture, from any
 * thread, under a mutex. viewOf snapshots the routing the scaffold shows. Tests change parameters
 * the way a host, preset or automation thread would, then check that the controls follow, that the
 * scaffold writes back only through user gestures, and that changes from other threads land once
 * the message queue is pumped.
 */
#include "UiTestKit.h"

#include "engine/core/QuorvelleCore.h"
#include "ui/controls/EffectEditorScaffold.h"
#include "ui/style/StyleTokens.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

// JUCE's own message pump on Linux; declared here because JUCE keeps it out of its headers.
namespace juce
{
// With true it returns false when no message was waiting instead of blocking, which lets pumpUntil
// sleep rather than spin.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace controls = pellingworth::ui_pro::controls;
using Scaffold = controls::EffectEditorScaffold;
using namespace quorvelle_ui_test;
using Rect = juce::Rectangle<int>;

namespace
{

const juce::Colour kAccent (0xfff67f2d);

// Just enough of a plug-in to own a parameter state.
class ParameterHost : public juce::AudioProcessor
{
public:
    // The undo manager is null, so the state keeps no undo history of its own.
    explicit ParameterHost (juce::AudioProcessorValueTreeState::ParameterLayout layout) : state (*this, nullptr, "Parameters", std::move (layout)) {}

    using juce::AudioProcessor::processBlock;

    const juce::String getName() const override { return "host"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState state;

    // The id must exist in the layout, because the pointer from getParameter is dereferenced
    // directly.
    juce::RangedAudioParameter& parameter (const char* id) { return *state.getParameter (id); }
    // Converts the normalised 0..1 value back to the parameter's own range. For example, a choice
    // parameter set to index 2 reads back as 2.0.
    float plain (const char* id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }
    // As the host, undo, A/B and presets do: a change that is not a gesture of the scaffold's controls.
    void setPlain (const char* id, float value) { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value)); }
};

// Every value change and gesture of every parameter, from whichever thread.
class ParameterLog : public juce::AudioProcessorParameter::Listener
{
public:
    // Takes the processor's parameter list once and listens on each entry, so parameters added
    // later are not heard.
    explicit ParameterLog (juce::AudioProcessor& processor) : parameters (processor.getParameters())
    {
        for (auto* p : parameters)
            p->addListener (this);
    }
    // Removes itself from the same list, so the log must not outlive the host. Logs declared after
    // their host are destroyed first.
    ~ParameterLog() override
    {
        for (auto* p : parameters)
            p->removeListener (this);
    }

    // The logged value is the normalised one to three decimals, so a bool turned on logs "link
    // value 1.000".
    void parameterValueChanged (int index, float value) override { add (index, "value " + juce::String (value, 3)); }
    void parameterGestureChanged (int index, bool starting) override { add (index, starting ? "begin" : "end"); }

    std::vector<juce::String> take()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // Swaps in an empty vector under the lock, so events added from another thread are neither
        // lost nor returned twice.
        return std::exchange (events, {});
    }

private:
    void add (int index, const juce::String& what)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // The index is the parameter's position in the list taken at construction. Entries read as
        // "<id> <what>", for example "inGain1 begin".
        events.push_back (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[index])->paramID + " " + what);
    }

    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::mutex mutex;
    std::vector<juce::String> events;
};

// The ids the product's editor wires.
Scaffold::ParameterIds productIds()
{
    // inGainA/B and outGainA/B map to the product's numbered ids. msModeValue is the msMode value
    // that counts as M/S, here 1.
    Scaffold::ParameterIds ids;
    ids.bypass = "bypass";
    ids.link = "link";
    ids.msMode = "msMode";
    ids.inGainLink = "inGainLink";
    ids.outGainLink = "outGainLink";
    ids.inAutoGain = "inAutoGain";
    ids.outAutoGain = "outAutoGain";
    ids.inGainA = "inGain1";
    ids.inGainB = "inGain2";
    ids.outGainA = "outGain1";
    ids.outGainB = "outGain2";
    ids.msModeValue = 1;
    return ids;
}

juce::AudioProcessorValueTreeState::ParameterLayout productLayout()
{
    return pellingworth::quorvelle::QuorvelleCore::createParameterLayout();
}

void click (juce::Button& button)
{
    // Press then release at the centre makes a complete click with no drag. Button's handlers are
    // reached through Component&, where they are public.
    const juce::Point<float> centre (button.getWidth() / 2.0f, button.getHeight() / 2.0f);
    juce::Component& component = button;
    component.mouseDown (mouseAt (component, centre, centre));
    component.mouseUp (mouseAt (component, centre, centre));
}

// Dispatches pending messages one at a time until done returns true, or until timeoutMs passes,
// which returns false. With a predicate that is never true, it simply drains the queue for that
// long, as the tests do with 50 ms.
bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

// Maps a role number to its accent colour, so expectations can name roles by number.
juce::Colour role (int r) { return pellingworth::ui_pro::style::accentColour (static_cast<pellingworth::ui_pro::style::AccentColorRole> (r)); }

// Captures what the scaffold shows for the current routing: lane mode, both lane colours, the
// accent roles of input knob A and output knob B, and whether the I/O panel shows a single knob.
struct RoutingView
{
    int mode;
    juce::Colour laneA;
    juce::Colour laneB;
    int knobRoleA;
    int knobRoleB;
    bool single;
};

RoutingView viewOf (Scaffold& s)
{
    return { s.getLaneMode(), s.laneStack.getLaneColour (0), s.laneStack.getLaneColour (1), s.ioPanel.inputGainKnobA.getAccentRole(),
             s.ioPanel.outputGainKnobB.getAccentRole(), s.ioPanel.isSingleKnobMode() };
}

} // namespace

TEST (EffectEditorScaffold, AllIdsNullDisablesAllButMsMode)
{
    ParameterHost host (productLayout());
    ParameterLog log (host);
    // An empty ParameterIds binds nothing, so every bound control must come up disabled, while M/S
    // stays enabled but inert.
    Scaffold scaffold (host.state, {}, kAccent, {}, nullptr);
    scaffold.setSize (1000, 700);

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &scaffold.globalPanel.bypassButton, &scaffold.globalPanel.linkButton, &scaffold.laneStack.getPowerButton (0),
             &scaffold.laneStack.getPowerButton (1), &scaffold.ioPanel.inputLinkButton, &scaffold.ioPanel.outputLinkButton,
             &scaffold.ioPanel.inputAutoGainButton, &scaffold.ioPanel.outputAutoGainButton, &scaffold.ioPanel.inputGainKnobA,
             &scaffold.ioPanel.inputGainKnobB, &scaffold.ioPanel.outputGainKnobA, &scaffold.ioPanel.outputGainKnobB })
        EXPECT_FALSE (c->isEnabled()) << c->getName();

    auto& ms = scaffold.globalPanel.msModeButton;
    EXPECT_TRUE (ms.isEnabled());
    click (ms);
    EXPECT_FALSE (ms.getToggleState()); // inert: it does not even toggle

    // With neither link nor M/S bound, the view falls back to mode 1, the left/right layout, as
    // the LEFT caption shows.
    const auto view = viewOf (scaffold);
    EXPECT_EQ (view.mode, 1);
    EXPECT_EQ (view.laneA, role (19));
    EXPECT_EQ (view.laneB, role (22));
    EXPECT_EQ (scaffold.laneStack.getCaptionLabel (0).getText(), "LEFT");

    click (scaffold.globalPanel.bypassButton);
    // The empty log after clicking bypass shows that the disabled button wrote no parameter.
    EXPECT_TRUE (log.take().empty());
}

TEST (EffectEditorScaffold, RoutingFollowsLinkAndMsChangedOnTheMessageThread)
{
    ParameterHost host (productLayout());
    ParameterLog log (host);
    Scaffold scaffold (host.state, productIds(), kAccent, {}, nullptr);
    scaffold.setSize (1000, 700);
    int routingCalls = 0;
    scaffold.onRoutingChanged = [&routingCalls] { ++routingCalls; };

    // Undo, A/B and preset loads change these on the message thread; the scaffold's attachments hear of it
    // before the state's cached raw values do, and must still show the new routing at once.
    struct Case { float link; float ms; RoutingView expected; const char* caption0; const char* caption1; };
    // The cases cover every link and M/S combination. Link on wins, giving mode 0 with one STEREO
    // lane whatever M/S is. With link off, M/S on gives mode 2 (MID/SIDE) and M/S off gives mode 1
    // (LEFT/RIGHT).
    for (auto c : { Case { 0, 1, { 2, role (25), role (28), 25, 28, false }, "MID", "SIDE" },
                    Case { 1, 1, { 0, role (16), role (16), 16, 16, true }, "STEREO", "" },
                    Case { 0, 0, { 1, role (19), role (22), 19, 22, false }, "LEFT", "RIGHT" },
                    Case { 1, 0, { 0, role (16), role (16), 16, 16, true }, "STEREO", "" } })
    {
        // Both writes run on this thread with no pumping, so the checks below need the scaffold to
        // have updated synchronously.
        host.setPlain ("msMode", c.ms);
        host.setPlain ("link", c.link);
        const auto view = viewOf (scaffold);
        const auto where = juce::String ("link ") + juce::String (c.link) + ", m/s " + juce::String (c.ms);
        EXPECT_EQ (view.mode, c.expected.mode) << where;
        EXPECT_EQ (view.laneA, c.expected.laneA) << where;
        EXPECT_EQ (view.laneB, c.expected.laneB) << where;
        EXPECT_EQ (view.knobRoleA, c.expected.knobRoleA) << where;
        EXPECT_EQ (view.knobRoleB, c.expected.knobRoleB) << where;
        EXPECT_EQ (view.single, c.expected.single) << where;
        EXPECT_EQ (scaffold.globalPanel.isSingleKnobMode(), c.expected.single) << where;
        EXPECT_EQ (scaffold.laneStack.getCaptionLabel (0).getText(), c.caption0) << where;
        EXPECT_EQ (scaffold.laneStack.getCaptionLabel (1).getText(), c.caption1) << where;
        EXPECT_EQ (scaffold.globalPanel.linkButton.getToggleState(), c.link > 0.5f) << where;
        EXPECT_EQ (scaffold.globalPanel.msModeButton.getToggleState(), c.ms > 0.5f) << where;
    }
    // Checks only that the callback fired, not how often per change.
    EXPECT_GT (routingCalls, 0);

    host.setPlain ("link", 0.0f);
    // Input auto gain hides input knob A, while output knob B, with its auto gain off, stays
    // visible.
    host.setPlain ("inAutoGain", 1.0f);
    EXPECT_TRUE (scaffold.ioPanel.isInputAutoGain());
    EXPECT_FALSE (scaffold.ioPanel.inputGainKnobA.isVisible());
    EXPECT_TRUE (scaffold.ioPanel.outputGainKnobB.isVisible());

    // A/B and presets replace the whole tree.
    auto tree = host.state.copyState();
    // Changing values in a copy and replacing the whole state takes the path a preset load takes,
    // rather than one setValueNotifyingHost per parameter.
    for (auto [id, value] : std::initializer_list<std::pair<const char*, float>> { { "link", 0.0f }, { "msMode", 1.0f }, { "inAutoGain", 0.0f }, { "outAutoGain", 1.0f } })
        tree.getChildWithProperty ("id", id).setProperty ("value", value, nullptr);
    host.state.replaceState (tree);
    // Link off with M/S on gives mode 2, so lane 1 reads SIDE, and output auto gain now hides
    // output knob A.
    EXPECT_EQ (scaffold.getLaneMode(), 2);
    EXPECT_EQ (scaffold.laneStack.getCaptionLabel (1).getText(), "SIDE");
    EXPECT_FALSE (scaffold.ioPanel.isInputAutoGain());
    EXPECT_TRUE (scaffold.ioPanel.isOutputAutoGain());
    EXPECT_FALSE (scaffold.ioPanel.outputGainKnobA.isVisible());

    // The scaffold wrote nothing back: only the changes made here, and no gesture at all.
    for (const auto& event : log.take())
        EXPECT_FALSE (event.endsWith ("begin") || event.endsWith ("end")) << event;
    // Pumping for 50 ms lets any queued write-back arrive, and none may.
    pumpUntil ([] { return false; }, 50);
    EXPECT_TRUE (log.take().empty());
}

TEST (EffectEditorScaffold, RoutingFollowsChangesFromAnotherThread)
{
    ParameterHost host (productLayout());
    Scaffold scaffold (host.state, productIds(), kAccent, {}, nullptr);
    scaffold.setSize (1000, 700);
    // Link is turned off before the log exists, so only the thread's changes are logged and msMode
    // alone decides the first mode.
    host.setPlain ("link", 0.0f);
    ParameterLog log (host);

    // Runs the changes on a separate thread and joins it, so every write is finished. The scaffold
    // still learns of them only as the checks pump the message queue, for up to 3 s.
    const auto fromAudioThread = [&host] (std::initializer_list<std::pair<const char*, float>> changes) {
        std::thread automation ([&host, changes] {
            for (auto [id, value] : changes)
                host.setPlain (id, value);
        });
        automation.join();
    };

    fromAudioThread ({ { "msMode", 1.0f } });
    EXPECT_TRUE (pumpUntil ([&scaffold] { return scaffold.laneStack.getLaneMode() == 2; }));
    EXPECT_TRUE (scaffold.globalPanel.msModeButton.getToggleState());

    fromAudioThread ({ { "link", 1.0f }, { "outAutoGain", 1.0f } });
    EXPECT_TRUE (pumpUntil ([&scaffold] { return scaffold.laneStack.getLaneMode() == 0 && scaffold.ioPanel.isOutputAutoGain(); }));
    // Link on collapses the I/O panel to one knob, and output auto gain hides output knob A.
    EXPECT_TRUE (scaffold.ioPanel.isSingleKnobMode());
    EXPECT_FALSE (scaffold.ioPanel.outputGainKnobA.isVisible());

    pumpUntil ([] { return false; }, 50);
    // The log holds exactly the three automation writes, in order and with no gestures, so
    // updating the scaffold wrote nothing back.
    EXPECT_EQ (log.take(), (std::vector<juce::String> { "msMode value 1.000", "link value 1.000", "outAutoGain value 1.000" }));
}

TEST (EffectEditorScaffold, KnobGesturesAndDoubleClickReset)
{
    ParameterHost host (productLayout());
    Scaffold scaffold (host.state, productIds(), kAccent, {}, nullptr);
    scaffold.setSize (1000, 700);
    auto& knob = scaffold.ioPanel.inputGainKnobA;
    auto& gain = host.parameter ("inGain1");
    // Forced visible, so the mouse handlers below act on it whatever the routing shows.
    knob.setVisible (true);

    host.setPlain ("inGain1", 6.0f);
    // The knob holds the normalised value, and its text is the parameter's own text for that value
    // with no length limit.
    EXPECT_FLOAT_EQ (knob.getValue(), gain.getValue());
    EXPECT_EQ (knob.getValueText(), gain.getText (gain.getValue(), 0));

    // The log starts here, so the setPlain above is not recorded.
    ParameterLog log (host);
    const juce::Point<float> centre (40.0f, 50.0f);
    // A click count of 2 makes this a double click, which resets to the default as one begin,
    // value, end sequence.
    knob.mouseDoubleClick (mouseAt (knob, centre, centre, 2));
    const auto defaultValue = gain.getDefaultValue();
    EXPECT_EQ (log.take(), (std::vector<juce::String> { "inGain1 begin", "inGain1 value " + juce::String (defaultValue, 3), "inGain1 end" }));
    EXPECT_FLOAT_EQ (gain.getValue(), defaultValue);
    EXPECT_EQ (knob.getValueText(), gain.getText (defaultValue, 0));

    // Already at the default: JUCE writes nothing (so no gesture at all) and the knob still shows the default.
    knob.setValueText ("stale");
    knob.mouseDoubleClick (mouseAt (knob, centre, centre, 2));
    EXPECT_TRUE (log.take().empty());
    EXPECT_EQ (knob.getValueText(), gain.getText (defaultValue, 0));

    // A drag is one gesture around its values.
    knob.mouseDown (mouseAt (knob, centre, centre));
    // Dragging up 20 then 40 px raises the value. The four events are begin, two value changes and
    // end.
    knob.mouseDrag (mouseAt (knob, centre.translated (0.0f, -20.0f), centre));
    knob.mouseDrag (mouseAt (knob, centre.translated (0.0f, -40.0f), centre));
    knob.mouseUp (mouseAt (knob, centre.translated (0.0f, -40.0f), centre));
    const auto drag = log.take();
    ASSERT_EQ (drag.size(), 4u);
    EXPECT_EQ (drag.front(), "inGain1 begin");
    EXPECT_EQ (drag.back(), "inGain1 end");
    EXPECT_GT (gain.getValue(), defaultValue);
    EXPECT_EQ (knob.getValueText(), gain.getText (gain.getValue(), 0));
}

TEST (EffectEditorScaffold, LanePowerButtonsDirectAndInverted)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "laneBypass", 1 }, "Lane bypass", 0.0f, 1.0f, 0.0f));
    // laneBypass is read directly and laneOn with the opposite sense. The case rows pin the
    // thresholds: lane A is dark at bypass 1 but lit at 0.5, and lane B is lit at on 0.5 but dark
    // at 0.49.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "laneOn", 1 }, "Lane on", 0.0f, 1.0f, 0.5f));
    ParameterHost host (std::move (layout));
    Scaffold::ParameterIds ids;
    ids.laneBypassA = "laneBypass";
    ids.laneEnableB = "laneOn";
    ids.laneBypassB = "laneBypass"; // ignored: laneEnableB is set
    Scaffold scaffold (host.state, ids, kAccent, {}, nullptr);
    scaffold.setSize (1000, 700);
    auto& laneA = scaffold.laneStack.getPowerButton (0);
    auto& laneB = scaffold.laneStack.getPowerButton (1);
    int routingCalls = 0;
    scaffold.onRoutingChanged = [&routingCalls] { ++routingCalls; };

    struct Case { float bypass; float on; bool litA; bool litB; };
    for (auto c : { Case { 0.0f, 0.5f, true, true }, Case { 1.0f, 0.49f, false, false }, Case { 0.5f, 1.0f, true, true } })
    {
        host.setPlain ("laneBypass", c.bypass);
        host.setPlain ("laneOn", c.on);
        EXPECT_EQ (laneA.getToggleState(), c.litA) << c.bypass;
        EXPECT_EQ (laneB.getToggleState(), c.litB) << c.on;
    }

    host.setPlain ("laneBypass", 0.0f);
    ParameterLog log (host);
    // Clicking lit lane A bypasses it, writing 1 to laneBypass as one full gesture.
    click (laneA);
    EXPECT_FALSE (laneA.getToggleState());
    EXPECT_EQ (host.plain ("laneBypass"), 1.0f);
    EXPECT_EQ (log.take(), (std::vector<juce::String> { "laneBypass begin", "laneBypass value 1.000", "laneBypass end" }));
    // One routing call in all across the loop's host writes and this click.
    EXPECT_EQ (routingCalls, 1);
    EXPECT_EQ (scaffold.getLaneMode(), 1); // lane power buttons never change the routing
}

TEST (EffectEditorScaffold, LaneModeChoiceAndChoiceLikeMs)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "laneMode", 1 }, "Lane mode",
                                                              juce::StringArray { "Linked", "Left/Right", "Linked M/S", "Mid/Side" }, 1));
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "msChoice", 1 }, "M/S", 0, 3, 0));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "msBool", 1 }, "M/S bool", false));
    ParameterHost host (std::move (layout));

    {
        // Each block's scaffold is scoped, so it is destroyed before the next one binds to the
        // same host state.
        Scaffold::ParameterIds ids;
        ids.laneModeChoice = "laneMode";
        Scaffold scaffold (host.state, ids, kAccent, {}, nullptr);
        auto& link = scaffold.globalPanel.linkButton;
        auto& ms = scaffold.globalPanel.msModeButton;

        struct Case { int value; bool link; bool ms; int mode; };
        // One choice drives both buttons: 2 lights link and M/S (mode 0), 0 lights link only (mode
        // 0), 3 lights M/S only (mode 2), and 1 lights neither (mode 1).
        for (auto c : { Case { 2, true, true, 0 }, Case { 0, true, false, 0 }, Case { 3, false, true, 2 }, Case { 1, false, false, 1 } })
        {
            host.setPlain ("laneMode", static_cast<float> (c.value));
            EXPECT_EQ (link.getToggleState(), c.link) << c.value;
            EXPECT_EQ (ms.getToggleState(), c.ms) << c.value;
            EXPECT_EQ (scaffold.getLaneMode(), c.mode) << c.value;
        }

        host.setPlain ("laneMode", 2.0f);
        ParameterLog log (host);
        // Turning M/S off from choice 2 writes choice 0, which keeps link, and does so as a single
        // gesture.
        click (ms);
        EXPECT_EQ (host.plain ("laneMode"), 0.0f); // linkedValue
        EXPECT_EQ (log.take(), (std::vector<juce::String> { "laneMode begin", "laneMode value 0.000", "laneMode end" }));
        EXPECT_TRUE (link.getToggleState());
        EXPECT_FALSE (ms.getToggleState());
    }
    {
        Scaffold::ParameterIds ids;
        ids.msMode = "msChoice";
        // With msModeValue 2, only value 2 lights M/S; both 1 and 3 read as not M/S and give mode
        // 1.
        ids.msModeValue = 2;
        Scaffold scaffold (host.state, ids, kAccent, {}, nullptr);
        auto& ms = scaffold.globalPanel.msModeButton;
        EXPECT_TRUE (scaffold.isMsModeChoice());
        struct Case { int value; bool lit; int mode; };
        for (auto c : { Case { 2, true, 2 }, Case { 1, false, 1 }, Case { 3, false, 1 }, Case { 2, true, 2 } })
        {
            host.setPlain ("msChoice", static_cast<float> (c.value));
            EXPECT_EQ (ms.getToggleState(), c.lit) << c.value;
            EXPECT_EQ (scaffold.getLaneMode(), c.mode) << c.value;
        }
        // Turning M/S off writes 0, and the mode returns to 1.
        click (ms);
        EXPECT_EQ (host.plain ("msChoice"), 0.0f);
        EXPECT_EQ (scaffold.getLaneMode(), 1);
    }
    {
        Scaffold::ParameterIds ids;
        // A bool M/S parameter is not treated as a choice; clicking the button writes 1 and gives
        // mode 2.
        ids.msMode = "msBool";
        ids.msModeValue = 1;
        Scaffold scaffold (host.state, ids, kAccent, {}, nullptr);
        EXPECT_FALSE (scaffold.isMsModeChoice());
        click (scaffold.globalPanel.msModeButton);
        EXPECT_EQ (host.plain ("msBool"), 1.0f);
        EXPECT_EQ (scaffold.getLaneMode(), 2);
    }
}

TEST (EffectEditorScaffold, LayoutAndRender)
{
    ParameterHost host (productLayout());
    Scaffold scaffold (host.state, productIds(), kAccent, role (5), nullptr);
    juce::Component accessory;
    scaffold.setGlobalAccessory (&accessory);

    struct Case { int w; int h; Rect lanes; Rect global; Rect io; };
    // At 1000×700 the lanes take 732, then an 8 px gap, then a 260-wide column split into global
    // (348 high), an 8 px gap and I/O: 732+8+260 = 1000 and 348+8+344 = 700. At 200×300 the column
    // keeps its 260 width, so its x is 200−260 = −60. The lanes shrink to 0 wide, and I/O gets 0
    // height because 356 is past 300.
    for (auto c : { Case { 1000, 700, { 0, 0, 732, 700 }, { 740, 0, 260, 348 }, { 740, 356, 260, 344 } },
                    Case { 200, 300, { 0, 0, 0, 300 }, { -60, 0, 260, 348 }, { -60, 356, 260, 0 } } })
    {
        scaffold.setSize (c.w, c.h);
        EXPECT_EQ (scaffold.laneStack.getBounds(), c.lanes) << c.w;
        EXPECT_EQ (scaffold.globalPanel.getBounds(), c.global) << c.w;
        EXPECT_EQ (scaffold.ioPanel.getBounds(), c.io) << c.w;
    }
    // The accessory is parented into the global panel, not the scaffold itself.
    EXPECT_EQ (accessory.getParentComponent(), &scaffold.globalPanel);

    scaffold.setSize (1000, 700);
    host.setPlain ("link", 0.0f);
    host.setPlain ("msMode", 1.0f);
    host.setPlain ("inGain1", 4.5f);
    // Renders of mid/side with input gain 4.5, then of linked mode with output auto gain.
    saveRender ("effect-editor-scaffold-mid-side", renderComponent (scaffold));
    host.setPlain ("link", 1.0f);
    host.setPlain ("outAutoGain", 1.0f);
    saveRender ("effect-editor-scaffold-linked-out-auto", renderComponent (scaffold));
}
