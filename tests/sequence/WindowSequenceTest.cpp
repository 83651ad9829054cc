// Seeded sequences on one processor with its real window: knob drags, clicks and keys as mouse and key events
// on the window's peer, host values from the message thread and from an audio thread, A/B, presets, Init,
// host saves and restores, the window closed and reopened. What plays (the core's cache) is checked here;
// the built bundles are driven by the VST3 and CLAP sequence tests.

#include "SequenceModel.h"

#include "../editor/commands/EditorWindowDriver.h"
#include "engine/core/ParameterIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

using namespace quorvelle_editor_test;
using namespace quorvelle_sequence;
using pellingworth::quorvelle::kParameterIds;
using pellingworth::quorvelle::kParameters;
using pellingworth::quorvelle::ParamKind;

namespace
{
// The processor is prepared at this rate and block size, and processOneBlock fills a buffer of
// kBlock samples per channel.
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

// Several controls may edit one parameter: the io panel's and the global panel's gain knobs both
// map to inGain1, inGain2, outGain1 and outGain2.
struct Control
{
    juce::Component* component;
    ParamIndex parameter;
};

// Drives one seeded run: perform acts through the window driver or the processor, check holds the
// settled values to the model, and the model carries what is known from step to step. The
// processor outlives every window, because closeWindow and openWindow only replace the driver.
class WindowSequence
{
public:
    // prepareToPlay comes before the window opens, so blocks processed by host steps on the audio
    // thread find a prepared processor.
    explicit WindowSequence (uint32_t seedToRun) : seed (seedToRun)
    {
        processor.prepareToPlay (kRate, kBlock);
        openWindow();
    }

    /** Runs the steps; the text of the run when a check failed, else empty. */
    std::string run (const std::vector<Step>& steps)
    {
        // One line per step, naming its parameter or preset and its changes, which report turns
        // into the failure text.
        std::vector<std::string> done;
        model.start (read());

        for (const auto& step : steps)
        {
            // Taken from the model rather than read fresh, so a change the model did not allow
            // still shows against the values it expects.
            const auto before = model.leftSoFar();
            std::string note;
            perform (step, before, note);
            // Read before any messages are pumped, so the check can compare the values straight
            // after the action with those once the message loop has settled.
            const auto atOnce = read();
            const auto checked = checkOnceSettled (
                model, [] { pumpMessages (kTurnMs); }, [this] { return read(); },
                [&] (SequenceModel& trial, const Values& after) { check (trial, step, before, atOnce, after); });

            done.push_back (step.describe() + note + describeChanges (before, checked.second));
            // The trial model takes over, so a failure recorded during the check is kept and seen
            // below.
            model = checked.first;

            // Stops at the first failed step and passes the seed to the report, with every step
            // done so far.
            if (model.failed())
                return report (seed, done, model);

            model.stepDone (checked.second);
        }

        // After the last step the loop turns several times more and nothing may move, which
        // catches changes that arrive late.
        pumpMessages (kTurnMs * kTurnsAfterTheLastStep);
        model.expectLeftAlone (read(), nothing(), "the time after the last step");
        done.push_back ("(the message loop turned)");
        return model.failed() ? report (seed, done, model) : std::string();
    }

private:
    // The ParamIndex is used as a position in kParameterIds, and the result is dereferenced
    // without a check, so every index needs a registered parameter.
    juce::RangedAudioParameter& parameter (ParamIndex index)
    {
        return *processor.getValueTreeState().getParameter (kParameterIds[static_cast<size_t> (index)]);
    }

    // Holds the normalised 0..1 value of every parameter, in ParamIndex order.
    Values read()
    {
        Values values {};

        for (size_t i = 0; i < values.size(); ++i)
            values[i] = parameter (static_cast<ParamIndex> (i)).getValue();

        return values;
    }

    // Creating the driver builds the editor, and one turn of the loop lets its asynchronous setup
    // run before any step acts on it.
    void openWindow()
    {
        driver = std::make_unique<EditorWindowDriver> (processor);
        pumpMessages (kTurnMs);
    }

    QuorvelleAudioProcessorEditor& editor() { return driver->editor(); }

