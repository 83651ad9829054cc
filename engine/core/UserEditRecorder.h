#pragma once

#include "engine/core/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace pellingworth::quorvelle
{
/** Puts into the undo history the parameter changes the user makes, and nothing else.

    A change is the user's when it happens on the message thread while its parameter is inside a gesture
    begun there: knob drags, button clicks, double-click resets, Init and factory presets all change values
    as gestures. Hosts set values without gestures (automation, restores) or off the message thread, so
    they never add to, merge into or clear the history. The values are recorded as they change; a step
    keeps each parameter's value from the start of its gesture, and undoing it writes those back through
    the parameter tree, as the container's own undo would. Message thread only, unless said otherwise. */
class UserEditRecorder final : private juce::AudioProcessorParameter::Listener
{
public:
    UserEditRecorder (juce::AudioProcessorValueTreeState& state, juce::UndoManager& history);
    ~UserEditRecorder() override;

    UserEditRecorder (const UserEditRecorder&) = delete;
    UserEditRecorder& operator= (const UserEditRecorder&) = delete;

    /** Any thread: whether a change of this parameter, made now on this thread, belongs to the user. */
    bool isUserChange (ParamIndex index) const noexcept;

    /** Whether a gesture on this parameter, begun on the message thread, is still open (the user's drag). */
    bool isInGesture (ParamIndex index) const noexcept { return gestureDepth[static_cast<size_t> (index)] > 0; }

    /** Adds the change to the step open now, joined with what the step already holds. */
    void record (ParamIndex index, float plainValue);

    /** Any thread: the history ends here; nothing before it may be undone or redone. On the message thread
        it is emptied at once. The history belongs to the message thread, so an end on another thread (a
        host restore) is only noted: the message thread empties it before it next asks for it or adds to it,
        and a step from before the end, undone or redone through the history asked for earlier, changes
        nothing. A gesture that spans the end starts its step from the values the parameters hold now, after
        the replacement that ended the history. No lock. */
    void endHistory();

    /** Message thread: the undo history, emptied first when it ended on another thread. */
    juce::UndoManager& currentHistory();

    /** While one lives, gestures on this thread are the plug-in's own (a linked value following a host
        change) and are not recorded. */
    class NotTheUser
    {
    public:
        explicit NotTheUser (UserEditRecorder& owner) noexcept;
        ~NotTheUser();
        NotTheUser (const NotTheUser&) = delete;
        NotTheUser& operator= (const NotTheUser&) = delete;

    private:
        UserEditRecorder& recorder;
    };

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    int slotFor (int processorIndex) const noexcept;
    void catchUpWithEnds();

    juce::AudioProcessorValueTreeState& state;
    juce::UndoManager& history;
    std::array<juce::RangedAudioParameter*, kNumParameters> parameters {};
    std::array<int, kNumParameters> gestureDepth {};
    std::array<float, kNumParameters> valueAtGestureStart {};
    // The history's end count when each gesture started, and each value as the latest end left it.
    std::array<uint32_t, kNumParameters> gestureEra {};
    std::array<std::atomic<float>, kNumParameters> valueAtEnd {};
    int notTheUserDepth = 0;
    std::atomic<uint32_t> historyEnds { 0 };
    uint32_t endsApplied = 0; // message thread only
};
} // namespace pellingworth::quorvelle
