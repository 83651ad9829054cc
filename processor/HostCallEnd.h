#pragma once

namespace juce
{
class AudioProcessor;
} // namespace juce

namespace pellingworth::quorvelle
{
/** A host's thread, at the end of the host's call that changed a parameter while JUCE's message thread is
    another one (a VST3 host on Linux before a window gave JUCE its run loop): writes the linked partners the
    change left waiting, here and now, so the wrapper can tell the host of them on the host's own thread
    before the call returns. Waits for a partner write in progress on JUCE's message thread, so its value is
    set before the wrapper tells the host what that thread changed. For a wrapper that holds the processor
    only as JUCE's AudioProcessor. */
void finishHostCall (juce::AudioProcessor& processor);
} // namespace pellingworth::quorvelle
