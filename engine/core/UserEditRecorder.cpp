#include "engine/core/UserEditRecorder.h"

#include "engine/core/ParameterIds.h"
#include "engine/core/ParameterTree.h"

#include <optional>

namespace pellingworth::quorvelle
{
namespace
{
    /** One undo step's parameter values: for each parameter it touched, the value before and after. Steps
        of one transaction join into one, so a long drag of linked knobs stays one small record. */
    class ParameterValuesAction final : public juce::UndoableAction
    {
    public:
        ParameterValuesAction (juce::AudioProcessorValueTreeState& stateToUse, const std::atomic<uint32_t>& historyEndsToWatch,
                               ParamIndex index, float before, float after)
            : state (stateToUse), historyEnds (historyEndsToWatch), era (historyEndsToWatch.load (std::memory_order_acquire))
        {
            changes[static_cast<size_t> (index)] = Change { before, after };
        }

        bool perform() override { return apply (false); }
        bool undo() override { return apply (true); }
        int getSizeInUnits() override { return 1; }

        juce::UndoableAction* createCoalescedAction (juce::UndoableAction* next) override
        {
            const auto* later = dynamic_cast<const ParameterValuesAction*> (next);

            if (later == nullptr || &later->state != &state)
                return nullptr;

            auto joined = std::make_unique<ParameterValuesAction> (*this);

            for (size_t i = 0; i < changes.size(); ++i)
            {
                if (! later->changes[i].has_value())
                    continue;

                auto& change = joined->changes[i];
                change = Change { change.has_value() ? change->before : later->changes[i]->before, later->changes[i]->after };
            }

            return joined.release(); // the undo manager owns what this returns
        }

    private:
        struct Change
        {
            float before;
            float after;
        };

        // Through the tree, as the container's own undo does: the container then moves the parameters.
        // A step from before the history ended (a restore on another thread) changes nothing, and the undo
        // manager drops the history on the refusal.
        bool apply (bool backwards)
        {
            if (historyEnds.load (std::memory_order_acquire) != era)
                return false;

            for (size_t i = 0; i < changes.size(); ++i)
            {
                if (! changes[i].has_value())
                    continue;

                auto child = ParameterTree::findChild (state.state, kParameterIds[i]);

                if (child.isValid())
                    child.setProperty (ParameterTree::valueProperty, backwards ? changes[i]->before : changes[i]->after, nullptr);
            }

            return true;
        }

        juce::AudioProcessorValueTreeState& state;
        const std::atomic<uint32_t>& historyEnds;
        const uint32_t era;
        std::array<std::optional<Change>, kNumParameters> changes {};
    };

    float plainValueOf (const juce::RangedAudioParameter& parameter)
    {
        return parameter.convertFrom0to1 (parameter.getValue());
    }
} // namespace

UserEditRecorder::UserEditRecorder (juce::AudioProcessorValueTreeState& stateToUse, juce::UndoManager& historyToUse)
    : state (stateToUse), history (historyToUse)
{
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        parameters[i] = state.getParameter (kParameterIds[i]);

        if (parameters[i] != nullptr)
            parameters[i]->addListener (this);
    }
}

UserEditRecorder::~UserEditRecorder()
{
    for (auto* parameter : parameters)
        if (parameter != nullptr)
            parameter->removeListener (this);
}

bool UserEditRecorder::isUserChange (ParamIndex index) const noexcept
{
    // The thread test comes first: the other fields belong to the message thread.
    return juce::MessageManager::existsAndIsCurrentThread() && gestureDepth[static_cast<size_t> (index)] > 0
           && notTheUserDepth == 0 && ! history.isPerformingUndoRedo();
}

void UserEditRecorder::record (ParamIndex index, float plainValue)
{
    const auto slot = static_cast<size_t> (index);
    const auto ends = historyEnds.load (std::memory_order_acquire);

    // A value from before the history ended belongs to a state that is gone: undo stops where the end left it.
    if (gestureEra[slot] != ends)
    {
        gestureEra[slot] = ends;
        valueAtGestureStart[slot] = valueAtEnd[slot].load (std::memory_order_relaxed);
    }

    currentHistory().perform (std::make_unique<ParameterValuesAction> (state, historyEnds, index, valueAtGestureStart[slot], plainValue).release());
}

void UserEditRecorder::endHistory()
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] != nullptr)
            valueAtEnd[i].store (plainValueOf (*parameters[i]), std::memory_order_relaxed);

    historyEnds.fetch_add (1, std::memory_order_release);
    catchUpWithEnds();
}

juce::UndoManager& UserEditRecorder::currentHistory()
{
    catchUpWithEnds();
    return history;
}

void UserEditRecorder::catchUpWithEnds()
{
    // Only the message thread touches the history, and never inside an undo or redo step: the history is
    // being walked then, and the step refuses itself.
    if (! juce::MessageManager::existsAndIsCurrentThread() || history.isPerformingUndoRedo())
        return;

    const auto ends = historyEnds.load (std::memory_order_acquire);

    if (ends != endsApplied)
    {
        endsApplied = ends;
        history.clearUndoHistory();
    }
}

void UserEditRecorder::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    const auto slot = slotFor (parameterIndex);

    if (slot < 0 || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    auto& depth = gestureDepth[static_cast<size_t> (slot)];

    if (gestureIsStarting)
    {
        if (depth++ == 0)
        {
            valueAtGestureStart[static_cast<size_t> (slot)] = plainValueOf (*parameters[static_cast<size_t> (slot)]);
            gestureEra[static_cast<size_t> (slot)] = historyEnds.load (std::memory_order_relaxed);
        }
    }
    else if (depth > 0)
    {
        --depth;
    }
}

int UserEditRecorder::slotFor (int processorIndex) const noexcept
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] != nullptr && parameters[i]->getParameterIndex() == processorIndex)
            return static_cast<int> (i);

    return -1;
}

UserEditRecorder::NotTheUser::NotTheUser (UserEditRecorder& owner) noexcept : recorder (owner)
{
    ++recorder.notTheUserDepth;
}

UserEditRecorder::NotTheUser::~NotTheUser()
{
    --recorder.notTheUserDepth;
}
} // namespace pellingworth::quorvelle