    /** A control the user can reach: showing, and the one a click at its centre lands on. */
    bool reachable (juce::Component& component)
    {
        // A control that is hidden or has no size cannot be clicked, so it is left out.
        if (! component.isShowing() || component.getWidth() <= 0 || component.getHeight() <= 0)
            return false;

        auto& window = editor();
        // Hit-tests the control's centre in editor coordinates: a control covered by another
        // component counts only if the hit lands on it or on one of its children.
        const auto centre = window.getLocalPoint (&component, component.getLocalBounds().getCentre());
        const auto* hit = window.getComponentAt (centre);
        return hit == &component || component.isParentOf (hit);
    }

    // Filters a copy and keeps the order, so step.target picks by position among the controls
    // reachable now.
    std::vector<Control> reachableOf (std::vector<Control> controls)
    {
        controls.erase (std::remove_if (controls.begin(), controls.end(),
                                        [this] (const Control& control) { return ! reachable (*control.component); }),
                        controls.end());
        return controls;
    }

    std::vector<Control> knobs()
    {
        auto& window = editor();
        auto& io = window.getScaffold()->ioPanel;
        auto& global = window.getScaffold()->globalPanel;
        using P = ParamIndex;
        // The gain knobs appear on both panels, and whichever panel is hidden drops out through
        // reachableOf.
        std::vector<Control> all {
            { &window.getCharacterKnob(), P::character }, { &window.getRegionKnob(), P::region },
            { &window.getStereoKnob(), P::stereoSpread }, { &window.getMismatchKnob(), P::mismatchAmount },
            { &io.inputGainKnobA, P::inGain1 },           { &io.inputGainKnobB, P::inGain2 },
            { &io.outputGainKnobA, P::outGain1 },         { &io.outputGainKnobB, P::outGain2 },
            { &global.inputGainKnobA, P::inGain1 },       { &global.inputGainKnobB, P::inGain2 },
            { &global.outputGainKnobA, P::outGain1 },     { &global.outputGainKnobB, P::outGain2 },
        };

        constexpr P laneKnobs[] { P::humLevel1, P::brightness1, P::warmth1, P::driftAmount1, P::rippleAmount1, P::hashAmount1,
                                  P::humLevel2, P::brightness2, P::warmth2, P::driftAmount2, P::rippleAmount2, P::hashAmount2 };

        // Lane knob index i is paired with laneKnobs[i]: 0..5 are lane 1's six knobs and 6..11 are
        // lane 2's.
        for (size_t i = 0; i < std::size (laneKnobs); ++i)
            all.push_back ({ &window.getLaneKnob (static_cast<int> (i)), laneKnobs[i] });

        return reachableOf (all);
    }

    std::vector<Control> toggles()
    {
        auto& window = editor();
        auto& io = window.getScaffold()->ioPanel;
        auto& global = window.getScaffold()->globalPanel;
        using P = ParamIndex;
        return reachableOf ({
            { &window.getLanePowerButton (0), P::laneEnable1 }, { &window.getLanePowerButton (1), P::laneEnable2 },
            { &global.bypassButton, P::bypass },                { &global.linkButton, P::link },
            { &global.msModeButton, P::msMode },                { &io.inputLinkButton, P::inGainLink },
            { &io.outputLinkButton, P::outGainLink },           { &io.inputAutoGainButton, P::inAutoGain },
            { &io.outputAutoGainButton, P::outAutoGain },       { &global.inputLinkButton, P::inGainLink },
            { &global.outputLinkButton, P::outGainLink },       { &global.inputAutoGainButton, P::inAutoGain },
            { &global.outputAutoGainButton, P::outAutoGain },
        });
    }

    // A stereo sine at 0.1 amplitude run through processBlock, so a value set on this thread
    // reaches the core's audio path.
    void processOneBlock()
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kBlock; ++i)
                buffer.setSample (c, i, 0.1f * std::sin (0.13f * static_cast<float> (i)));

