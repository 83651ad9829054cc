#pragma once

namespace juce
{
class AudioProcessor;
} // namespace juce

namespace pellingworth::quorvelle
{
/** Any thread: what QuorvelleAudioProcessor::restoreState does, for a format wrapper that holds the processor only
    as JUCE's AudioProcessor and cannot include the processor's header (JUCE's VST3 wrapper redefines names it uses).
    True when the plug-in took the state. */
bool restorePluginState (juce::AudioProcessor& processor, const void* data, int sizeInBytes);
} // namespace pellingworth::quorvelle
