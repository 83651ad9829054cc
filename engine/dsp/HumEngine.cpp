/*
 * Adds a synthesised mains hum to a mono or stereo input, one block at a time, with stages handing
 * data to each other through scratch buffers sized in prepare. setParameters sanitises a lane
 * record, reconfigures only the components whose inputs changed and retargets per-parameter
 * smoothers; processBlock then runs drift and placement, the phase source, the harmonic bank,
 * ripple and envelope-gated hash noise, the level, spread, placement-gain and DC stages, and adds
 * the result to the input through a smoothed mix. A guard mutes and fades the output on non-finite
 * or oversized samples, while meters and a three-channel analyser read the input, hum and output.
 * Until prepare succeeds every block passes its input through the guard with no hum.
 */
#include "engine/dsp/HumEngine.h"

#include "engine/dsp/CharacterTables.h"
#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr uint32_t kDefaultBlockSamples = 512;

    constexpr int32_t kMaxHarmonicDensity = 3;
    constexpr uint8_t kMaxDriftShape = 2;
    constexpr float kMinHumLevelDb = -60.0f;
    constexpr float kMinDriftRateHz = 0.02f;
    constexpr float kMaxDriftRateHz = 1.0f;

    // The lane's charts: 4096-point frames every 1024 samples on 512 display points.
    constexpr std::size_t kAnalyserFftSize = 4096;
    constexpr std::size_t kAnalyserHopSize = 1024;
    constexpr std::size_t kAnalyserPoints = 512;
    constexpr std::size_t kAnalyserChannels = 3;

    constexpr float kFastSmoothingMs = 10.0f;
    constexpr float kSlowSmoothingMs = 50.0f;
    constexpr float kHashBoost = 3.981f; // +12 dB
    constexpr float kDriftDepth = 0.15f;
    constexpr float kDriftWalkShare = 0.3f;
    constexpr float kPitchDepthHzPerUnit = 0.2f;
    constexpr float kPlacementDepthDb = 0.5f;
    constexpr float kLevelGlideMs = 50.0f;
    constexpr float kDcCutoffHz = 5.0f;
    constexpr float kHashTilt = 0.5f; // neutral: no extra high content

    constexpr float kGuardLimit = 8.0f;
    constexpr int32_t kGuardFadeSamples = 64;
    constexpr float kGuardFadeStep = 1.0f / kGuardFadeSamples;
    // A muted engine stays muted until this many blocks in a row pass the guard without a fault.
    constexpr int32_t kCleanBlocksToRelease = 10;

    // The level meters take at most this many samples per call; longer blocks are metered in pieces.
    constexpr int kMeterChunkSamples = 8192;

    constexpr uint32_t fnv1a (const char* text) noexcept
    {
        // FNV-1a over the string's bytes, evaluated at compile time, so each salt below is a
        // distinct fixed constant.
        uint32_t hash = 0x811C9DC5u;
        for (; *text != '\0'; ++text)
        {
            hash ^= static_cast<uint8_t> (*text);
            hash *= 16777619u;
        }
        return hash;
    }

    constexpr uint32_t kHarmonicsSalt = fnv1a ("quorvelle.harmonics");
    constexpr uint32_t kDriftSalt = fnv1a ("quorvelle.drift");
    constexpr uint32_t kHashSalt = fnv1a ("quorvelle.hash");

    // Each lane source gets its own stream from the one master seed; 0 is not a usable seed.
    constexpr uint32_t laneSeed (uint32_t salt, uint32_t masterSeed) noexcept
    {
        const uint32_t seed = salt ^ masterSeed;
        // XOR gives 0 only when the master seed equals the salt; that case falls back to 1.
        return seed != 0 ? seed : 1u;
    }

    // The record field each engine smoother follows, in smoother order.
    constexpr std::array<float LaneSettings::*, 6> kSmoothedFields {
        &LaneSettings::harmonicLevel, &LaneSettings::rippleAmount, &LaneSettings::hashAmount,
        &LaneSettings::humMix, &LaneSettings::driftAmount, &LaneSettings::driftRateHz
    };

    // NaN gives the default; an infinite value is clamped to the nearer bound.
    float nanOrClamped (float value, float fallback, float low, float high) noexcept
    {
        return std::isnan (value) ? fallback : clampValue (value, low, high);
    }

    int harmonicCountFor (int32_t density) noexcept
    {
        // Densities 0 and 1 both give 8 harmonics, 2 gives 12 and 3 gives 16; sanitizeParameters
        // keeps the input within 0..3.
        return density == 2 ? 12 : (density == 3 ? 16 : 8);
    }

    // A settled smoother holds its value: stepping it only on a glide saves a call per sample.
    bool isHeld (const ParamSmoother& s) noexcept
    {
        return s.value() == s.getTarget();
    }

    float nextValue (ParamSmoother& s) noexcept
    {
        // Returns the held value without stepping; a gliding smoother advances by one sample.
        return isHeld (s) ? s.value() : s.next();
    }

    // body (i, value) for each sample with the smoother's value for that sample; a held smoother keeps one
    // value for the whole block, which leaves the loop free to vectorise.
    template <typename Body>
    void forEachSmoothed (ParamSmoother& s, int n, Body&& body) noexcept
    {
        if (isHeld (s))
        {
            const float value = s.value();
            for (int i = 0; i < n; ++i)
                body (i, value);
            return;
        }

        for (int i = 0; i < n; ++i)
            body (i, nextValue (s));
    }

    bool isFault (float x, bool limitMagnitude) noexcept
    {
        // Non-finite values are always faults; magnitudes above 8 count only when the caller asks,
        // which guardOutput does unless the lane is bypassed.
        return ! std::isfinite (x) || (limitMagnitude && std::abs (x) > kGuardLimit);
    }

    // A sample the guard refuses is silenced rather than faded: a fade of a runaway value would
    // still deliver it at nearly full scale.
    float fadedSample (float x, float gain, bool limitMagnitude) noexcept
    {
        return isFault (x, limitMagnitude) ? 0.0f : gain * x;
    }
}

