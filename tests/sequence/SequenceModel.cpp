/*
 * Draws seeded sequences of user and host actions and keeps the model that drivers check a plug-in
 * instance against after each step. makeSteps picks actions by weight from those the driver's
 * abilities allow, and it tracks whether the window is open; hostTarget and hostValue turn a
 * step's raw numbers into a parameter and a normalised value. Values are normalised 0..1 arrays in
 * layout order, and valuesOfState reads them from a saved tree. SequenceModel holds the values the
 * steps left, an undo list and a redo list that undo and redo move steps between, and per-pair
 * flags for where linked pairs may read apart; failed checks become text that report prints with
 * the seed.
 */
#include "SequenceModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

namespace quorvelle_sequence
{
namespace
{
    using pellingworth::quorvelle::kParameters;
    using pellingworth::quorvelle::ParamKind;

    // Values read back through a parameter may move by a rounding step.
    constexpr float kTolerance = 1.0e-5f;

    // Host values land on these fractions of a range (0.3 and 0.8 as a host's automation lanes often do).
    constexpr std::array<float, 5> kFractions { 0.0f, 0.3f, 0.5f, 0.8f, 1.0f };

    // The routing switches hostTarget chooses from for 30 of every 100 target values.
    constexpr ParamIndex kLinks[] { ParamIndex::link, ParamIndex::inGainLink, ParamIndex::outGainLink, ParamIndex::msMode };

    // spec reads kParameters by position, so it relies on the row at position i having index i; at
    // gives the same position for Values arrays.
    const auto& spec (ParamIndex index) { return kParameters[static_cast<size_t> (index)]; }
    size_t at (ParamIndex index) { return static_cast<size_t> (index); }
    // Differences up to kTolerance count as equal, so 0.500004 and 0.5 do not differ.
    bool differ (float a, float b) { return std::abs (a - b) > kTolerance; }

    struct Weighted
    {
        Action action;
        int weight;
    };

    // Editor actions, and closing the window, need it open; host actions and openWindow do not.
    // The final return only covers a value outside the enum.
    bool needsWindow (Action action)
    {
        switch (action)
        {
            case Action::dragKnob:
            case Action::resetKnob:
            case Action::clickToggle:
            case Action::undo:
            case Action::redo:
            case Action::switchAB:
            case Action::factoryPreset:
            case Action::init:
            case Action::closeWindow:
                return true;
            case Action::hostValue:
            case Action::hostValueOnAudio:
            case Action::hostSave:
            case Action::hostRestore:
            case Action::openWindow:
                return false;
        }

        return false;
    }

    // How often each action comes: mostly edits, with undo, redo and whole states often enough to meet them.
    constexpr Weighted kWeights[] {
        { Action::dragKnob, 14 },     { Action::resetKnob, 3 }, { Action::clickToggle, 14 },  { Action::hostValue, 10 },
        { Action::hostValueOnAudio, 8 }, { Action::undo, 10 },  { Action::redo, 6 },          { Action::switchAB, 4 },
        { Action::factoryPreset, 3 }, { Action::init, 2 },      { Action::hostSave, 5 },      { Action::hostRestore, 5 },
        { Action::closeWindow, 3 },   { Action::openWindow, 8 },
    };

    // openWindow needs a closed window and window actions need an open one; host values need
    // hostValues; all that is left here is hostSave and hostRestore, which need saveAndRestore.
    bool allowed (Action action, const Abilities& abilities, bool windowOpen)
    {
        if (action == Action::openWindow)
            return abilities.window && ! windowOpen;
        if (needsWindow (action))
            return abilities.window && windowOpen;
        if (action == Action::hostValue || action == Action::hostValueOnAudio)
            return abilities.hostValues;
        return abilities.saveAndRestore;
    }

    const char* actionName (Action action)
    {
        switch (action)
        {
            case Action::dragKnob: return "drag knob";
            case Action::resetKnob: return "double-click knob";
            case Action::clickToggle: return "click button";
            case Action::hostValue: return "host value (message thread)";
            case Action::hostValueOnAudio: return "host value (audio thread)";
            case Action::undo: return "undo";
            case Action::redo: return "redo";
            case Action::switchAB: return "A/B switch";
            case Action::factoryPreset: return "next preset";
            case Action::init: return "Init";
            case Action::hostSave: return "host save";
            case Action::hostRestore: return "host restore";
            case Action::closeWindow: return "close window";
            case Action::openWindow: return "open window";
        }

        return "?";
    }

