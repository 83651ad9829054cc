/*
 * Owns the plugin's parameter tree and keeps a plain-value cache of it, filled by the listener
 * callback and by syncCachedParameters. While the link parameter is on, a change to either lane's
 * parameter is copied to its partner. The mirroring flag and a tolerance check stop the copied
 * change from bouncing back. buildLaneSettings reads only the cache to fill a lane's settings.
 * prepare, release and reset handle the output gain smoothing and scratch buffers, which need a
 * valid rate and block size.
 */
#include "engine/QuorvelleCore.h"

#include <cmath>
#include <random>

namespace pellingworth::quorvelle
{
namespace
{
    constexpr float kMirrorTolerance = 0.00001f;
    constexpr float kGainLimitDb = 12.0f;
    constexpr float kSilenceFloorDb = -100.0f;
    constexpr float kOutputSmoothingMs = 10.0f;

    float gainForDecibels (float clampedDb) noexcept
    {
        // Returns zero at or below −100 dB, and also for NaN because the comparison fails.
        return clampedDb > kSilenceFloorDb ? std::pow (10.0f, 0.05f * clampedDb) : 0.0f;
    }

    uint32_t randomSeed()
    {
        std::random_device device;
        return static_cast<uint32_t> (device());
    }
} // namespace

float decibelsToGainClamped (float decibels) noexcept
{
    auto x = decibels;

    // 20 dB is limited to 12 dB, giving a gain of about 3.98.
    if (x > kGainLimitDb)
        x = kGainLimitDb;
    else if (x < -kGainLimitDb)
        x = -kGainLimitDb;

    return gainForDecibels (x); // NaN fails the comparison and gives 0
}

float clampFiniteOr (float value, float low, float high, float fallback) noexcept
{
    if (! std::isfinite (value))
        return fallback;

    // juce::jlimit takes its bounds first, unlike this function's own argument order.
    return juce::jlimit (low, high, value);
}

// Unlike the pan core's coefficient, this returns the step fraction, not the pole. 10 ms at 48000
// Hz is 480 samples, giving about 0.00208. Zero, NaN or negative inputs give 1, which means no
// smoothing.
float smoothingCoefficient (float milliseconds, double sampleRate) noexcept
{
    if (! (milliseconds > 0.0f) || ! (sampleRate > 0.0))
        return 1.0f;

    const auto samples = milliseconds * 0.001f * static_cast<float> (sampleRate);
    return 1.0f - std::exp (-1.0f / samples);
}

//==============================================================================
QuorvelleCore::QuorvelleCore (juce::AudioProcessor& owner)
    : parameters (owner, &undoManager, "Parameters", createParameterLayout())
{
    // The default state is copied before any listener is attached, so it holds the layout's
    // defaults. The cache is filled only after listeners are attached, so a change in between
    // still reaches it.
    defaultState = parameters.copyState();
    addListeners();
    syncCachedParameters();
    masterSeed.store (randomSeed(), std::memory_order_relaxed);
}

QuorvelleCore::~QuorvelleCore()
{
    removeListeners();
}

void QuorvelleCore::addListeners()
{
    for (const auto* id : kParameterIds)
        parameters.addParameterListener (id, this);
}

void QuorvelleCore::removeListeners()
{
    for (const auto* id : kParameterIds)
        parameters.removeParameterListener (id, this);
}

//==============================================================================
void QuorvelleCore::parameterChanged (const juce::String& parameterId, float newValue)
{
    // Ids outside kParameterIds are ignored. newValue is the plain value, which is what the cache
    // holds.
    const auto index = findParameterIndex (parameterId);

    if (index < 0)
        return;

    const auto changed = static_cast<ParamIndex> (index);
    cache.store (changed, newValue);

    // The link parameter itself is never mirrored. Turning it on copies lane 1 over lane 2;
    // turning it off copies nothing.
    if (changed == ParamIndex::link)
    {
        if (newValue >= 0.5f)
            copyLaneOneToLaneTwo();

        return;
    }

    if (cache.getBool (ParamIndex::link))
        mirrorToPartner (changed, newValue);
}

void QuorvelleCore::mirrorToPartner (ParamIndex changed, float plainValue)
{
    const char* partnerId = getLanePartner (parameterId (changed));

    if (partnerId == nullptr)
        return;

    auto* partner = parameters.getParameter (partnerId);

    if (partner == nullptr)
        return;

    // The plain value is converted with the partner's own range, so the two lanes may use
    // different ranges.
    const auto target = partner->convertTo0to1 (plainValue);

    // Setting the partner calls back into parameterChanged for the partner. This check, and the
    // flag below, stop the value from being sent back.
    if (std::abs (partner->getValue() - target) <= kMirrorTolerance)
        return;

    // exchange returns the previous flag, so a mirror already in progress makes this call return
    // without writing.
    if (mirroring.exchange (true, std::memory_order_acquire))
        return;

    partner->setValueNotifyingHost (target);
    mirroring.store (false, std::memory_order_release);
}

void QuorvelleCore::copyLaneOneToLaneTwo()
{
    // The flag is held for the whole copy, so the listener calls raised by each destination write
    // do not mirror back into lane 1.
    if (mirroring.exchange (true, std::memory_order_acquire))
        return;

    for (const auto& pair : kLanePairs)
    {
        auto* source = parameters.getParameter (parameterId (pair.lane1));
        auto* destination = parameters.getParameter (parameterId (pair.lane2));

        if (source == nullptr || destination == nullptr)
            continue;

        // The source's normalised value goes out to plain and back into the destination's range.
        const auto target = destination->convertTo0to1 (source->convertFrom0to1 (source->getValue()));

        if (std::abs (destination->getValue() - target) > kMirrorTolerance)
            destination->setValueNotifyingHost (target);
    }

    mirroring.store (false, std::memory_order_release);
}

void QuorvelleCore::syncCachedParameters() noexcept
{
    for (size_t i = 0; i < kParameterIds.size(); ++i)
    {
        const auto index = static_cast<ParamIndex> (i);
        auto* parameter = parameters.getParameter (kParameterIds[i]);
        // Each value is converted by parameter type: a bool becomes 0 or 1, a choice its index, a
        // float its value. A missing or other kind of parameter keeps the cache default. Index i
        // must match the ParamIndex order.
        auto value = ParameterCache::defaultValue (index);

        if (auto* asBool = dynamic_cast<juce::AudioParameterBool*> (parameter))
            value = asBool->get() ? 1.0f : 0.0f;
        else if (auto* asChoice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
            value = static_cast<float> (asChoice->getIndex());
        else if (auto* asFloat = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            value = asFloat->get();

        cache.store (index, value);
    }
}

void QuorvelleCore::replaceParameterTree (const juce::ValueTree& newParameters)
{
    // Without the listener the incoming values arrive unmirrored, whatever order the framework applies them in.
    removeListeners();
    parameters.replaceState (newParameters);
    // The cache is refreshed from the new tree because no callbacks updated it during the replace.
    syncCachedParameters();
    addListeners();
}

//==============================================================================
LaneSettings QuorvelleCore::buildLaneSettings (int lane) const noexcept
{
    LaneSettings settings;
    settings.bypassed = cache.getBool (ParamIndex::bypass);
    settings.driftEnabled = true;
    settings.harmonicDensity = 0;
    settings.character = static_cast<uint8_t> (juce::jlimit (0, 2, cache.getChoice (ParamIndex::character)));
    settings.region = static_cast<uint8_t> (juce::jlimit (0, 1, cache.getChoice (ParamIndex::region)));
    settings.driftShape = 0;
    settings.humMix = 1.0f;
    settings.driftRateHz = 0.12f;
    settings.hashDensity = 0.5f;
    settings.harmonicLevel = 0.65f;
    settings.oddEvenBalance = 0.0f;
    settings.decorrelation = 0.0f;

    // While linked, both lanes read lane 1's values, so lane 2 matches even before its own
    // parameters have caught up.
    const bool laneOneIds = lane == 0 || cache.getBool (ParamIndex::link);
    const auto pick = [laneOneIds] (ParamIndex first, ParamIndex second) { return laneOneIds ? first : second; };
    // A non-finite cached value falls back to the given default, and a finite one is clamped. A
    // hum level of −80 dB becomes −60 dB, and NaN becomes −30 dB.
    const auto read = [this] (ParamIndex index, float fallback, float low, float high)
    { return clampFiniteOr (cache.getFloat (index), low, high, fallback); };

    settings.humLevelDb = read (pick (ParamIndex::humLevel1, ParamIndex::humLevel2), -30.0f, -60.0f, 0.0f);
    settings.brightness = read (pick (ParamIndex::brightness1, ParamIndex::brightness2), 0.0f, -1.0f, 1.0f);
    settings.warmth = read (pick (ParamIndex::warmth1, ParamIndex::warmth2), 0.0f, 0.0f, 1.0f);
    settings.driftAmount = read (pick (ParamIndex::driftAmount1, ParamIndex::driftAmount2), 0.15f, 0.0f, 1.0f);
    settings.rippleAmount = read (pick (ParamIndex::rippleAmount1, ParamIndex::rippleAmount2), 0.5f, 0.0f, 1.0f);
    settings.hashAmount = read (pick (ParamIndex::hashAmount1, ParamIndex::hashAmount2), 0.2f, 0.0f, 1.0f);
    settings.stereoSpread = read (ParamIndex::stereoSpread, 0.2f, 0.0f, 1.0f);
    settings.mismatchAmount = read (ParamIndex::mismatchAmount, 0.1f, 0.0f, 1.0f);
    settings.seed = getMasterSeed();
    return settings;
}

float QuorvelleCore::getFloatParameter (juce::StringRef id, float fallback) const
{
    // Returns the fallback when the id is absent or not a float parameter.
    if (auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (parameters.getParameter (id)))
        return parameter->get();

    return fallback;
}

const char* QuorvelleCore::getLanePartner (juce::StringRef id) noexcept
{
    for (const auto& pair : kLanePairs)
    {
        if (id == juce::StringRef (parameterId (pair.lane1)))
            return parameterId (pair.lane2);

        if (id == juce::StringRef (parameterId (pair.lane2)))
            return parameterId (pair.lane1);
    }

    // Ids found in no lane pair have no partner.
    return nullptr;
}

//==============================================================================
float QuorvelleCore::outputGainTarget (ParamIndex gain) const noexcept
{
    // A non-finite cached value counts as 0 dB, which is unity gain.
    return gainForDecibels (clampFiniteOr (cache.getFloat (gain), -kGainLimitDb, kGainLimitDb, 0.0f));
}

void QuorvelleCore::prepare (double newSampleRate, int newMaximumBlockSize)
{
    // Invalid arguments mark the core unprepared but leave the earlier rate and block size as they
    // were.
    if (! std::isfinite (newSampleRate) || newSampleRate <= 0.0 || newMaximumBlockSize <= 0)
    {
        maximumBlockSize = 0;
        prepared.store (false, std::memory_order_release);
        return;
    }

    sampleRate = newSampleRate;
    blockSize = newMaximumBlockSize;
    maximumBlockSize = newMaximumBlockSize;

    // The scratch buffers are allocated here, sized to the largest block.
    midScratch.assign (static_cast<size_t> (newMaximumBlockSize), 0.0f);
    sideScratch.assign (static_cast<size_t> (newMaximumBlockSize), 0.0f);

    outputSmoothing = smoothingCoefficient (kOutputSmoothingMs, newSampleRate);
    // The output gains start at their targets, so the first block does not ramp.
    outputGain1 = outputGainTarget (ParamIndex::outGain1);
    outputGain2 = outputGainTarget (ParamIndex::outGain2);

    snapRequest.store (false, std::memory_order_relaxed);
    // Stored last with release ordering, after all the state it guards.
    prepared.store (true, std::memory_order_release);
}

void QuorvelleCore::release() noexcept
{
    prepared.store (false, std::memory_order_release);
    maximumBlockSize = 0;
}

void QuorvelleCore::reset() noexcept
{
    if (! isPrepared())
        return;

    // Snaps the output gains to their targets and drops any pending snap request.
    outputGain1 = outputGainTarget (ParamIndex::outGain1);
    outputGain2 = outputGainTarget (ParamIndex::outGain2);
    snapRequest.store (false, std::memory_order_relaxed);
}
} // namespace pellingworth::quorvelle