HumEngine::HumEngine()
    : humLevelDb (SpectrumAnalyzer::kFloorDb),
      outputLevelDb (SpectrumAnalyzer::kFloorDb),
      analyser (kAnalyserChannels)
{
    applied.harmonicDensity = 0;
}

LaneSettings HumEngine::sanitizeParameters (const LaneSettings& in) noexcept
{
    const LaneSettings defaults;
    LaneSettings s = in;

    // Out-of-range choices fall back to index 0, not to the nearest valid one: a region of
    // kNumRegions + 3 becomes region 0.
    if (s.harmonicDensity < 0 || s.harmonicDensity > kMaxHarmonicDensity) s.harmonicDensity = 0;
    if (s.character >= kNumCharacters) s.character = 0;
    if (s.region >= kNumRegions) s.region = 0;
    if (s.driftShape > kMaxDriftShape) s.driftShape = 0;

    s.humMix = nanOrClamped (s.humMix, defaults.humMix, 0.0f, 1.0f);
    s.humLevelDb = nanOrClamped (s.humLevelDb, defaults.humLevelDb, kMinHumLevelDb, 0.0f);
    s.brightness = nanOrClamped (s.brightness, defaults.brightness, -1.0f, 1.0f);
    s.warmth = nanOrClamped (s.warmth, defaults.warmth, 0.0f, 1.0f);
    s.harmonicLevel = nanOrClamped (s.harmonicLevel, defaults.harmonicLevel, 0.0f, 1.0f);
    s.oddEvenBalance = nanOrClamped (s.oddEvenBalance, defaults.oddEvenBalance, -1.0f, 1.0f);
    s.driftAmount = nanOrClamped (s.driftAmount, defaults.driftAmount, 0.0f, 1.0f);
    // A drift rate of 5 Hz becomes 1 Hz, NaN becomes the default, and negative infinity becomes
    // 0.02 Hz.
    s.driftRateHz = nanOrClamped (s.driftRateHz, defaults.driftRateHz, kMinDriftRateHz, kMaxDriftRateHz);
    s.rippleAmount = nanOrClamped (s.rippleAmount, defaults.rippleAmount, 0.0f, 1.0f);
    s.hashAmount = nanOrClamped (s.hashAmount, defaults.hashAmount, 0.0f, 1.0f);
    s.hashDensity = nanOrClamped (s.hashDensity, defaults.hashDensity, 0.0f, 1.0f);
    s.stereoSpread = nanOrClamped (s.stereoSpread, defaults.stereoSpread, 0.0f, 1.0f);
    s.mismatchAmount = nanOrClamped (s.mismatchAmount, defaults.mismatchAmount, 0.0f, 1.0f);
    s.decorrelation = nanOrClamped (s.decorrelation, defaults.decorrelation, 0.0f, 1.0f);
    return s;
}

