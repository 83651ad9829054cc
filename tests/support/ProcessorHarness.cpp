/*
 * Sets and reads processor parameters by id through its value tree state, either plainly as a host
 * does or as user gestures the undo history records, and turns the message loop by hand.
 */
#include "support/ProcessorHarness.h"

#include "engine/core/ParameterIds.h"

namespace juce
{
// JUCE's own one-message step; runDispatchLoopUntil is compiled out along with modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

void ProcessorHarness::setPlain (QuorvelleAudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    // The plain value is mapped into the parameter's range first, because setValueNotifyingHost
    // takes only normalised values.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

float ProcessorHarness::getPlain (QuorvelleAudioProcessor& processor, const char* id)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

void ProcessorHarness::setAsUser (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

void ProcessorHarness::turnMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    // While messages wait it dispatches them back to back; an empty queue sleeps a millisecond
    // rather than spinning.
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

juce::MemoryBlock ProcessorHarness::saveState (QuorvelleAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void ProcessorHarness::setAwayFromDefaults (QuorvelleAudioProcessor& processor, bool linked, bool midSide)
{
    using pellingworth::quorvelle::kParameterIds;
    auto& state = processor.getValueTreeState();
    // Opening the transaction before any gesture puts every change below into one undo step named
    // Start.
    processor.getUndoManager().beginNewTransaction ("Start");
    const auto set = [&state] (const char* id, float normalised) { setAsUser (*state.getParameter (id), normalised); };
    set ("link", linked ? 1.0f : 0.0f);
    set ("msMode", midSide ? 1.0f : 0.0f);

    for (const auto* id : kParameterIds)
    {
        const juce::String name (id);
        if (name == "link" || name == "msMode")
            continue;
        auto* parameter = state.getParameter (id);
        const bool isSwitch = parameter->getNumSteps() == 2;
        // Only when unlinked does an id ending in 2 sit 0.1 lower, at 0.83 beside 0.93 for the
        // rest, so the lanes differ; two-step switches instead flip from their default, 0 becoming
        // 1.
        const float laneOffset = (! linked && name.endsWithChar ('2')) ? 0.1f : 0.0f;
        set (id, isSwitch ? 1.0f - parameter->getDefaultValue() : 0.93f - laneOffset);
    }
}
