#include "support/ProcessorHarness.h"

void ProcessorHarness::setPlain (QuorvelleAudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

float ProcessorHarness::getPlain (QuorvelleAudioProcessor& processor, const char* id)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

juce::MemoryBlock ProcessorHarness::saveState (QuorvelleAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