//==============================================================================
void HumEngine::prepare (double rate, uint32_t maxBlockSize)
{
    // A NaN, infinite, zero or negative rate becomes the default.
    sampleRate = (std::isfinite (rate) && rate > 0.0) ? rate : rates::kDefaultHz<double>;
    // A reported maximum of 0 means 512 samples; anything else is capped at kMaxBlockSamples, and
    // processBlock refuses longer blocks.
    maxBlock = maxBlockSize == 0 ? kDefaultBlockSamples : std::min (maxBlockSize, kMaxBlockSamples);

    // Outside the rates the synthesis is built for, its pitch and filters would be wrong: the engine then
    // adds no hum and passes its input through, guarded.
    if (sampleRate < rates::kMinEngineHz<double> || sampleRate > rates::kMaxEngineHz<double>)
    {
        // With prepared false every block goes through passThroughRefused, which copies the whole
        // input.
        prepared = false;
        analyser.release();
        analyser.setEnabled (false);
        reset();
        return;
    }

    const auto rateF = static_cast<float> (sampleRate);
    const auto block = static_cast<int> (maxBlock);

    phaseSource.prepare (sampleRate);
    harmonicBank.prepare (sampleRate);
    ripple.prepare (rateF);
    hashEnvelope.prepare (rateF);
    hashNoise.prepare (rateF);
    drift.prepare (rateF);
    pitchStage.prepare (rateF);
    placement.prepare (rateF);
    levelStage.prepare (rateF, block);
    spreadStage.prepare (rateF);
    dcBlocker.prepare (rateF);
    meters.prepare (rateF, block);

    for (size_t i = 0; i < smoothers.size(); ++i)
    {
        smoothers[i].setSampleRate (sampleRate);
        // Smoothers with indices below driftAmountSmoother glide over 10 ms; the drift amount and
        // rate smoothers and any after them over 50 ms.
        smoothers[i].setTimeMs (i < driftAmountSmoother ? kFastSmoothingMs : kSlowSmoothingMs);
    }

    // Every scratch buffer holds maxBlock samples; processBlock's length check keeps each render
    // within them.
    inputScratch.assign (maxBlock, 0.0f);
    for (auto& b : work)
        b.assign (maxBlock, 0.0f);

    analyser.prepare (sampleRate, kAnalyserFftSize, kAnalyserHopSize, kAnalyserPoints);
    analyser.setEnabled (false); // only an open editor switches it on

    prepared = true;
    // reset runs after prepared is set, so it applies parameters with force and reseeds the hash
    // noise; called earlier it would return before configuring anything.
    reset();
}

void HumEngine::reset() noexcept
{
    muted = false;
    fadeCount = 0;
    cleanBlocks = 0;
    humLevelDb.store (SpectrumAnalyzer::kFloorDb, std::memory_order_relaxed);
    outputLevelDb.store (SpectrumAnalyzer::kFloorDb, std::memory_order_relaxed);

    // Smoothers jump to the current values without a glide; this relies on kSmoothedFields
    // following the smoother index order.
    for (size_t i = 0; i < smoothers.size(); ++i)
        smoothers[i].setCurrentAndTarget (current.*kSmoothedFields[i]);

    previousMix = current.humMix;

    // Unprepared, only the guard state, published levels, smoothers and mix are reset; the
    // components are left as they are.
    if (! prepared)
        return;

    applyParameters (true);
    reseedHashNoise();
    lastSeed = current.seed;
    lastSeedValid = true;

    phaseSource.reset();
    harmonicBank.reset();
    ripple.reset();
    hashEnvelope.reset();
    hashNoise.reset();
    drift.reset (0.0f);
    pitchStage.reset();
    placement.reset();
    levelStage.reset();
    spreadStage.reset();
    dcBlocker.reset();
    meters.reset();
    analyser.reset();
}

void HumEngine::setParameters (const LaneSettings& settings) noexcept
{
    const auto s = sanitizeParameters (settings);
    // Until a seed has been recorded, any seed counts as changed.
    const bool seedChanged = ! lastSeedValid || s.seed != lastSeed;

    if (seedChanged)
    {
        lastSeed = s.seed;
        lastSeedValid = true;
    }

    // An unchanged record returns here without retargeting the smoothers.
    if (! seedChanged && hasApplied && s == current)
        return;

    current = s;

    // Before prepare the record is only stored; prepare's reset applies it with force.
    if (! prepared)
        return;

    applyParameters (seedChanged);

    if (seedChanged)
        reseedHashNoise();

    // Targets are set after the components are reconfigured; the smoothers then glide towards
    // them.
    for (size_t i = 0; i < smoothers.size(); ++i)
        smoothers[i].setTarget (s.*kSmoothedFields[i]);
}

