/*
 * Helpers shared by the editor tests: a message-loop pump, a 1 kHz tone feeder, a background
 * thread that plays host audio, and an editor owner that deletes the editor the way a host does.
 */
#include "EditorTestKit.h"

#include "support/ProcessorHarness.h"

#include <cmath>

namespace quorvelle_editor_test
{
void pumpMessages (int milliseconds)
{
    ProcessorHarness::turnMessageLoop (milliseconds);
}

void processTone (QuorvelleAudioProcessor& processor, int blocks, int blockSize, double rate)
{
    // The phase is static and carries over from call to call and from test to test, so consecutive
    // blocks stay continuous. fmod keeps it within one cycle so it keeps its precision.
    static double phase = 0.0;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const double step = juce::MathConstants<double>::twoPi * 1000.0 / rate;

    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i, phase = std::fmod (phase + step, juce::MathConstants<double>::twoPi))
        {
            const auto s = static_cast<float> (0.1 * std::sin (phase));
            buffer.setSample (0, i, s);
            buffer.setSample (1, i, s);
        }

        processor.processBlock (buffer, midi);
    }
}

// running and blocks are declared before thread, so both are initialised before the lambda starts
// reading them.
AudioThread::AudioThread (QuorvelleAudioProcessor& processor, int blockSize)
    : thread ([this, &processor, blockSize] {
          juce::AudioBuffer<float> buffer (2, blockSize);
          juce::MidiBuffer midi;

          while (running.load())
          {
              // The buffer is refilled before every block because processBlock writes its output
              // back into it.
              for (int c = 0; c < 2; ++c)
                  for (int i = 0; i < blockSize; ++i)
                      buffer.setSample (c, i, 0.1f * std::sin (0.13f * static_cast<float> (i)));

              processor.processBlock (buffer, midi);
              blocks.fetch_add (1);
              std::this_thread::yield();
          }
      })
{
}

AudioThread::~AudioThread()
{
    // The loop finishes the block it is in, sees the flag and ends; join waits for that.
    running.store (false);
    thread.join();
}

void EditorDeleter::operator() (juce::AudioProcessorEditor* editor) const
{
    if (editor == nullptr)
        return;

    // The processor is told first, as a host would do, so it drops its active-editor pointer
    // before the editor is destroyed.
    editor->processor.editorBeingDeleted (editor);
    std::default_delete<juce::AudioProcessorEditor>() (editor);
}

EditorPtr openEditor (QuorvelleAudioProcessor& processor)
{
    return EditorPtr (processor.createEditorIfNeeded());
}
} // namespace quorvelle_editor_test
