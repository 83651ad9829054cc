// Cost of each hum synthesis block per sample at 48 kHz with the product's default settings; the whole
// lane chain is measured on the real engine in HumEngineBench.cpp. Figures only; no targets are asserted here.

#include "engine/dsp/CharacterTables.h"
#include "engine/dsp/DcBlocker.h"
#include "engine/dsp/DriftModulator.h"
#include "engine/dsp/HarmonicBank.h"
#include "engine/dsp/HashEnvelope.h"
#include "engine/dsp/HashNoise.h"
#include "engine/dsp/HumLevelStage.h"
#include "engine/dsp/LevelMeterBank.h"
#include "engine/dsp/MainsPhaseSource.h"
#include "engine/dsp/PitchDriftStage.h"
#include "engine/dsp/PlacementPanner.h"
#include "engine/dsp/RippleGenerator.h"
#include "engine/dsp/StereoSpreadStage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

using namespace pellingworth::quorvelle;

// Every stage below runs on whole kBlock-sample blocks, and reportPerSample divides each
// iteration's time by this count.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// The product's defaults for one lane.
constexpr std::uint8_t kCharacter = 0;
constexpr std::uint8_t kRegion = 0;
constexpr int kHarmonics = 8;
constexpr float kHumLevelDb = -30.0f;
constexpr float kHarmonicLevel = 0.65f;
constexpr float kDriftRateHz = 0.12f;
constexpr float kHashDensity = 0.5f;
constexpr float kStereoSpread = 0.2f;
constexpr float kMismatch = 0.1f;
constexpr std::uint32_t kSeed = 0x51ED5EEDu;

// kIsIterationInvariantRate multiplies the value by the iteration count and divides by elapsed
// time, giving samples per second; kInvert flips it to seconds per sample. Example: 512 samples ×
// 1000 iterations in 0.01 s is 51.2 million per second, shown as about 19.5 ns.
void reportPerSample (benchmark::State& state, int samplesPerIteration)
{
    state.counters["s_per_sample"] = benchmark::Counter (static_cast<double> (samplesPerIteration),
                                                          benchmark::Counter::kIsIterationInvariantRate
                                                              | benchmark::Counter::kInvert);
}

using Buffer = std::vector<float>;

// Zeroed scratch block; the stages write into these in place each iteration.
Buffer makeBuffer() { return Buffer (kBlock, 0.0f); }

HarmonicBank::Settings defaultBankSettings()
{
    // Random phases are off and the random amount is zero; BM_HarmonicBank changes only count.
    HarmonicBank::Settings s;
    s.character = kCharacter;
    s.region = kRegion;
    s.gain = 1.0f;
    s.randomPhases = false;
    s.randomAmount = 0.0f;
    s.count = kHarmonics;
    s.level = kHarmonicLevel;
    return s;
}

DriftModulator::Settings defaultDriftSettings()
{
    // Positional aggregate, so the values follow the field order of DriftModulator::Settings; only
    // the rate and seed come from the named defaults.
    return { true, 0.15f, kDriftRateHz, 0, 0.3f, kSeed };
}


void BM_MainsPhaseSource (benchmark::State& state)
{
    MainsPhaseSource phase;
    phase.prepare (kRate);
    Buffer l = makeBuffer(), r = makeBuffer(), fl = makeBuffer(), fr = makeBuffer(), dev = makeBuffer();

    for (auto _ : state)
    {
        // dev is passed for both of the last two outputs, so one scratch buffer takes both. The
        // phase carries on from block to block because prepare runs only once.
        phase.render (l.data(), r.data(), fl.data(), fr.data(), dev.data(), dev.data(), kBlock);
        benchmark::DoNotOptimize (l.data());
    }

    reportPerSample (state, kBlock);
}
BENCHMARK (BM_MainsPhaseSource);

void BM_HarmonicBank (benchmark::State& state)
{
    HarmonicBank bank;
    bank.prepare (kRate);
    auto settings = defaultBankSettings();
    // The harmonic count comes from the registered argument, 8 or 16.
    settings.count = static_cast<int> (state.range (0));
    bank.configure (settings);
    bank.reset();

    MainsPhaseSource phase;
    phase.prepare (kRate);
    Buffer pl = makeBuffer(), pr = makeBuffer(), l = makeBuffer(), r = makeBuffer();
    // The phases are rendered once, before the loop, so the timed loop measures only the bank
    // reading the same block again and again.
    phase.render (pl.data(), pr.data(), nullptr, nullptr, nullptr, nullptr, kBlock);

    // Distinct left and right phases, as with a decorrelated lane; equal phases cost half.
    for (auto& p : pr)
        p = static_cast<float> (MainsPhaseSource::wrapToCycle (p + 0.01));

    for (auto _ : state)
    {
        bank.render (l.data(), r.data(), kBlock, pl.data(), pr.data());
        benchmark::DoNotOptimize (l.data());
    }

    reportPerSample (state, kBlock);
}
BENCHMARK (BM_HarmonicBank)->Arg (8)->Arg (16);

void BM_DriftModulator (benchmark::State& state)
{
    DriftModulator drift;
    drift.configure (defaultDriftSettings());
    drift.prepare (static_cast<float> (kRate));
    Buffer out = makeBuffer();

    // A held rate, as the engine runs it: the whole block at once.
    for (auto _ : state)
    {
        drift.render (out.data(), kBlock);
        benchmark::DoNotOptimize (out.data());
    }

    reportPerSample (state, kBlock);
}
BENCHMARK (BM_DriftModulator);

