#pragma once

// Seeded sequences of what users and hosts do to one instance, and what must hold after each step. The
// window test, the VST3 host test and the CLAP host test share the steps and the checks; each drives its
// own way in and reads what it can see.

#include "engine/core/ParameterIds.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvelle_sequence
{
using pellingworth::quorvelle::kNumParameters;
using pellingworth::quorvelle::ParamIndex;

/** Every parameter's value as the host sees it (0..1), in layout order. */
using Values = std::array<float, kNumParameters>;

enum class Action
{
    dragKnob,          // the user drags a knob in the window
    resetKnob,         // the user double-clicks a knob back to its default
    clickToggle,       // the user clicks a button: power, bypass, LINK, M/S, a gain link, an auto gain
    hostValue,         // the host sets a value on its message thread
    hostValueOnAudio,  // the host sets a value with a block, on its audio thread
    undo,
    redo,
    switchAB,
    factoryPreset,     // the preset selector's next preset
    init,
    hostSave,
    hostRestore,       // one of the states saved before
    closeWindow,
    openWindow,
};

struct Step
{
    Action action;
    uint32_t target; // which control, parameter or saved state (taken modulo what there is)
    uint32_t choice; // which value, drag distance or thread

    std::string describe() const;
};

/** What a driver can do. Window actions only come while the window is open. */
struct Abilities
{
    bool window = false;
    bool hostValues = true;
    bool saveAndRestore = true;
};

/** Saving and closing or opening the window: values, undo history and routing marks stay as they were. */
bool changesNothing (Action action);

std::vector<Step> makeSteps (uint32_t seed, int count, const Abilities& abilities);

/** The seeds to run: QUORVELLE_SEQUENCE_SEEDS ("first-last" or "a,b,c") when set, else the given ones. */
std::vector<uint32_t> seedsToRun (std::vector<uint32_t> fixedSeeds);

/** Steps per seed: QUORVELLE_SEQUENCE_STEPS when set, else the given number. */
int stepsPerSeed (int fixedCount);

/** A host value for a step, normalised: a few per parameter, so that later values meet earlier ones. */
float hostValue (ParamIndex index, uint32_t choice);

/** A host parameter for a step: the links and the linked pairs more often than the others. */
ParamIndex hostTarget (uint32_t target);

/** A plain value as the host sees it, and back. */
float toNormalised (ParamIndex index, float plainValue);
float toPlain (ParamIndex index, float normalisedValue);

/** A saved state's parameter values (the tree the plug-in writes); empty for anything else. */
std::optional<Values> valuesOfState (const juce::ValueTree& state);
std::optional<Values> valuesOfState (const void* data, size_t size);

/** The values a step changed, as text for its line in a report. */
std::string describeChanges (const Values& before, const Values& after);

/** Steps per seed in CI; QUORVELLE_SEQUENCE_STEPS changes it. */
inline constexpr int kCiStepsPerSeed = 20;
/** A message-loop turn as a host gives it between calls: longer than the linked values' 20 ms poll. */
inline constexpr int kTurnMs = 30;
/** Turns more before a failing check counts: a loaded machine's late timer is no fault, one that stays is. */
inline constexpr int kMoreTurnsForAFailure = 20;

/** A linked pair: equal while its link is on. */
struct LinkedPair
{
    ParamIndex link;
    ParamIndex first;
    ParamIndex second;
};

std::vector<LinkedPair> linkedPairs();

/** The parameters a step may move. */
using Footprint = std::bitset<kNumParameters>;

/** A change of one parameter moves it, its partner while their link is on, and, when it switches a link
    on, the second members that follow the first ones. */
Footprint footprintOf (ParamIndex changed, const Values& after);
inline Footprint everything() { return Footprint().set(); }
inline Footprint nothing() { return {}; }

/** Every parameter's default value, normalised: what Init leaves. */
Values defaultValues();

/** The model: the user's undo history as steps of values before and after, which linked pairs an undo
    may leave apart, and the checks after a step. Failures are collected as text. */
class SequenceModel
{
public:
    /** What the steps so far left: the next step starts from these values, not from a fresh read, so a value
        that moves back a few turns after its step was checked fails at a later step instead of passing. */
    void start (const Values& values) { left = values; }
    const Values& leftSoFar() const noexcept { return left; }
    /** Values outside what a step may move still read what the steps before left. */
    void expectLeftAlone (const Values& after, const Footprint& mayChange, const char* what);
    /** The step passed its checks: what it left is what the next step starts from. */
    void stepDone (const Values& after) { left = after; }

    /** Values that the step changed at once still read so once the message loop turned. */
    void expectChangesHeld (const Values& before, const Values& atOnce, const Values& after);
    void expectValue (const Values& after, ParamIndex index, float expected, const char* what);
    /** While a link is on, its pair reads equal (unless an undo may have left it apart). */
    void expectLinkedPairsEqual (const Values& values, const char* where);
    /** A state saved now holds what the parameters read, with linked lanes equal as they play. */
    void expectSavedState (const Values& saved, const Values& current);
    void expectAllValues (const Values& actual, const Values& expected, const char* what);
    void expectHistory (bool canUndo, bool canRedo);

    /** A step by the user: one undo step when it changed anything. Whole-state commands (Init, a factory
        preset) set every value they hold as a gesture and leave a step even when nothing changed. */
    void userStep (const Values& before, const Values& after, bool alwaysAStep = false);
    /** The values an undo (or redo) should give, and the step moved to the other list. Without the
        routing mark, "link" and "msMode" keep their values. Nothing when there is nothing to undo. */
    std::optional<Values> undo (const Values& current, bool routingToo);
    std::optional<Values> redo (const Values& current, bool routingToo);
    void clearHistory();

    /** After an undo or redo: linked pairs it left apart may stay so until one of them changes. */
    void allowApartLeftByUndo (const Values& values);
    /** After a whole state came back (A/B, a restore): a pair may be apart only where an undo once left
        one apart (the state may have been taken then); lanes never after a restore. */
    void allowApartFromOldStates (const Values& values, bool lanesToo);
    /** Pairs whose members or link the step changed are held to equality again. */
    void forgetApartChangedBetween (const Values& before, const Values& after);

    void fail (const std::string& what) { failures.push_back (what); }
    const std::vector<std::string>& getFailures() const noexcept { return failures; }
    bool failed() const noexcept { return ! failures.empty(); }

private:
    struct HistoryStep
    {
        Values before;
        Values after;
    };

    static Values applyStep (const Values& current, const Values& from, const Values& to, bool routingToo);
    static std::optional<Values> moveStep (std::vector<HistoryStep>& from, std::vector<HistoryStep>& to,
                                           const Values& current, bool routingToo, bool backwards);

    Values left {};
    std::vector<HistoryStep> undoList;
    std::vector<HistoryStep> redoList;
    std::vector<bool> apart = std::vector<bool> (linkedPairs().size(), false);
    std::vector<bool> everApart = std::vector<bool> (linkedPairs().size(), false);
    std::vector<std::string> failures;
};

/** Turns the message loop, reads the values and runs a step's checks on a copy of the model; while they
    fail, turns more (up to kMoreTurnsForAFailure times). The checked model and the values last read. */
template <typename Turn, typename Read, typename Check>
std::pair<SequenceModel, Values> checkOnceSettled (const SequenceModel& model, Turn&& turn, Read&& read, Check&& check)
{
    for (int more = 0;; ++more)
    {
        turn();
        const auto after = read();
        auto trial = model;
        check (trial, after);

        if (! trial.failed() || more == kMoreTurnsForAFailure)
            return { trial, after };
    }
}

/** Turns the message loop a few times after the last step, so that a value moving back late still fails. */
inline constexpr int kTurnsAfterTheLastStep = 5;

/** One seed's run as text, replayable: the seed, each step done (with what the driver saw), the failures. */
std::string report (uint32_t seed, const std::vector<std::string>& stepsDone, const SequenceModel& model);
} // namespace quorvelle_sequence