void HumEngine::applyParameters (bool force) noexcept
{
    const auto& c = current;
    // Force or the first application reconfigures every component regardless of what applied
    // holds.
    const bool first = force || ! hasApplied;
    const bool regionChanged = c.region != applied.region;

    // The harmonic bank is rebuilt only when a field it reads changed; a change to humMix alone
    // leaves it untouched.
    if (first || regionChanged || c.character != applied.character || c.brightness != applied.brightness
        || c.warmth != applied.warmth || c.harmonicDensity != applied.harmonicDensity
        || c.harmonicLevel != applied.harmonicLevel || c.oddEvenBalance != applied.oddEvenBalance)
    {
        if (first || regionChanged)
            phaseSource.setRegion (c.region);

        HarmonicBank::Settings bank;
        bank.character = c.character;
        bank.region = c.region;
        bank.brightness = c.brightness;
        bank.warmth = c.warmth;
        bank.gain = 1.0f;
        bank.randomPhases = false;
        bank.randomAmount = 0.0f;
        bank.seed = laneSeed (kHarmonicsSalt, c.seed);
        bank.count = harmonicCountFor (c.harmonicDensity);
        bank.level = c.harmonicLevel;
        bank.balance = c.oddEvenBalance;
        harmonicBank.configure (bank);
    }

    // Activity here follows only the new targets; updateActivity later also keeps a source running
    // while its smoother is still above zero.
    rippleActive = c.rippleAmount > 0.0f;
    ripple.configure (RippleGenerator::settingsFor (c.character, c.region));
    rippleGain = rippleGainFor (c.character, c.region);
    hashGain = hashGainFor (c.character, c.region);

    // The character decides the noise density while the lane leaves it neutral, so a character
    // change reconfigures the noise too.
    hashActive = c.hashAmount > 0.0f;
    if (first || c.hashAmount != applied.hashAmount || c.hashDensity != applied.hashDensity
        || regionChanged || c.character != applied.character)
    {
        hashNoise.configure ({ HashNoise::densityFor (c.character, c.hashDensity), kHashTilt, 1.0f,
                               laneSeed (kHashSalt, c.seed) });
    }

    hashEnvelope.configure (HashEnvelope::settingsFor (c.character));

    // The drift starts from the smoother's present rate, not the new target, so a rate change
    // glides in through renderDriftAndPlacement.
    driftRateInUse = smoother (driftRateSmoother).value();
    // driftActive is the value from the last updateActivity; renderDriftAndPlacement passes the
    // newer value on each block.
    drift.configure ({ driftActive, kDriftDepth, driftRateInUse, c.driftShape, kDriftWalkShare, laneSeed (kDriftSalt, c.seed) });

    PitchDriftStage::Settings pitch;
    pitch.depth = kPitchDepthHzPerUnit;
    pitch.blend = 0.0f;
    pitch.smoothing1Ms = 0.0f;
    pitch.smoothing2Ms = 0.0f;
    pitchStage.configure (pitch);

    PlacementPanner::Settings pan;
    pan.depthDb = kPlacementDepthDb;
    pan.positionSmoothingMs = 0.0f;
    pan.gainSmoothingMs = 0.0f;
    placement.configure (pan);

    levelStage.configure ({ true, c.humLevelDb, true, kLevelGlideMs });
    spreadStage.configure (c.stereoSpread, c.mismatchAmount, c.decorrelation);
    dcBlocker.configure ({ true, kDcCutoffHz });

    hasApplied = true;
    // applied is the snapshot the next call compares against.
    applied = current;
}

void HumEngine::reseedHashNoise() noexcept
{
    hashNoise.reseed (laneSeed (kHashSalt, current.seed));
}

//==============================================================================
void HumEngine::updateActivity() noexcept
{
    // A source stays on while its smoother is above zero, so setting an amount to 0 lets the
    // fade-out finish: hash at 0.4 set to 0 keeps rendering until its smoother reaches 0.
    rippleActive = current.rippleAmount > 0.0f || smoother (rippleSmoother).value() > 0.0f;
    hashActive = current.hashAmount > 0.0f || smoother (hashSmoother).value() > 0.0f;
    // driftEnabled off clears driftActive at once, whatever the drift amount smoother holds.
    driftActive = current.driftEnabled
               && (current.driftAmount > 0.0f || smoother (driftAmountSmoother).value() > 0.0f);
}

