#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace pellingworth::quorvelle
{
/** Whether the next undo, or the next redo, may change "link" and "msMode". Without its mark a step keeps both
    as they were, so an undo never brings back a routing the user did not just leave with the LINK or M/S
    buttons, Init or a factory preset.

    The marks belong to the undo history, which lives as long as the instance, so the processor keeps them
    (not the window): an undo gives the same result whether or not the window was closed in between. Whatever
    ends the history (a host restore, a state that replaces the whole tree) clears them. They listen to the
    gain, gain-link and auto-gain parameters for the instance's life: a change of one of those, on any thread,
    clears the undo mark, except a change made by the undo or redo step itself. */
class RoutingUndoMarks final : private juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit RoutingUndoMarks (juce::AudioProcessorValueTreeState& state);
    ~RoutingUndoMarks() override;

    RoutingUndoMarks (const RoutingUndoMarks&) = delete;
    RoutingUndoMarks& operator= (const RoutingUndoMarks&) = delete;

    /** Message thread: the step just recorded may change the routing when undone. */
    void allowUndoOfRouting() noexcept;

    /** Any thread: the history the marks belong to is gone. */
    void clear() noexcept;

    /** Message thread: runs one undo (or redo) step and moves the marks. Gives whether the step was allowed to
        change the routing; when not, the caller puts "link" and "msMode" back. */
    bool runStep (bool redo, const std::function<void()>& step);

    bool isUndoMarkSet() const noexcept { return undoMark.load (std::memory_order_relaxed); }
    bool isRedoMarkSet() const noexcept { return redoMark.load (std::memory_order_relaxed); }

private:
    void parameterChanged (const juce::String& parameterId, float newValue) override;

    juce::AudioProcessorValueTreeState& state;
    std::atomic<bool> undoMark { false };
    std::atomic<bool> redoMark { false };
    bool runningStep = false; // message thread
};
} // namespace pellingworth::quorvelle