        processor.processBlock (buffer, midi);
    }

    void perform (const Step& step, const Values& before, std::string& note)
    {
        // Clears what the previous step expected and notes the history, so check compares only
        // what this step did.
        expected.reset();
        routingMark = false;
        historyBefore = history();

        switch (step.action)
        {
            case Action::dragKnob:
            case Action::resetKnob:
            {
                const auto available = knobs();
                // The target wraps by the number of knobs reachable now; for example, target 17
                // with 16 knobs picks knob 1.
                const auto& knob = available[step.target % available.size()];
                note = std::string (" (") + kParameterIds[static_cast<size_t> (knob.parameter)] + ")";
                moved = knob.parameter;

                if (step.action == Action::resetKnob)
                {
                    driver->doubleClick (*knob.component);
                    expectedParameter = knob.parameter;
                    // A double-click should bring the knob back to its default, converted to the
                    // 0..1 range that read returns.
                    expected = toNormalised (knob.parameter, kParameters[static_cast<size_t> (knob.parameter)].defaultValue);
                    break;
                }

                constexpr float distances[] { -40.0f, -20.0f, 20.0f, 40.0f };
                // Choice picks the drag distance: choice 5 wraps to index 1, which drags up by
                // -20, so the knob moves down.
                driver->dragUp (*knob.component, distances[step.choice % std::size (distances)]);
                break;
            }
            case Action::clickToggle:
            {
                const auto available = toggles();
                const auto& toggle = available[step.target % available.size()];
                note = std::string (" (") + kParameterIds[static_cast<size_t> (toggle.parameter)] + ")";
                moved = toggle.parameter;
                driver->click (*toggle.component);
                expectedParameter = toggle.parameter;
                // A click flips the toggle: a value before of 0.0 is expected to become 1.0, and
                // any value of 0.5 or more becomes 0.0.
                expected = before[static_cast<size_t> (toggle.parameter)] >= 0.5f ? 0.0f : 1.0f;
                break;
            }
            case Action::hostValue:
            case Action::hostValueOnAudio:
            {
                // Notes a host change made while no window exists, so the check on reopening
                // accepts undo marks that moved.
                hostChangedWhileClosed = hostChangedWhileClosed || driver == nullptr;
                const auto index = hostTarget (step.target);
                const auto value = hostValue (index, step.choice);
                auto& target = parameter (index);
                moved = index;
                expectedParameter = index;
                expected = value;

                // As the VST3 wrapper hands on a host's value: no gesture, on the thread it came on.
                if (step.action == Action::hostValue)
                {
                    target.setValueNotifyingHost (value);
                    break;
                }

                // The thread sets the value and then processes a block on that same thread; join
                // makes the step finish before anything is read, which is also why target can be
                // captured by reference.
                std::thread ([this, &target, value] {
                    target.setValueNotifyingHost (value);
                    processOneBlock();
                }).join();
                break;
            }
            case Action::undo:
            case Action::redo:
                // Whether the editor had the matching routing mark set before the key is pressed;
                // it is handed to the model's undo or redo.
                routingMark = step.action == Action::undo ? editor().isUndoMarkSet() : editor().isRedoMarkSet();

                if (step.action == Action::undo)
                    driver->undoKey();
                else
                    driver->redoKey();
                break;
            case Action::switchAB:
            {
                auto& ab = editor().getABControl();
                const bool onA = ab.getActiveSlot() == pellingworth::ui_pro::controls::slotA;
                // Clicks the other slot's area of the A/B control, so each switch swaps slots.
                driver->click (ab, onA ? ab.getSlotBBounds() : ab.getSlotABounds());
                break;
            }
            case Action::factoryPreset:
                editor().getPresetSelector().triggerNext();
                // Names the preset that triggerNext landed on, for the step's line in the report.
                note = " (" + editor().getPresetSelector().getCurrentName().toStdString() + ")";
                break;
            case Action::init:
                editor().resetToInit();
                break;
            case Action::hostSave:
                saved.push_back (save());
                break;
            case Action::hostRestore:
            {
                // A restore with nothing saved first saves the present state, so it returns to the
                // values it started from.
                if (saved.empty())
                    saved.push_back (save());

                hostChangedWhileClosed = hostChangedWhileClosed || driver == nullptr;

                // On the message thread, where VST3 and CLAP hosts restore.
                const auto& state = saved[step.target % saved.size()];
                // The target wraps over the saved states, and the report names which one was used.
                note = " (state " + std::to_string (step.target % saved.size()) + ")";
                // Parsed before it is applied; if it cannot be read, restoredValues is empty and
                // the check fails the step.
                restoredValues = valuesOfState (state.getData(), state.getSize());
                processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
                break;
            }
            case Action::closeWindow:
                // The marks are kept as they were at closing, and host changes are counted from
                // here, for the check made when the window reopens.
                marksAtClose = { editor().isUndoMarkSet(), editor().isRedoMarkSet() };
                hostChangedWhileClosed = false;
                driver.reset();
                break;
            case Action::openWindow:
                openWindow();
                break;
        }
    }

    /** The undo and redo depths and the routing marks: what a step that changes nothing leaves as it was. */
    struct History
    {
        // Counts come from the undo manager's undo and redo description lists.
        int undoSteps;
        int redoSteps;
        bool undoMark;
        bool redoMark;

        bool operator== (const History& other) const
        {
            return undoSteps == other.undoSteps && redoSteps == other.redoSteps && undoMark == other.undoMark
                && redoMark == other.redoMark;
        }
    };

    // Read from the processor, not the editor, so it works while the window is closed.
    History history()
    {
        auto& undoManager = processor.getUndoManager();
        const auto& marks = processor.getRoutingUndoMarks();
        return { undoManager.getUndoDescriptions().size(), undoManager.getRedoDescriptions().size(), marks.isUndoMarkSet(),
                 marks.isRedoMarkSet() };
    }

    // Saves the way a host does, through getStateInformation.
    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    /** One control's or parameter's change moves it and what follows it; a step that changes nothing moves
        nothing; the others are held to the values they must give, or cannot be foretold. */
    Footprint mayMove (Action action, const Values& after) const
    {
        // Actions that touch one parameter may move it and what follows it, and save, close and
        // open may move nothing. The rest fall through to everything, because their values are
        // checked separately in check.
        switch (action)
        {
            case Action::dragKnob:
            case Action::resetKnob:
            case Action::clickToggle:
            case Action::hostValue:
            case Action::hostValueOnAudio:
                return footprintOf (moved, after);
            case Action::hostSave:
            case Action::closeWindow:
            case Action::openWindow:
                return nothing();
            case Action::undo:
            case Action::redo:
            case Action::switchAB:
            case Action::factoryPreset:
            case Action::init:
            case Action::hostRestore:
                break;
        }

        return everything();
    }

    void check (SequenceModel& trial, const Step& step, const Values& before, const Values& atOnce, const Values& after)
    {
        // Holds the values straight after the step and the settled values against what the model
        // expects.
        trial.expectChangesHeld (before, atOnce, after);

        // Set only by resets, toggle clicks and host values; other actions have no single value to
        // expect.
        if (expected.has_value())
            trial.expectValue (after, expectedParameter, *expected, step.describe().c_str());

        const auto what = step.describe();
        trial.expectLeftAlone (after, mayMove (step.action, after), what.c_str());

        // Actions that change nothing must also leave both undo depths and both routing marks
        // equal.
        if (changesNothing (step.action) && ! (history() == historyBefore))
            trial.fail (what + " changed the undo history or its routing marks");

        if (step.action == Action::init)
            trial.expectAllValues (after, defaultValues(), "Init");

        switch (step.action)
        {
            case Action::dragKnob:
            case Action::resetKnob:
            case Action::clickToggle:
            case Action::factoryPreset:
            case Action::init:
            {
                // Init and a preset set every value they hold as a gesture; one that changed nothing may leave
                // a step that changes nothing (whether it does is the framework's business).
                const bool wholeState = step.action == Action::factoryPreset || step.action == Action::init;
                // The third argument is true only for a preset or Init that added an undo step.
                trial.userStep (before, after, wholeState && history().undoSteps > historyBefore.undoSteps);
                trial.forgetApartChangedBetween (before, after);
                break;
            }
            case Action::undo:
            case Action::redo:
            {
                // The model returns the values around the step; when it has none, the values must
                // stay as before.
                const auto wanted = step.action == Action::undo ? trial.undo (before, routingMark) : trial.redo (before, routingMark);
                trial.expectAllValues (after, wanted.value_or (before), step.action == Action::undo ? "undo" : "redo");
                trial.allowApartLeftByUndo (after);
                break;
            }
            case Action::switchAB:
                // Switching A/B and restoring a state both drop the model's history.
                trial.clearHistory();
                trial.allowApartFromOldStates (after, true);
                break;
            case Action::hostRestore:
                trial.clearHistory();

                if (restoredValues.has_value())
                    trial.expectAllValues (after, *restoredValues, "restored state");
                else
                    trial.fail ("a saved state could not be read");

                trial.allowApartFromOldStates (after, false);
                break;
            // The check is skipped when the host changed a value or restored a state while no
            // window was open.
            case Action::openWindow:
                // Host values and restores move the marks as they would with the window open; nothing else may.
                if (! hostChangedWhileClosed
                    && marksAtClose != std::pair { editor().isUndoMarkSet(), editor().isRedoMarkSet() })
                    trial.fail ("the reopened window's undo marks differ from the closed one's");
                break;
            case Action::hostValue:
            case Action::hostValueOnAudio:
            case Action::hostSave:
            case Action::closeWindow:
                trial.forgetApartChangedBetween (before, after);
                break;
        }

        // Every step is also held to the linked pairs being equal, what plays matching the
        // parameters, a fresh save holding the values, and canUndo and canRedo agreeing with the
        // model.
        trial.expectLinkedPairsEqual (after, "the parameters");
        expectCacheHoldsTheParameters (trial, after);

        const auto state = save();

        if (const auto savedNow = valuesOfState (state.getData(), state.getSize()))
            trial.expectSavedState (*savedNow, after);
        else
            trial.fail ("a state saved now could not be read");

        trial.expectHistory (processor.getUndoManager().canUndo(), processor.getUndoManager().canRedo());
    }

    void expectCacheHoldsTheParameters (SequenceModel& trial, const Values& values)
    {
        // Each row's normalised value is converted to plain units by its own parameter before it
        // is compared with the core's cache.
        const auto& cache = processor.getCore().getCache();

        for (const auto& row : kParameters)
        {
            const auto plain = parameter (row.index).convertFrom0to1 (values[static_cast<size_t> (row.index)]);
            // Toggles compare as 0 or 1, choices as their index and all other parameters as
            // floats.
            const auto played = row.kind == ParamKind::toggle ? (cache.getBool (row.index) ? 1.0f : 0.0f)
                              : row.kind == ParamKind::choice ? static_cast<float> (cache.getChoice (row.index))
                                                              : cache.getFloat (row.index);

            // The tolerance scales with the range: a row from 0 to 100 allows a difference of
            // 1e-4.
            if (std::abs (played - plain) > 1.0e-6f * (row.high - row.low))
                trial.fail (std::string ("what plays: ") + row.id + " is " + std::to_string (played) + " in the cache, "
                            + std::to_string (plain) + " in its parameter");
        }
    }

    const uint32_t seed;
    QuorvelleAudioProcessor processor;
    std::unique_ptr<EditorWindowDriver> driver;
    SequenceModel model;
    std::vector<juce::MemoryBlock> saved;
    // Empty when the restored state could not be read.
    std::optional<Values> restoredValues;
    // Empty means this step expects no single value; expectedParameter is read only when this is
    // set.
    std::optional<float> expected;
    ParamIndex expectedParameter = ParamIndex::bypass;
    // The parameter the current step acted on, used by mayMove for the single-parameter actions.
    ParamIndex moved = ParamIndex::bypass;
    History historyBefore {};
    // The routing mark seen before an undo or redo key, passed to the model.
    bool routingMark = false;
    std::pair<bool, bool> marksAtClose;
    // True once a host value or restore has happened while the window was closed; closing resets
    // it.
    bool hostChangedWhileClosed = false;
};
} // namespace

// Whatever the user and the host do, in whatever order: their changes hold, linked pairs stay equal where
// they play and are saved, undo and redo give the values around the step, a restore leaves no history, and
// every step leaves alone what it does not touch (a save, closing and opening the window touch nothing).
TEST (WindowSequence, EverySeedKeepsChangesLinksHistoryAndCache)
{
    Abilities abilities;
    // Lets makeSteps include window actions: knob and toggle steps, A/B, closing and opening.
    abilities.window = true;

    for (const auto seed : seedsToRun ({ 4, 31, 32 }))
    {
        WindowSequence sequence (seed);
        const auto failure = sequence.run (makeSteps (seed, stepsPerSeed (kCiStepsPerSeed), abilities));
        // The failure text is the report of steps done up to the failing one.
        EXPECT_TRUE (failure.empty()) << failure;
    }
}
