#include "editor/RoutingUndoMarks.h"

namespace pellingworth::quorvelle
{
namespace
{
// Changes of these end the undo mark; "link" and "msMode" themselves do not.
constexpr const char* kMarkClearingIds[] { "inGainLink", "outGainLink", "inAutoGain", "outAutoGain",
                                           "inGain1", "inGain2", "outGain1", "outGain2" };
} // namespace

RoutingUndoMarks::RoutingUndoMarks (juce::AudioProcessorValueTreeState& stateToFollow) : state (stateToFollow)
{
    for (const auto* id : kMarkClearingIds)
        state.addParameterListener (id, this);
}

RoutingUndoMarks::~RoutingUndoMarks()
{
    for (const auto* id : kMarkClearingIds)
        state.removeParameterListener (id, this);
}

void RoutingUndoMarks::allowUndoOfRouting() noexcept
{
    undoMark.store (true, std::memory_order_relaxed);
}

void RoutingUndoMarks::clear() noexcept
{
    undoMark.store (false, std::memory_order_relaxed);
    redoMark.store (false, std::memory_order_relaxed);
}

bool RoutingUndoMarks::runStep (bool redo, const std::function<void()>& step)
{
    const bool allowed = redo ? isRedoMarkSet() : isUndoMarkSet();

    {
        const juce::ScopedValueSetter<bool> running { runningStep, true };
        step();
    }

    if (allowed)
    {
        undoMark.store (false, std::memory_order_relaxed);
        redoMark.store (! redo, std::memory_order_relaxed);
    }
    else
    {
        redoMark.store (false, std::memory_order_relaxed);
    }

    return allowed;
}

void RoutingUndoMarks::parameterChanged (const juce::String&, float)
{
    // Maybe a host's audio or automation thread: an atomic store only. The step's own restored values keep
    // the mark it is about to move.
    if (juce::MessageManager::existsAndIsCurrentThread() && runningStep)
        return;

    undoMark.store (false, std::memory_order_relaxed);
}
} // namespace pellingworth::quorvelle