void BM_PitchAndPlacement (benchmark::State& state)
{
    PitchDriftStage pitch;
    pitch.prepare (static_cast<float> (kRate));
    // Positional settings, in the field order of PitchDriftStage's settings.
    pitch.configure ({ true, 0.2f, 0.0f, 1.0f, 0.0f, 0.0f });
    PlacementPanner placement;
    placement.prepare (static_cast<float> (kRate));
    placement.configure ({ true, 0.5f, 1.0f, 0.0f, 0.0f });
    Buffer drift = makeBuffer(), scaled = makeBuffer(), devL = makeBuffer(), devR = makeBuffer(),
           gainL = makeBuffer(), gainR = makeBuffer();
    // A slow ramp: sample 511 holds about 0.0511, and scaled by kStereoSpread (0.2) it becomes
    // about 0.0102.
    for (size_t i = 0; i < drift.size(); ++i)
        drift[i] = 1.0e-4f * static_cast<float> (i);

    // Block by block, as the engine runs them.
    for (auto _ : state)
    {
        // The spread scaling is redone inside the timed loop, as the engine does for each block,
        // so its cost is counted.
        for (size_t i = 0; i < drift.size(); ++i)
            scaled[i] = drift[i] * kStereoSpread;

        placement.gainsForBlock (scaled.data(), gainL.data(), gainR.data(), kBlock);
        // The pitch stage takes the unscaled drift for both sides, while placement takes the
        // scaled copy.
        pitch.processBlock (drift.data(), drift.data(), devL.data(), devR.data(), kBlock);
        benchmark::DoNotOptimize (gainL.data());
        benchmark::DoNotOptimize (devL.data());
    }

    reportPerSample (state, kBlock);
}
BENCHMARK (BM_PitchAndPlacement);

void BM_RippleGenerator (benchmark::State& state)
{
    RippleGenerator ripple;
    ripple.prepare (static_cast<float> (kRate));
    // Ripple settings derived from the default character and region.
    ripple.configure (RippleGenerator::settingsFor (kCharacter, kRegion));
    Buffer out = makeBuffer();

    for (auto _ : state)
    {
        ripple.render (out.data(), kBlock);
        benchmark::DoNotOptimize (out.data());
    }

    reportPerSample (state, kBlock);
}
BENCHMARK (BM_RippleGenerator);

void BM_HashNoiseAndEnvelope (benchmark::State& state)
{
    HashNoise noise;
    noise.prepare (static_cast<float> (kRate));
    noise.configure ({ HashNoise::densityFor (kCharacter, kHashDensity), 0.5f, 1.0f, kSeed });
    HashEnvelope envelope;
    envelope.prepare (static_cast<float> (kRate));
    envelope.configure (HashEnvelope::settingsFor (kCharacter));
    MainsPhaseSource phase;
    phase.prepare (kRate);
    Buffer pl = makeBuffer(), pr = makeBuffer(), n = makeBuffer(), e = makeBuffer();

    for (auto _ : state)
    {
        // The phase is rendered inside the loop because the envelope follows pl. The noise output
        // n goes to no other stage.
        phase.render (pl.data(), pr.data(), nullptr, nullptr, nullptr, nullptr, kBlock);
        noise.render (n.data(), kBlock);
        envelope.render (e.data(), kBlock, pl.data());
        benchmark::DoNotOptimize (e.data());
    }

    reportPerSample (state, kBlock);
}
BENCHMARK (BM_HashNoiseAndEnvelope);

void BM_OutputStages (benchmark::State& state)
{
    const auto rate = static_cast<float> (kRate);
    HumLevelStage level;
    level.prepare (rate, kBlock);
    // Positional level settings with kHumLevelDb; the other fields follow the struct's order.
    level.configure ({ true, kHumLevelDb, true, 50.0f });
    StereoSpreadStage spread;
    spread.prepare (rate);
    spread.configure (kStereoSpread, kMismatch, 0.0f);
    DcBlocker dcBlocker;
    dcBlocker.prepare (rate);
    Buffer l = makeBuffer(), r = makeBuffer();
    float x = 0.0f;

    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
        {
            // Sawtooth test signal: it climbs by 0.01 from -1 until it passes 1, then jumps back,
            // which takes about 200 samples per cycle.
            x = x > 1.0f ? -1.0f : x + 0.01f;
            l[static_cast<size_t> (i)] = level.processSample (x);
            // The right channel reuses currentGain() rather than making a second processSample
            // call, so processSample runs once per sample.
            r[static_cast<size_t> (i)] = x * level.currentGain();
        }

        // The spread stage and then the DC blocker work in place on both channels.
        spread.process (l.data(), r.data(), kBlock);
        dcBlocker.process (l.data(), r.data(), kBlock);
        benchmark::DoNotOptimize (l.data());
    }

    reportPerSample (state, kBlock);
}
BENCHMARK (BM_OutputStages);

void BM_LevelMeterBank (benchmark::State& state)
{
    LevelMeterBank meters;
    meters.prepare (static_cast<float> (kRate), kBlock);
    // Constant blocks of +0.25 and -0.25, so both meter paths see a steady level.
    Buffer l (kBlock, 0.25f), r (kBlock, -0.25f);

    for (auto _ : state)
    {
        meters.measureHum (l.data(), r.data(), kBlock);
        meters.measureOutput (l.data(), r.data(), kBlock);
        // Reading the level keeps the metering from being optimised away.
        benchmark::DoNotOptimize (meters.outputLevelDb());
    }

    reportPerSample (state, kBlock);
}
BENCHMARK (BM_LevelMeterBank);

} // namespace
