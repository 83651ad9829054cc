#pragma once

#include "engine/analysis/SpectrumAnalyzer.h"
#include "engine/dsp/DcBlocker.h"
#include "engine/dsp/DriftModulator.h"
#include "engine/dsp/HarmonicBank.h"
#include "engine/dsp/HashEnvelope.h"
#include "engine/dsp/HashNoise.h"
#include "engine/dsp/HumLevelStage.h"
#include "engine/dsp/LaneSettings.h"
#include "engine/dsp/LevelMeterBank.h"
#include "engine/dsp/MainsPhaseSource.h"
#include "engine/dsp/ParamSmoother.h"
#include "engine/dsp/PitchDriftStage.h"
#include "engine/dsp/PlacementPanner.h"
#include "engine/dsp/RippleGenerator.h"
#include "engine/dsp/SampleRates.h"
#include "engine/dsp/StereoSpreadStage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace pellingworth::quorvelle
{

/** One hum lane: generates stereo mains hum from a LaneSettings record, adds it to the audio passing
    through, guards the output against runaway values, meters hum and output and feeds the lane's
    spectrum analyser. Everything but prepare and reset runs on the audio thread without allocating. */
class HumEngine
{
public:
    /** Largest block a process call accepts, whatever prepare was given; callers split longer blocks. */
    static constexpr uint32_t kMaxBlockSamples = 16384;

    HumEngine();

    HumEngine (const HumEngine&) = delete;
    HumEngine& operator= (const HumEngine&) = delete;

    void prepare (double sampleRate, uint32_t maxBlockSize);
    void reset() noexcept;

    /** Sanitises the record and reconfigures the blocks only when it differs from the last one. */
    void setParameters (const LaneSettings& settings) noexcept;
    static LaneSettings sanitizeParameters (const LaneSettings& settings) noexcept;

    /** src may equal dst. */
    void processMono (const float* src, float* dst, int numSamples) noexcept;

    /** srcL may equal dstL and srcR may equal dstR; any other overlap is refused. */
    void processStereo (const float* srcL, const float* srcR, float* dstL, float* dstR, int numSamples) noexcept;

    /** RMS over a 300 ms window in dB (floor -120); not updated while bypassed or muted. Any thread. */
    float getHumLevelDb() const noexcept { return humLevelDb.load (std::memory_order_relaxed); }
    float getOutputLevelDb() const noexcept { return outputLevelDb.load (std::memory_order_relaxed); }

    /** Channel 0 lane input, 1 generated hum, 2 lane output. */
    SpectrumAnalyzer& getAnalyser() noexcept { return analyser; }
    const SpectrumAnalyzer& getAnalyser() const noexcept { return analyser; }

    bool isPrepared() const noexcept { return prepared; }
    double getSampleRate() const noexcept { return sampleRate; }
    uint32_t getMaxBlockSize() const noexcept { return maxBlock; }
    bool isMuted() const noexcept { return muted; }

    /** Process calls refused so far (bad sizes or pointers, unprepared engine, oversized block). */
    uint32_t getRejectedCallCount() const noexcept { return rejectedCalls.load (std::memory_order_relaxed); }

private:
    enum SmootherIndex { harmonicLevelSmoother, rippleSmoother, hashSmoother, mixSmoother,
                         driftAmountSmoother, driftRateSmoother, numSmoothers };

    enum BufferIndex { phaseLBuffer, phaseRBuffer, freqLBuffer, freqRBuffer, pitchDevLBuffer, pitchDevRBuffer,
                       driftBuffer, harmonicsLBuffer, harmonicsRBuffer, rippleBuffer, hashNoiseBuffer,
                       hashEnvelopeBuffer, humLBuffer, humRBuffer, gainLBuffer, gainRBuffer, numBuffers };

    // One process call: mono passes the same pointer as left and right.
    void processBlock (const float* srcL, const float* srcR, float* dstL, float* dstR, int n) noexcept;
    void passThroughRefused (const float* srcL, const float* srcR, float* dstL, float* dstR, int n) noexcept;
    void runIdle (const float* srcL, const float* srcR, float* dstL, float* dstR, int n, int sourceFault) noexcept;
    void copyInput (const float* srcL, const float* srcR, float* dstL, float* dstR, int n) noexcept;
    void finishBlock (float* dstL, float* dstR, int n) noexcept;

    void applyParameters (bool force) noexcept;
    void reseedHashNoise() noexcept;
    void updateActivity() noexcept;
    void renderDriftAndPlacement (int n) noexcept;
    void renderHum (int n) noexcept;
    void advanceIdle (int n) noexcept;

    int firstSourceFault (const float* srcL, const float* srcR, int n) const noexcept;
    void guardOutput (int sourceFault, float* dstL, float* dstR, int n, bool withHum = true) noexcept;
    void measureLevels (const float* humL, const float* humR, const float* outL, const float* outR, int n) noexcept;
    void feedAnalyserInput (const float* srcL, const float* srcR, int n) noexcept;
    void feedAnalyserHumAndOutput (const float* dstL, const float* dstR, int n) noexcept;
    void pushMean (std::size_t channel, const float* left, const float* right, int n) noexcept;
    void reject() noexcept { rejectedCalls.fetch_add (1, std::memory_order_relaxed); }

    float* buffer (BufferIndex index) noexcept { return work[static_cast<size_t> (index)].data(); }
    ParamSmoother& smoother (SmootherIndex index) noexcept { return smoothers[static_cast<size_t> (index)]; }

    MainsPhaseSource phaseSource;
    HarmonicBank harmonicBank;
    RippleGenerator ripple;
    HashEnvelope hashEnvelope;
    HashNoise hashNoise;
    DriftModulator drift;
    PitchDriftStage pitchStage;
    PlacementPanner placement;
    HumLevelStage levelStage;
    StereoSpreadStage spreadStage;
    DcBlocker dcBlocker;
    LevelMeterBank meters;
    LaneSettings current;
    LaneSettings applied;
    bool hasApplied = false;
    uint32_t lastSeed = 0;
    bool lastSeedValid = false;
    double sampleRate = rates::kDefaultHz<double>;
    uint32_t maxBlock = 512;
    bool prepared = false;
    bool driftActive = false;
    bool rippleActive = false;
    bool hashActive = false;
    float rippleGain = 0.15f;
    float hashGain = 0.08f;
    std::array<ParamSmoother, numSmoothers> smoothers;
    float driftRateInUse = 0.0f; // the rate the drift was last given
    float previousMix = 0.0f;
    bool muted = false;
    int32_t fadeCount = 0;
    int32_t cleanBlocks = 0;
    std::atomic<float> humLevelDb;
    std::atomic<float> outputLevelDb;
    SpectrumAnalyzer analyser;
    std::vector<float> inputScratch;
    std::array<std::vector<float>, numBuffers> work;
    std::atomic<uint32_t> rejectedCalls { 0 };
};

} // namespace pellingworth::quorvelle
