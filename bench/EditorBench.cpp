#include "editor/QuorvelleAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <cmath>

// The editor's cost on the message thread: a full repaint of the window at both default sizes and one
// 33 ms timer tick with both charts live (two lanes unlinked, a tone and hum playing).
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

void setPlain (QuorvelleAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void playTone (QuorvelleAudioProcessor& processor, int blocks)
{
    static double phase = 0.0;
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;

    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < kBlock; ++i, phase += 0.13)
        {
            buffer.setSample (0, i, 0.1f * static_cast<float> (std::sin (phase)));
            buffer.setSample (1, i, 0.1f * static_cast<float> (std::sin (phase * 1.7)));
        }

        processor.processBlock (buffer, midi);
    }
}

/** A processor with hum playing in two unlinked lanes and its editor, charts and meters fed. */
struct LiveEditor
{
    juce::ScopedJuceInitialiser_GUI juce;
    QuorvelleAudioProcessor processor;
    std::unique_ptr<QuorvelleAudioProcessorEditor> editor;

    explicit LiveEditor (int width, int height)
    {
        processor.prepareToPlay (kRate, kBlock);
        setPlain (processor, "link", 0.0f);
        setPlain (processor, "humLevel1", -12.0f);
        setPlain (processor, "humLevel2", -18.0f);
        editor = std::make_unique<QuorvelleAudioProcessorEditor> (processor);
        editor->setSize (width, height);

        for (int tick = 0; tick < 30; ++tick)
            this->tick();
    }

    ~LiveEditor() { processor.editorBeingDeleted (editor.get()); }

    void tick()
    {
        playTone (processor, 3); // about 33 ms of audio
        static_cast<juce::Timer&> (*editor).timerCallback();
    }
};

void fullRepaint (benchmark::State& state)
{
    LiveEditor live (static_cast<int> (state.range (0)), static_cast<int> (state.range (1)));
    juce::Image image (juce::Image::ARGB, live.editor->getWidth(), live.editor->getHeight(), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        state.PauseTiming();
        live.tick(); // new spectra and levels, as between two frames
        state.ResumeTiming();

        juce::Graphics g (image);
        live.editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }
}

void timerTick (benchmark::State& state)
{
    LiveEditor live (1672, 868);
    auto& timer = static_cast<juce::Timer&> (*live.editor);

    for (auto _ : state)
    {
        state.PauseTiming();
        playTone (live.processor, 3);
        state.ResumeTiming();

        timer.timerCallback();
    }
}
} // namespace

BENCHMARK (fullRepaint)->Args ({ 836, 434 })->Args ({ 1672, 868 })->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (timerTick)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
