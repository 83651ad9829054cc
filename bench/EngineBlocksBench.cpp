// Cost of the hum synthesis blocks per sample, alone and chained as one lane renders its hum at 48 kHz with
// the product's default settings. Figures only; no targets are asserted here.

#include "engine/CharacterTables.h"
#include "engine/DcBlocker.h"
#include "engine/DriftModulator.h"
#include "engine/HarmonicBank.h"
#include "engine/HashEnvelope.h"
#include "engine/HashNoise.h"
#include "engine/HumLevelStage.h"
#include "engine/LevelMeterBank.h"
#include "engine/MainsPhaseSource.h"
#include "engine/ParamSmoother.h"
#include "engine/PitchDriftStage.h"
#include "engine/PlacementPanner.h"
#include "engine/RippleGenerator.h"
#include "engine/StereoSpreadStage.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{

using namespace pellingworth::quorvelle;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// The product's defaults for one lane.
constexpr std::uint8_t kCharacter = 0;
constexpr std::uint8_t kRegion = 0;
constexpr int kHarmonics = 8;
constexpr float kHumLevelDb = -30.0f;
constexpr float kHarmonicLevel = 0.65f;
constexpr float kDriftAmount = 0.15f;
constexpr float kDriftRateHz = 0.12f;
constexpr float kRippleAmount = 0.5f;
constexpr float kHashAmount = 0.2f;
constexpr float kHashDensity = 0.5f;
constexpr float kStereoSpread = 0.2f;
constexpr float kMismatch = 0.1f;
constexpr float kHashBoost = 3.981f; // +12 dB
constexpr std::uint32_t kSeed = 0x51ED5EEDu;

void reportPerSample (benchmark::State& state, int samplesPerIteration)
{
    state.counters["s_per_sample"] = benchmark::Counter (static_cast<double> (samplesPerIteration),
                                                          benchmark::Counter::kIsIterationInvariantRate
                                                              | benchmark::Counter::kInvert);
}

using Buffer = std::vector<float>;

Buffer makeBuffer() { return Buffer (kBlock, 0.0f); }

HarmonicBank::Settings defaultBankSettings()
{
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
    return { true, 0.15f, kDriftRateHz, 0, 0.3f, kSeed };
}

// One lane's hum, block by block, in the order the engine renders it.
class LaneChain
{
public:
    LaneChain()
    {
        const auto rate = static_cast<float> (kRate);
        phase.setRegion (kRegion);
        phase.prepare (kRate);
        bank.prepare (kRate);
        bank.configure (defaultBankSettings());
        ripple.prepare (rate);
        ripple.configure (RippleGenerator::settingsFor (kCharacter, kRegion));
        envelope.prepare (rate);
        envelope.configure (HashEnvelope::settingsFor (kCharacter));
        noise.prepare (rate);
        noise.configure ({ HashNoise::densityFor (kCharacter, kHashDensity), 0.5f, 1.0f, kSeed });
        drift.configure (defaultDriftSettings());
        drift.prepare (rate);
        pitch.prepare (rate);
        pitch.configure ({ true, 0.2f, 0.0f, 1.0f, 0.0f, 0.0f });
        placement.prepare (rate);
        placement.configure ({ true, 0.5f, 1.0f, 0.0f, 0.0f });
        level.prepare (rate, kBlock);
        level.configure ({ true, kHumLevelDb, true, 50.0f });
        spread.prepare (rate);
        spread.configure (kStereoSpread, kMismatch, 0.0f);
        dcBlocker.prepare (rate);
        dcBlocker.configure ({ true, 5.0f });

        const float targets[] = { kHarmonicLevel, kRippleAmount, kHashAmount, 1.0f, kDriftAmount, kDriftRateHz };
        const float times[] = { 10.0f, 10.0f, 10.0f, 10.0f, 50.0f, 50.0f };

        for (size_t k = 0; k < smoothers.size(); ++k)
        {
            smoothers[k].setSampleRate (kRate);
            smoothers[k].setTimeMs (times[k]);
            smoothers[k].setCurrentAndTarget (targets[k]);
        }

        level.reset();
        spread.reset();
        bank.reset();
        noise.reseed (kSeed);
        noise.reset();
    }