void HumEngine::renderDriftAndPlacement (int n) noexcept
{
    auto* driftSignal = buffer (driftBuffer);
    auto* gainL = buffer (gainLBuffer);
    auto* gainR = buffer (gainRBuffer);
    auto* devL = buffer (pitchDevLBuffer);
    auto* devR = buffer (pitchDevRBuffer);

    drift.setActive (driftActive);
    drift.setShape (current.driftShape);

    auto& rate = smoother (driftRateSmoother);
    // A settled rate the drift already uses lets the generator fill the whole block in one call.
    if (isHeld (rate) && rate.value() == driftRateInUse)
    {
        drift.render (driftSignal, n);
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            // The drift follows its rate smoother; a rate it already has needs no new settings.
            const float r = nextValue (rate);
            // setRateHz is called only on samples where the gliding rate actually moved.
            if (r != driftRateInUse)
            {
                drift.setRateHz (r);
                driftRateInUse = r;
            }

            driftSignal[i] = drift.next();
        }
    }

    // The scaled drift moves the placement and the pitch; each stage takes the whole block at once.
    auto* scaledDrift = driftSignal;
    const float spread = current.stereoSpread;
    forEachSmoothed (smoother (driftAmountSmoother), n, [=] (int i, float amount) noexcept
    {
        // scaledDrift is the drift buffer itself, overwritten in place; gainL first holds the
        // placement position, drift times spread.
        scaledDrift[i] = amount * driftSignal[i];
        gainL[i] = scaledDrift[i] * spread;
    });

    // gainL is passed as both the position and the left gain, so after this call it holds gains,
    // not positions.
    placement.gainsForBlock (gainL, gainL, gainR, n);
    // Both channels get the same scaled drift; the stage turns it into per-channel pitch
    // deviations.
    pitchStage.processBlock (scaledDrift, scaledDrift, devL, devR, n);

    // The phase source bends each channel's phase by its deviation; the harmonic bank and hash
    // envelope read these phase buffers.
    phaseSource.render (buffer (phaseLBuffer), buffer (phaseRBuffer), buffer (freqLBuffer), buffer (freqRBuffer),
                        devL, devR, n);
}

void HumEngine::renderHum (int n) noexcept
{
    // Must come first: the phase buffers it fills are read by the harmonic bank and the envelope
    // below.
    renderDriftAndPlacement (n);

    auto* harmonicsL = buffer (harmonicsLBuffer);
    auto* harmonicsR = buffer (harmonicsRBuffer);
    auto* rippleSignal = buffer (rippleBuffer);
    auto* hash = buffer (hashNoiseBuffer);
    auto* envelope = buffer (hashEnvelopeBuffer);
    auto* humL = buffer (humLBuffer);
    auto* humR = buffer (humRBuffer);

    harmonicBank.render (harmonicsL, harmonicsR, n, buffer (phaseLBuffer), buffer (phaseRBuffer));

    forEachSmoothed (smoother (harmonicLevelSmoother), n, [=] (int i, float g) noexcept
    {
        harmonicsL[i] *= g;
        harmonicsR[i] *= g;
    });

    // An inactive ripple writes zeros rather than leaving the previous block's values in the
    // buffer.
    if (rippleActive)
        ripple.render (rippleSignal, n);
    else
        std::fill_n (rippleSignal, n, 0.0f);

    if (hashActive)
    {
        hashNoise.render (hash, n);
        // The envelope follows the left phase only, so the hash bursts at the same instants on
        // both channels.
        hashEnvelope.render (envelope, n, buffer (phaseLBuffer));
        for (int i = 0; i < n; ++i)
            hash[i] *= envelope[i];
    }
    else
    {
        std::fill_n (hash, n, 0.0f);
    }

    // Ripple and hash are the same on both channels; only the harmonics carry the drift's pitch.
    auto& rippleAmount = smoother (rippleSmoother);
    auto& hashAmount = smoother (hashSmoother);

    const auto addRippleAndHash = [=] (int i, float rippleScale, float hashScale) noexcept
    {
        const float r = rippleSignal[i] * rippleGain * rippleScale;
        const float h = hash[i] * hashGain * hashScale * kHashBoost;
        humL[i] = r + harmonicsL[i] + h;
        humR[i] = r + harmonicsR[i] + h;
    };

    // With both amounts held, the scales are read once and the loop makes no per-sample smoother
    // calls.
    if (isHeld (rippleAmount) && isHeld (hashAmount))
    {
        const float rippleScale = rippleAmount.value();
        const float hashScale = hashAmount.value();
        for (int i = 0; i < n; ++i)
            addRippleAndHash (i, rippleScale, hashScale);
    }
    else
    {
        for (int i = 0; i < n; ++i)
            addRippleAndHash (i, nextValue (rippleAmount), nextValue (hashAmount));
    }

    // After the sum come level, spread, placement gains, then the DC blocker on the final hum.
    levelStage.processPair (humL, humR, n);

    // Spread is skipped when all three of its amounts are zero.
    if (current.stereoSpread != 0.0f || current.mismatchAmount != 0.0f || current.decorrelation != 0.0f)
        spreadStage.process (humL, humR, n);

    const auto* gainL = buffer (gainLBuffer);
    const auto* gainR = buffer (gainRBuffer);
    for (int i = 0; i < n; ++i)
    {
        humL[i] *= gainL[i];
        humR[i] *= gainR[i];
    }

    dcBlocker.process (humL, humR, n);
}

