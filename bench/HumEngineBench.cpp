/*
 * Times one HumEngine lane in mono and stereo at 48 kHz in 512-sample blocks, with default
 * LaneSettings except harmonic density and seed. Both benchmarks process in place, so each block's
 * output becomes the next block's input. Each takes its own wall-clock start after setup, and
 * reportPerSample turns the total elapsed time into per-sample and real-time figures.
 */
#include "engine/dsp/HumEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
using pellingworth::quorvelle::HumEngine;
using pellingworth::quorvelle::LaneSettings;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// One lane as the product runs it with every parameter at its default.
void prepareLane (HumEngine& engine)
{
    LaneSettings settings;
    settings.harmonicDensity = 0;
    settings.seed = 0x5eed1234u;
    // prepare comes first, then setParameters, then reset, so the lane starts from cleared state
    // with these settings.
    engine.prepare (kRate, kBlock);
    engine.setParameters (settings);
    engine.reset();
}

using Clock = std::chrono::steady_clock;

// Plain figures: nanoseconds per sample frame and how many times faster than real time one lane runs.
void reportPerSample (benchmark::State& state, Clock::time_point start)
{
    // Example: 1000 iterations are 512000 frames; at 0.5 s that gives about 976.6 ns per sample,
    // and 512000 / 48000 / 0.5 ≈ 21.3 times real time.
    const double seconds = std::chrono::duration<double> (Clock::now() - start).count();
    const auto samples = static_cast<double> (state.iterations()) * kBlock;
    state.counters["ns_per_sample"] = seconds * 1.0e9 / samples;
    state.counters["realtime_x"] = samples / kRate / seconds;
}

void HumEngineMono (benchmark::State& state)
{
    HumEngine engine;
    prepareLane (engine);
    std::vector<float> buffer (kBlock, 0.0f);

    const auto start = Clock::now();
    for (auto _ : state)
    {
        engine.processMono (buffer.data(), buffer.data(), kBlock);
        benchmark::DoNotOptimize (buffer.data());
    }

    reportPerSample (state, start);
}

void HumEngineStereo (benchmark::State& state)
{
    HumEngine engine;
    prepareLane (engine);
    std::vector<float> left (kBlock, 0.0f), right (kBlock, 0.0f);

    const auto start = Clock::now();
    for (auto _ : state)
    {
        engine.processStereo (left.data(), right.data(), left.data(), right.data(), kBlock);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    reportPerSample (state, start);
}
} // namespace

BENCHMARK (HumEngineMono);
BENCHMARK (HumEngineStereo);
