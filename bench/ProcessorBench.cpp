#include "processor/QuorvelleAudioProcessor.h"
#include "tests/support/StandInProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <malloc.h>
#include <memory>

// Whole-plug-in cost in stereo 512-sample blocks at each host rate, beside a processor that only passes audio
// through, and the heap one instance holds.
namespace
{
constexpr double kHeapRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocksPerRun = 50;

struct PassThrough final : StandInProcessor
{
    PassThrough()
        : StandInProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }
};

void setPlain (juce::AudioProcessor& processor, const char* id, float value)
{
    auto& tree = static_cast<QuorvelleAudioProcessor&> (processor).getValueTreeState();
    auto* parameter = tree.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The pass-through processor's figure at the last rate it ran: the host loop's own cost, taken off the others.
double passThroughNsPerSample = 0.0;

void runBlocks (benchmark::State& state, juce::AudioProcessor& processor, bool isPassThrough)
{
    const auto rate = static_cast<double> (state.range (0));
    processor.prepareToPlay (rate, kBlock);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;

    // The best of many short runs, so that other work on the machine counts as little as possible.
    using Clock = std::chrono::steady_clock;
    double bestSeconds = std::numeric_limits<double>::max();
    int blocksInRun = 0;
    auto runStart = Clock::now();

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.01f, kBlock);

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));

        if (++blocksInRun == kBlocksPerRun)
        {
            const auto now = Clock::now();
            bestSeconds = std::min (bestSeconds, std::chrono::duration<double> (now - runStart).count());
            blocksInRun = 0;
            runStart = now;
        }
    }

    if (bestSeconds == std::numeric_limits<double>::max())
        return;

    // Plain figures: nanoseconds per stereo sample frame, and how many times faster than real time the
    // plug-in runs once the host loop's own cost (the pass-through processor's) is taken off.
    const double nsPerSample = bestSeconds * 1.0e9 / (kBlocksPerRun * kBlock);

    if (isPassThrough)
        passThroughNsPerSample = nsPerSample;

    state.counters["ns_per_sample"] = nsPerSample;
    state.counters["realtime_x"] = 1.0e9 / (rate * std::max (nsPerSample - passThroughNsPerSample, 1.0e-3));
}

void passThrough (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    PassThrough processor;
    runBlocks (state, processor, true);
}

void quorvelle (benchmark::State& state, std::initializer_list<std::pair<const char*, float>> settings)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    QuorvelleAudioProcessor processor;
    for (const auto& [id, value] : settings)
        setPlain (processor, id, value);
    runBlocks (state, processor, false);
}

// Heap bytes one instance holds once prepared at 48 kHz for 512-sample blocks (glibc's count of bytes in use).
void heapPerInstance (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    double bytes = 0.0;

    for (auto _ : state)
    {
        const auto before = mallinfo2().uordblks;
        auto processor = std::make_unique<QuorvelleAudioProcessor>();
        processor->prepareToPlay (kHeapRate, kBlock);
        bytes = static_cast<double> (mallinfo2().uordblks) - static_cast<double> (before);
        benchmark::DoNotOptimize (processor.get());
    }

    state.counters["heap_bytes"] = bytes;
}

void atEveryRate (benchmark::internal::Benchmark* bench)
{
    for (const int rate : { 44100, 48000, 96000, 192000 })
        bench->Arg (rate);
    bench->MinTime (1.0);
}
} // namespace

BENCHMARK (passThrough)->Name ("Processor/pass-through")->Apply (atEveryRate);
BENCHMARK_CAPTURE (quorvelle, linked, {})->Name ("Processor/linked")->Apply (atEveryRate);
BENCHMARK_CAPTURE (quorvelle, left_right, { { "link", 0.0f } })->Name ("Processor/left-right")->Apply (atEveryRate);
BENCHMARK_CAPTURE (quorvelle, mid_side, { { "link", 0.0f }, { "msMode", 1.0f } })->Name ("Processor/mid-side")->Apply (atEveryRate);
BENCHMARK_CAPTURE (quorvelle, everything_on,
                   { { "link", 0.0f }, { "msMode", 1.0f }, { "inGainLink", 0.0f }, { "outGainLink", 0.0f },
                     { "inGain1", 3.0f }, { "outGain2", -3.0f }, { "warmth1", 0.5f }, { "warmth2", 0.5f },
                     { "brightness1", 0.4f }, { "brightness2", -0.4f }, { "driftAmount1", 1.0f }, { "driftAmount2", 1.0f },
                     { "rippleAmount1", 1.0f }, { "rippleAmount2", 1.0f }, { "hashAmount1", 1.0f }, { "hashAmount2", 1.0f },
                     { "stereoSpread", 1.0f }, { "mismatchAmount", 1.0f } })
    ->Name ("Processor/everything-on")
    ->Apply (atEveryRate);
BENCHMARK (heapPerInstance)->Name ("Processor/heap-per-instance")->Iterations (1);