void HumEngine::advanceIdle (int n) noexcept
{
    // The slow generators keep running so the hum resumes where it would have been.
    updateActivity();
    renderDriftAndPlacement (n);
    ripple.render (buffer (rippleBuffer), n);
    hashNoise.render (buffer (hashNoiseBuffer), n);

    for (auto index : { harmonicLevelSmoother, rippleSmoother, hashSmoother, mixSmoother })
        smoother (index).advance (n);

    levelStage.advance (n);
    spreadStage.advance (n);
}

//==============================================================================
void HumEngine::processMono (const float* src, float* dst, int numSamples) noexcept
{
    if (numSamples <= 0)
    {
        // A zero-length block does nothing; a negative length is rejected and nothing is written.
        if (numSamples < 0)
            reject();
        return;
    }

    if (src == nullptr || dst == nullptr)
    {
        reject();
        // With only the source missing, the destination is silenced.
        if (dst != nullptr)
            std::fill_n (dst, numSamples, 0.0f);
        return;
    }

    // Passing each pointer twice makes dstL equal dstR, which processBlock reads as mono.
    processBlock (src, src, dst, dst, numSamples);
}

void HumEngine::processStereo (const float* srcL, const float* srcR, float* dstL, float* dstR, int numSamples) noexcept
{
    if (numSamples <= 0)
    {
        if (numSamples < 0)
            reject();
        return;
    }

    const bool anyNull = srcL == nullptr || srcR == nullptr || dstL == nullptr || dstR == nullptr;
    // Per-channel in-place work (srcL == dstL) is allowed; a shared destination or a source that
    // is the other channel's destination is refused, since writing one channel would overwrite the
    // other's input.
    const bool aliased = dstL == dstR || srcL == dstR || srcR == dstL;

    if (anyNull || aliased)
    {
        reject();
        if (dstL != nullptr)
            std::fill_n (dstL, numSamples, 0.0f);
        if (dstR != nullptr && dstR != dstL)
            std::fill_n (dstR, numSamples, 0.0f);
        return;
    }

    processBlock (srcL, srcR, dstL, dstR, numSamples);
}

