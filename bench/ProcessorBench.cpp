#include "processor/QuorvelleAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

// Whole-plug-in cost at 48 kHz stereo in 512-sample blocks, beside a processor that only passes audio through.
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

struct PassThrough final : juce::AudioProcessor
{
    PassThrough()
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    const juce::String getName() const override { return "PassThrough"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

void setPlain (juce::AudioProcessor& processor, const char* id, float value)
{
    auto& tree = static_cast<QuorvelleAudioProcessor&> (processor).getValueTreeState();
    auto* parameter = tree.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void runBlocks (benchmark::State& state, juce::AudioProcessor& processor)
{
    processor.prepareToPlay (kRate, kBlock);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;

    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.01f, kBlock);

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Plain figures: nanoseconds per stereo sample frame and how many times faster than real time.
    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    const auto samples = static_cast<double> (state.iterations()) * kBlock;
    state.counters["ns_per_sample"] = seconds * 1.0e9 / samples;
    state.counters["realtime_x"] = samples / kRate / seconds;
}

void passThrough (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    PassThrough processor;
    runBlocks (state, processor);
}

void quorvelle (benchmark::State& state, std::initializer_list<std::pair<const char*, float>> settings)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    QuorvelleAudioProcessor processor;
    for (const auto& [id, value] : settings)
        setPlain (processor, id, value);
    runBlocks (state, processor);
}
} // namespace

BENCHMARK (passThrough)->Name ("Processor/pass-through");
BENCHMARK_CAPTURE (quorvelle, linked, {})->Name ("Processor/linked");
BENCHMARK_CAPTURE (quorvelle, left_right, { { "link", 0.0f } })->Name ("Processor/left-right");
BENCHMARK_CAPTURE (quorvelle, mid_side, { { "link", 0.0f }, { "msMode", 1.0f } })->Name ("Processor/mid-side");
BENCHMARK_CAPTURE (quorvelle, everything_on,
                   { { "link", 0.0f }, { "msMode", 1.0f }, { "inGainLink", 0.0f }, { "outGainLink", 0.0f },
                     { "inGain1", 3.0f }, { "outGain2", -3.0f }, { "warmth1", 0.5f }, { "warmth2", 0.5f },
                     { "brightness1", 0.4f }, { "brightness2", -0.4f }, { "driftAmount1", 1.0f }, { "driftAmount2", 1.0f },
                     { "rippleAmount1", 1.0f }, { "rippleAmount2", 1.0f }, { "hashAmount1", 1.0f }, { "hashAmount2", 1.0f },
                     { "stereoSpread", 1.0f }, { "mismatchAmount", 1.0f } })
    ->Name ("Processor/everything-on");