    // A dash makes an inclusive range, so "5-7" gives 5, 6 and 7, and a range whose end is below
    // its start gives none; otherwise items are split on commas and empty ones skipped, so "3,,9"
    // gives 3 and 9. std::stoul throws on an item with no leading number.
    std::vector<uint32_t> parseSeeds (const std::string& text)
    {
        std::vector<uint32_t> seeds;
        const auto dash = text.find ('-');

        if (dash != std::string::npos)
        {
            const auto first = std::stoul (text.substr (0, dash));
            const auto last = std::stoul (text.substr (dash + 1));

            for (auto seed = first; seed <= last; ++seed)
                seeds.push_back (static_cast<uint32_t> (seed));

            return seeds;
        }

        std::stringstream list (text);

        for (std::string item; std::getline (list, item, ',');)
            if (! item.empty())
                seeds.push_back (static_cast<uint32_t> (std::stoul (item)));

        return seeds;
    }
} // namespace

// Host value steps recompute their parameter and normalised value from target and choice exactly
// as drivers do, so the report shows what was sent; control and restore steps show the raw target,
// and the rest show only the action name.
std::string Step::describe() const
{
    std::ostringstream text;
    text << actionName (action);

    switch (action)
    {
        case Action::hostValue:
        case Action::hostValueOnAudio:
        {
            const auto index = hostTarget (target);
            text << ": " << spec (index).name << " = " << hostValue (index, choice);
            break;
        }
        case Action::dragKnob:
        case Action::resetKnob:
        case Action::clickToggle:
        case Action::hostRestore:
            text << " #" << target;
            break;
        case Action::undo:
        case Action::redo:
        case Action::switchAB:
        case Action::factoryPreset:
        case Action::init:
        case Action::hostSave:
        case Action::closeWindow:
        case Action::openWindow:
            break;
    }

    return text.str();
}

bool changesNothing (Action action)
{
    return action == Action::hostSave || action == Action::closeWindow || action == Action::openWindow;
}

// mt19937 is deterministic, so the same seed, count and abilities always give the same steps. The
// window starts open whenever the driver has one.
std::vector<Step> makeSteps (uint32_t seed, int count, const Abilities& abilities)
{
    std::mt19937 random (seed);
    std::vector<Step> steps;
    bool windowOpen = abilities.window;

    while (static_cast<int> (steps.size()) < count)
    {
        int total = 0;

        for (const auto& row : kWeights)
            total += allowed (row.action, abilities, windowOpen) ? row.weight : 0;

        // With every ability and the window open, openWindow is excluded and the allowed weights
        // total 87; a pick of 20 passes dragKnob (20 - 14 = 6) and resetKnob (6 - 3 = 3), then 3
        // is below 14, so clickToggle is chosen.
        auto pick = static_cast<int> (random() % static_cast<uint32_t> (total));
        Action action = Action::hostValue;

        for (const auto& row : kWeights)
        {
            if (! allowed (row.action, abilities, windowOpen))
                continue;

            if (pick < row.weight)
            {
                action = row.action;
                break;
            }

            pick -= row.weight;
        }

        // The window state is updated before the next draw, so the next step's allowed set follows
        // from this one.
        if (action == Action::closeWindow)
            windowOpen = false;
        else if (action == Action::openWindow)
            windowOpen = true;

        // Target and choice take the next two draws in a fixed order; reordering any draw changes
        // every seed's sequence.
        const auto target = static_cast<uint32_t> (random());
        steps.push_back ({ action, target, static_cast<uint32_t> (random()) });
    }

    return steps;
}

std::vector<uint32_t> seedsToRun (std::vector<uint32_t> fixedSeeds)
{
    // An empty variable counts as unset.
    if (const auto* text = std::getenv ("QUORVELLE_SEQUENCE_SEEDS"); text != nullptr && *text != 0)
        return parseSeeds (text);

    return fixedSeeds;
}

int stepsPerSeed (int fixedCount)
{
    // std::atoi gives 0 for text that is not a number, and the max raises it to one step, as it
    // does for "-5".
    if (const auto* text = std::getenv ("QUORVELLE_SEQUENCE_STEPS"); text != nullptr && *text != 0)
        return std::max (1, std::atoi (text));

    return fixedCount;
}

float hostValue (ParamIndex index, uint32_t choice)
{
    const auto& row = spec (index);

    // A switch or choice parameter with items from low to high takes one of them evenly spaced:
    // low 0 and high 2 give 3 items, and choice 7 picks item 1, which is 0.5.
    if (row.kind != ParamKind::continuous)
    {
        const auto items = static_cast<uint32_t> (row.high - row.low) + 1;
        return static_cast<float> (choice % items) / (row.high - row.low);
    }

    // On the parameter's own grid, so the value reads back exactly.
    const auto fraction = kFractions[choice % kFractions.size()];
    // For example, a range of -24..24 with step 0.5 and fraction 0.3 gives 28.8, which rounds to
    // 29 steps, so the plain value is -9.5.
    const auto steps = std::round (fraction * (row.high - row.low) / row.step);
    return toNormalised (index, row.low + steps * row.step);
}

ParamIndex hostTarget (uint32_t target)
{
    // The last two decimal digits pick the kind (0-29 a link, 30-84 a linked pair member, 85-99
    // any parameter), and the rest picks which one.
    const auto kind = target % 100;
    const auto which = target / 100;

    if (kind < 30)
        return kLinks[which % std::size (kLinks)];

    if (kind < 85)
    {
        const auto pairs = linkedPairs();
        const auto& pair = pairs[which % pairs.size()];
        // Of the values that land on one pair, alternate ones pick first or second: with five
        // pairs, which = 12 picks pair 2, and 12 / 5 = 2 is even, so its first member.
        return (which / pairs.size()) % 2 == 0 ? pair.first : pair.second;
    }

    return static_cast<ParamIndex> (which % static_cast<uint32_t> (kNumParameters));
}

float toNormalised (ParamIndex index, float plainValue)
{
    const auto& row = spec (index);
    // Clamped, so a plain value past either end reads as 0 or 1; toPlain below does not clamp.
    return std::clamp ((plainValue - row.low) / (row.high - row.low), 0.0f, 1.0f);
}

float toPlain (ParamIndex index, float normalisedValue)
{
    const auto& row = spec (index);
    return row.low + normalisedValue * (row.high - row.low);
}

// Each parameter is found by its id, with its plain "value" normalised. An invalid tree, including
// one readFromData could not parse, a missing "Parameters" child, or any parameter missing gives
// nothing instead of partial values.
std::optional<Values> valuesOfState (const juce::ValueTree& state)
{
    const auto parameters = state.getChildWithName ("Parameters");

    if (! parameters.isValid())
        return std::nullopt;

    Values values {};

    for (const auto& row : kParameters)
    {
        const auto child = parameters.getChildWithProperty ("id", row.id);

        if (! child.isValid() || ! child.hasProperty ("value"))
            return std::nullopt;

        values[at (row.index)] = toNormalised (row.index, static_cast<float> (child.getProperty ("value")));
    }

    return values;
}

std::optional<Values> valuesOfState (const void* data, size_t size)
{
    return valuesOfState (juce::ValueTree::readFromData (data, size));
}

std::string describeChanges (const Values& before, const Values& after)
{
    std::string text;

    for (const auto& row : kParameters)
    {
        const auto i = at (row.index);

        // Uses exact inequality rather than differ, so even moves within tolerance are listed, as
        // "  [id a -> b, id c -> d]".
        if (before[i] != after[i])
            text += std::string (text.empty() ? "  [" : ", ") + row.id + " " + std::to_string (before[i]) + " -> "
                    + std::to_string (after[i]);
    }

    return text.empty() ? text : text + "]";
}

// Lane pairs come first, sharing one link, then the input and output gain pairs; apart and
// everApart are indexed by this order.
std::vector<LinkedPair> linkedPairs()
{
    std::vector<LinkedPair> pairs;

    for (const auto& lanes : pellingworth::quorvelle::kLanePairs)
        pairs.push_back ({ ParamIndex::link, lanes.lane1, lanes.lane2 });

    pairs.push_back ({ ParamIndex::inGainLink, ParamIndex::inGain1, ParamIndex::inGain2 });
    pairs.push_back ({ ParamIndex::outGainLink, ParamIndex::outGain1, ParamIndex::outGain2 });
    return pairs;
}

// The link's value after the step decides it: switching a link on adds the second members, which
// follow the first; changing a member of a pair that is on moves both; switching a link off moves
// only the link.
Footprint footprintOf (ParamIndex changed, const Values& after)
{
    Footprint moved;
    moved.set (at (changed));

    for (const auto& pair : linkedPairs())
    {
        const bool linked = after[at (pair.link)] >= 0.5f;

        if (pair.link == changed && linked)
            moved.set (at (pair.second));
        else if (linked && (pair.first == changed || pair.second == changed))
            moved.set (at (pair.first)).set (at (pair.second));
    }

    return moved;
}

Values defaultValues()
{
    Values values {};

    for (const auto& row : kParameters)
        values[at (row.index)] = toNormalised (row.index, row.defaultValue);

    return values;
}

//==============================================================================
void SequenceModel::expectLeftAlone (const Values& after, const Footprint& mayChange, const char* what)
{
    for (const auto& row : kParameters)
    {
        const auto i = at (row.index);

        if (! mayChange.test (i) && differ (after[i], left[i]))
            fail (std::string (what) + " leaves " + row.name + " alone, yet it reads " + std::to_string (after[i])
                  + " where the steps before left " + std::to_string (left[i]));
    }
}

// Only values that moved at once are held to their new reading; values that moved only after the
// loop turned are not checked here.
void SequenceModel::expectChangesHeld (const Values& before, const Values& atOnce, const Values& after)
{
    for (const auto& row : kParameters)
    {
        const auto i = at (row.index);

        if (differ (atOnce[i], before[i]) && differ (after[i], atOnce[i]))
            fail (std::string (row.name) + " changed from " + std::to_string (before[i]) + " to " + std::to_string (atOnce[i])
                  + ", yet reads " + std::to_string (after[i]) + " once the message loop turned");
    }
}

void SequenceModel::expectValue (const Values& after, ParamIndex index, float expected, const char* what)
{
    if (differ (after[at (index)], expected))
        fail (std::string (what) + ": " + spec (index).name + " reads " + std::to_string (after[at (index)]) + ", expected "
              + std::to_string (expected));
}

void SequenceModel::expectLinkedPairsEqual (const Values& values, const char* where)
{
    const auto pairs = linkedPairs();

    for (size_t p = 0; p < pairs.size(); ++p)
    {
        const auto& pair = pairs[p];

        // A pair flagged apart is let through, since an undo may have left it unequal.
        if (values[at (pair.link)] >= 0.5f && ! apart[p] && differ (values[at (pair.first)], values[at (pair.second)]))
            fail (std::string ("linked pair apart in ") + where + ": " + spec (pair.first).name + " = "
                  + std::to_string (values[at (pair.first)]) + ", " + spec (pair.second).name + " = "
                  + std::to_string (values[at (pair.second)]));
    }
}

void SequenceModel::expectSavedState (const Values& saved, const Values& current)
{
    // A lane 2 the link leaves apart plays lane 1's value, and a state holds it so.
    auto expected = current;

    if (current[at (ParamIndex::link)] >= 0.5f)
        for (const auto& lanes : pellingworth::quorvelle::kLanePairs)
            expected[at (lanes.lane2)] = current[at (lanes.lane1)];

    expectAllValues (saved, expected, "state saved now");
}

void SequenceModel::expectAllValues (const Values& actual, const Values& expected, const char* what)
{
    for (const auto& row : kParameters)
    {
        const auto i = at (row.index);

        if (differ (actual[i], expected[i]))
            fail (std::string (what) + ": " + row.name + " reads " + std::to_string (actual[i]) + ", expected "
                  + std::to_string (expected[i]));
    }
}

// Compares the enabled states the driver saw with whether the model's lists hold steps.
void SequenceModel::expectHistory (bool canUndo, bool canRedo)
{
    if (canUndo != ! undoList.empty())
        fail (std::string ("undo is ") + (canUndo ? "enabled" : "disabled") + ", expected " + std::to_string (undoList.size())
              + " step(s) to undo");

    if (canRedo != ! redoList.empty())
        fail (std::string ("redo is ") + (canRedo ? "enabled" : "disabled") + ", expected " + std::to_string (redoList.size())
              + " step(s) to redo");
}

// Uses differ, so a change within tolerance leaves no step. Any new step clears the redo list.
void SequenceModel::userStep (const Values& before, const Values& after, bool alwaysAStep)
{
    const bool changed = std::any_of (kParameters.begin(), kParameters.end(),
                                      [&] (const auto& row) { return differ (before[at (row.index)], after[at (row.index)]); });

    if (! changed && ! alwaysAStep)
        return;

    undoList.push_back ({ before, after });
    redoList.clear();
}

// Writes only the parameters that differ between from and to, so values changed outside this step
// keep their current reading; without routingToo, link and msMode are never written.
Values SequenceModel::applyStep (const Values& current, const Values& from, const Values& to, bool routingToo)
{
    auto result = current;

    for (const auto& row : kParameters)
    {
        const auto i = at (row.index);
        const bool routing = row.index == ParamIndex::link || row.index == ParamIndex::msMode;

        if (differ (from[i], to[i]) && (routingToo || ! routing))
            result[i] = to[i];
    }

    return result;
}

std::optional<Values> SequenceModel::undo (const Values& current, bool routingToo)
{
    return moveStep (undoList, redoList, current, routingToo, true);
}

std::optional<Values> SequenceModel::redo (const Values& current, bool routingToo)
{
    return moveStep (redoList, undoList, current, routingToo, false);
}

// The step moves to the other list whenever there is one; backwards applies after-to-before,
// forwards applies before-to-after.
std::optional<Values> SequenceModel::moveStep (std::vector<HistoryStep>& from, std::vector<HistoryStep>& to,
                                               const Values& current, bool routingToo, bool backwards)
{
    if (from.empty())
        return std::nullopt;

    const auto step = from.back();
    from.pop_back();
    to.push_back (step);
    return backwards ? applyStep (current, step.after, step.before, routingToo)
                     : applyStep (current, step.before, step.after, routingToo);
}

void SequenceModel::clearHistory()
{
    undoList.clear();
    redoList.clear();
}

// Sets everApart as well as apart; nothing in this code clears everApart, so it marks any pair an
// undo has ever left apart.
void SequenceModel::allowApartLeftByUndo (const Values& values)
{
    const auto pairs = linkedPairs();

    for (size_t p = 0; p < pairs.size(); ++p)
        if (values[at (pairs[p].link)] >= 0.5f && differ (values[at (pairs[p].first)], values[at (pairs[p].second)]))
            apart[p] = everApart[p] = true;
}

// apart is recomputed rather than added to: a pair may stay apart only if it reads apart now, was
// once left apart by an undo, and is a gain pair unless lanesToo.
void SequenceModel::allowApartFromOldStates (const Values& values, bool lanesToo)
{
    const auto pairs = linkedPairs();

    for (size_t p = 0; p < pairs.size(); ++p)
    {
        const bool lanes = pairs[p].link == ParamIndex::link;
        const bool isApart = values[at (pairs[p].link)] >= 0.5f && differ (values[at (pairs[p].first)], values[at (pairs[p].second)]);
        apart[p] = isApart && everApart[p] && (lanesToo || ! lanes);
    }
}

void SequenceModel::forgetApartChangedBetween (const Values& before, const Values& after)
{
    const auto pairs = linkedPairs();

    // A change to the link or to either member holds that pair to equality again.
    for (size_t p = 0; p < pairs.size(); ++p)
        for (const auto index : { pairs[p].link, pairs[p].first, pairs[p].second })
            if (differ (before[at (index)], after[at (index)]))
                apart[p] = false;
}

std::string report (uint32_t seed, const std::vector<std::string>& stepsDone, const SequenceModel& model)
{
    std::ostringstream text;
    // The failing step is the last one done, so the count of steps done is its number; the
    // variable in the text reruns just this seed.
    text << "seed " << seed << " failed at step " << stepsDone.size() << " (replay: QUORVELLE_SEQUENCE_SEEDS=" << seed << ")\n";

    for (size_t i = 0; i < stepsDone.size(); ++i)
        text << "  " << (i + 1) << ". " << stepsDone[i] << "\n";

    for (const auto& failure : model.getFailures())
        text << "  FAILED: " << failure << "\n";

    return text.str();
}
} // namespace quorvelle_sequence