void HumEngine::processBlock (const float* srcL, const float* srcR, float* dstL, float* dstR, int n) noexcept
{
    const bool stereo = dstL != dstR;

    // Refused blocks still deliver audio: passThroughRefused copies what it can and zero-fills the
    // rest.
    if (! prepared || n > static_cast<int> (maxBlock))
    {
        reject();
        passThroughRefused (srcL, srcR, dstL, dstR, n);
        return;
    }

    // Taken before anything is written: the sources may be the destinations.
    const int sourceFault = firstSourceFault (srcL, srcR, n);
    feedAnalyserInput (srcL, srcR, n);

    // In bypass the input is copied, the generators advance, and the guard checks only for
    // non-finite samples, not magnitude.
    if (current.bypassed)
    {
        runIdle (srcL, srcR, dstL, dstR, n, sourceFault);
        finishBlock (dstL, dstR, n);
        return;
    }

    const bool wasMuted = muted;

    // A mix of exactly 0 snaps the mix smoother and previousMix to 0, so a later nonzero mix
    // starts at its value with no fade-in.
    if (current.humMix == 0.0f)
    {
        smoother (mixSmoother).setCurrentAndTarget (0.0f);
        previousMix = 0.0f;
        runIdle (srcL, srcR, dstL, dstR, n, sourceFault);

        // Only the output is metered, and only if the guard neither was nor became muted; the hum
        // meter is cleared because no hum was added.
        if (! wasMuted && ! muted)
        {
            meters.resetHum();
            measureLevels (nullptr, nullptr, dstL, stereo ? dstR : nullptr, n);
        }

        finishBlock (dstL, dstR, n);
        return;
    }

    // While muted no hum is rendered; the input passes through the guard until ten clean blocks
    // release it.
    if (wasMuted)
    {
        runIdle (srcL, srcR, dstL, dstR, n, sourceFault);
        finishBlock (dstL, dstR, n);
        return;
    }

    updateActivity();
    // The mix smoother is left out here: its target follows the glide rule below.
    for (auto index : { harmonicLevelSmoother, rippleSmoother, hashSmoother, driftAmountSmoother, driftRateSmoother })
        smoother (index).setTarget (current.*kSmoothedFields[static_cast<size_t> (index)]);

    renderHum (n);

    auto& mix = smoother (mixSmoother);
    // Glides only between two nonzero mixes: 0.5 to 0.8 glides, while 0 to 0.5 jumps straight to
    // 0.5.
    if (previousMix != 0.0f && current.humMix > 0.0f)
        mix.setTarget (current.humMix);
    else
        mix.setCurrentAndTarget (current.humMix);

    const auto* humL = buffer (humLBuffer);
    const auto* humR = buffer (humRBuffer);

    if (stereo)
    {
        forEachSmoothed (mix, n, [=] (int i, float m) noexcept
        {
            // The input passes at full level; the hum is added on top, scaled by the mix.
            dstL[i] = m * humL[i] + srcL[i];
            dstR[i] = m * humR[i] + srcR[i];
        });
    }
    else
    {
        forEachSmoothed (mix, n, [=] (int i, float m) noexcept
        {
            // In mono the two hum channels are averaged before mixing.
            dstL[i] = 0.5f * (humL[i] + humR[i]) * m + srcL[i];
        });
    }

    previousMix = current.humMix;
    // The guard runs on the finished mix and also checks the hum buffers for non-finite values.
    guardOutput (sourceFault, dstL, dstR, n);

    // A block the guard muted leaves the published levels as they were.
    if (! muted)
        measureLevels (humL, humR, dstL, stereo ? dstR : nullptr, n);

    finishBlock (dstL, dstR, n);
}

void HumEngine::passThroughRefused (const float* srcL, const float* srcR, float* dstL, float* dstR, int n) noexcept
{
    const int sourceFault = firstSourceFault (srcL, srcR, n);
    // Prepared but too long: 600 samples with maxBlock 512 give 512 copied and 88 zeros;
    // unprepared, all n are copied.
    const int copied = prepared ? std::min (n, static_cast<int> (maxBlock)) : n;

    copyInput (srcL, srcR, dstL, dstR, copied);
    std::fill (dstL + copied, dstL + n, 0.0f);
    if (dstR != dstL)
        std::fill (dstR + copied, dstR + n, 0.0f);

    // withHum false: the hum buffers were not written for this block and are not checked.
    guardOutput (sourceFault, dstL, dstR, n, false);
    flushSubnormals (dstL, n);
    if (dstR != dstL)
        flushSubnormals (dstR, n);
}

void HumEngine::runIdle (const float* srcL, const float* srcR, float* dstL, float* dstR, int n, int sourceFault) noexcept
{
    copyInput (srcL, srcR, dstL, dstR, n);
    // Zeroed hum buffers let guardOutput and the analyser read silence as this block's hum.
    std::fill_n (buffer (humLBuffer), n, 0.0f);
    std::fill_n (buffer (humRBuffer), n, 0.0f);
    advanceIdle (n);
    guardOutput (sourceFault, dstL, dstR, n);
}

void HumEngine::copyInput (const float* srcL, const float* srcR, float* dstL, float* dstR, int n) noexcept
{
    if (srcL != dstL)
        std::copy_n (srcL, n, dstL);
    if (dstR != dstL && srcR != dstR)
        std::copy_n (srcR, n, dstR);
}

void HumEngine::finishBlock (float* dstL, float* dstR, int n) noexcept
{
    // The analyser sees the output before subnormals are flushed.
    feedAnalyserHumAndOutput (dstL, dstR, n);
    flushSubnormals (dstL, n);
    if (dstR != dstL)
        flushSubnormals (dstR, n);
}

//==============================================================================
int HumEngine::firstSourceFault (const float* srcL, const float* srcR, int n) const noexcept
{
    // Returns the first index where either channel is non-finite, or -1 for a clean block.
    for (int i = 0; i < n; ++i)
        if (! std::isfinite (srcL[i]) || ! std::isfinite (srcR[i]))
            return i;
    return -1;
}