    void render (int n)
    {
        const auto count = static_cast<size_t> (n);

        for (size_t i = 0; i < count; ++i)
        {
            drift.setRateHz (smoothers[5].next());
            driftBuffer[i] = drift.next();
        }

        for (size_t i = 0; i < count; ++i)
        {
            const float a = smoothers[4].next() * driftBuffer[i];
            const auto gains = placement.gainsFor (a * kStereoSpread);
            gainL[i] = gains.first;
            gainR[i] = gains.second;
            const auto deviation = pitch.process (a, a);
            devL[i] = deviation.first;
            devR[i] = deviation.second;
        }

        phase.render (phaseL.data(), phaseR.data(), freqL.data(), freqR.data(), devL.data(), devR.data(), n);
        bank.render (humL.data(), humR.data(), n, phaseL.data(), phaseR.data());
        ripple.render (rippleBuffer.data(), n);
        noise.render (hashBuffer.data(), n);
        envelope.render (envelopeBuffer.data(), n, phaseL.data());

        const float rippleGain = rippleGainFor (kCharacter, kRegion);
        const float hashGain = hashGainFor (kCharacter, kRegion);

        for (size_t i = 0; i < count; ++i)
        {
            const float g = smoothers[0].next();
            const float r = rippleBuffer[i] * rippleGain * smoothers[1].next();
            const float h = hashBuffer[i] * envelopeBuffer[i] * hashGain * smoothers[2].next() * kHashBoost;
            humL[i] = r + humL[i] * g + h;
            humR[i] = r + humR[i] * g + h;
        }

        for (size_t i = 0; i < count; ++i)
        {
            humL[i] = level.processSample (humL[i]);
            humR[i] *= level.currentGain();
        }

        spread.process (humL.data(), humR.data(), n);

        for (size_t i = 0; i < count; ++i)
        {
            humL[i] *= gainL[i];
            humR[i] *= gainR[i];
        }

        dcBlocker.process (humL.data(), humR.data(), n);
    }

    const Buffer& left() const { return humL; }

private:
    MainsPhaseSource phase;
    HarmonicBank bank;
    RippleGenerator ripple;
    HashEnvelope envelope;
    HashNoise noise;
    DriftModulator drift;
    PitchDriftStage pitch;
    PlacementPanner placement;
    HumLevelStage level;
    StereoSpreadStage spread;
    DcBlocker dcBlocker;
    std::array<ParamSmoother, 6> smoothers;

    Buffer phaseL = makeBuffer(), phaseR = makeBuffer(), freqL = makeBuffer(), freqR = makeBuffer();
    Buffer devL = makeBuffer(), devR = makeBuffer(), driftBuffer = makeBuffer();
    Buffer humL = makeBuffer(), humR = makeBuffer(), rippleBuffer = makeBuffer();
    Buffer hashBuffer = makeBuffer(), envelopeBuffer = makeBuffer(), gainL = makeBuffer(), gainR = makeBuffer();
};

void BM_LaneChain (benchmark::State& state)
{
    LaneChain chain;

    for (auto _ : state)
    {
        chain.render (kBlock);
        benchmark::DoNotOptimize (chain.left().data());
    }

    reportPerSample (state, kBlock);
}
BENCHMARK (BM_LaneChain);

void BM_MainsPhaseSource (benchmark::State& state)
{
    MainsPhaseSource phase;
    phase.prepare (kRate);
    Buffer l = makeBuffer(), r = makeBuffer(), fl = makeBuffer(), fr = makeBuffer(), dev = makeBuffer();

    for (auto _ : state)
    {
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
    settings.count = static_cast<int> (state.range (0));
    bank.configure (settings);
    bank.reset();

    MainsPhaseSource phase;
    phase.prepare (kRate);
    Buffer pl = makeBuffer(), pr = makeBuffer(), l = makeBuffer(), r = makeBuffer();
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
    ParamSmoother rate;
    rate.setSampleRate (kRate);
    rate.setTimeMs (50.0f);
    rate.setCurrentAndTarget (kDriftRateHz);
    Buffer out = makeBuffer();

    for (auto _ : state)
    {
        for (auto& v : out)
        {
            drift.setRateHz (rate.next());
            v = drift.next();
        }

        benchmark::DoNotOptimize (out.data());
    }

    reportPerSample (state, kBlock);
}
BENCHMARK (BM_DriftModulator);

void BM_PitchAndPlacement (benchmark::State& state)
{
    PitchDriftStage pitch;
    pitch.prepare (static_cast<float> (kRate));
    pitch.configure ({ true, 0.2f, 0.0f, 1.0f, 0.0f, 0.0f });
    PlacementPanner placement;
    placement.prepare (static_cast<float> (kRate));
    placement.configure ({ true, 0.5f, 1.0f, 0.0f, 0.0f });
    Buffer out = makeBuffer();
    float a = 0.0f;

    for (auto _ : state)
    {
        for (auto& v : out)
        {
            a += 1.0e-5f;
            const auto deviation = pitch.process (a, a);
            const auto gains = placement.gainsFor (a * kStereoSpread);
            v = deviation.first + gains.first;
        }

        benchmark::DoNotOptimize (out.data());
    }

    reportPerSample (state, kBlock);
}
BENCHMARK (BM_PitchAndPlacement);

void BM_RippleGenerator (benchmark::State& state)
{
    RippleGenerator ripple;
    ripple.prepare (static_cast<float> (kRate));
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
            x = x > 1.0f ? -1.0f : x + 0.01f;
            l[static_cast<size_t> (i)] = level.processSample (x);
            r[static_cast<size_t> (i)] = x * level.currentGain();
        }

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
    Buffer l (kBlock, 0.25f), r (kBlock, -0.25f);

    for (auto _ : state)
    {
        meters.measureHum (l.data(), r.data(), kBlock);
        meters.measureOutput (l.data(), r.data(), kBlock);
        benchmark::DoNotOptimize (meters.outputLevelDb());
    }

    reportPerSample (state, kBlock);
}
BENCHMARK (BM_LevelMeterBank);

} // namespace