void HumEngine::guardOutput (int sourceFault, float* dstL, float* dstR, int n, bool withHum) noexcept
{
    const bool stereo = dstL != dstR;
    const bool limitMagnitude = ! current.bypassed;
    const auto* humL = buffer (humLBuffer);
    const auto* humR = buffer (humRBuffer);

    // The earliest fault of any kind: no bad sample may pass ahead of the one that trips the guard.
    int fault = sourceFault < 0 ? n : sourceFault;
    // Only samples before the source fault are scanned, since that fault already bounds the
    // earliest one.
    for (int i = 0; i < fault; ++i)
    {
        if ((withHum && (! std::isfinite (humL[i]) || ! std::isfinite (humR[i])))
            || isFault (dstL[i], limitMagnitude) || (stereo && isFault (dstR[i], limitMagnitude)))
        {
            fault = i;
            break;
        }
    }

    const bool faultFound = fault < n;

    if (faultFound && ! muted)
    {
        // Entering the mute restarts the fade and the clean-block count.
        muted = true;
        fadeCount = 0;
        cleanBlocks = 0;
    }

    if (! muted)
        return;

    // The block in which the mute begins keeps its samples before the fault; then 64 samples fade out.
    const int start = (faultFound && fadeCount == 0) ? fault : 0;
    // A fault at sample 100 of 256 keeps samples 0..99, fades 100..163 from gain 1 down to 1/64
    // and zeroes 164..255; later muted blocks start at 0 with the fade used up, so they are
    // silent.
    for (int i = start; i < n; ++i)
    {
        float gain = 0.0f;
        if (fadeCount < kGuardFadeSamples)
            gain = 1.0f - static_cast<float> (fadeCount++) * kGuardFadeStep;

        dstL[i] = fadedSample (dstL[i], gain, limitMagnitude);
        if (stereo)
            dstR[i] = fadedSample (dstR[i], gain, limitMagnitude);
    }

    // Any fault while muted restarts the count; after ten fault-free blocks in a row the mute
    // ends, and the next fault fades from gain 1 again.
    cleanBlocks = faultFound ? 0 : cleanBlocks + 1;
    if (cleanBlocks >= kCleanBlocksToRelease)
    {
        muted = false;
        fadeCount = 0;
        cleanBlocks = 0;
    }
}

void HumEngine::measureLevels (const float* humL, const float* humR, const float* outL, const float* outR, int n) noexcept
{
    for (int start = 0; start < n; start += kMeterChunkSamples)
    {
        const int length = std::min (kMeterChunkSamples, n - start);
        const float* outRight = outR != nullptr ? outR + start : nullptr;
        // A null humL means no hum this block: only the output is metered, and humR is never read.
        if (humL != nullptr)
            meters.measureHumAndOutput (humL + start, humR + start, outL + start, outRight, length);
        else
            meters.measureOutput (outL + start, outRight, length);
    }

    // Relaxed stores suffice: each level is a standalone value with no other data tied to it.
    humLevelDb.store (meters.humLevelDb(), std::memory_order_relaxed);
    outputLevelDb.store (meters.outputLevelDb(), std::memory_order_relaxed);
}

void HumEngine::feedAnalyserInput (const float* srcL, const float* srcR, int n) noexcept
{
    // Runs before the block is written, so channel 0 holds the true input even when processing in
    // place.
    if (analyser.isEnabled())
        pushMean (0, srcL, srcR, n);
}

void HumEngine::feedAnalyserHumAndOutput (const float* dstL, const float* dstR, int n) noexcept
{
    if (! analyser.isEnabled())
        return;

    // Channel 1 gets the hum and channel 2 the output; in an idle block the hum buffers hold
    // zeros.
    pushMean (1, buffer (humLBuffer), buffer (humRBuffer), n);
    pushMean (2, dstL, dstR, n);
}

void HumEngine::pushMean (std::size_t channel, const float* left, const float* right, int n) noexcept
{
    const auto count = static_cast<std::size_t> (n);

    if (left == right)
    {
        analyser.pushSamples (channel, left, count); // a mono lane: the mean is the channel itself
        return;
    }

    // inputScratch holds maxBlock samples, and only blocks of at most maxBlock reach the analyser.
    for (std::size_t i = 0; i < count; ++i)
        inputScratch[i] = 0.5f * (left[i] + right[i]);
    analyser.pushSamples (channel, inputScratch.data(), count);
}

} // namespace pellingworth::quorvelle
