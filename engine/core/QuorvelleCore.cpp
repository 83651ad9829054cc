/*
 * The engine core owns the parameter container, the cache, the edit recorder and the linked
 * values. Each listener change goes through the recorder and the linked values into the cache.
 * Each audio block reads the cache to configure two lanes, applies input gains, runs the lanes as
 * linked, mid/side or split stereo in bounded chunks, applies smoothed output gains and replaces
 * non-finite samples. A state replacement runs with the listeners removed, forces every parameter
 * to the tree's value and then re-reads the whole cache.
 */
#include "engine/core/QuorvelleCore.h"

#include "engine/core/ParameterTree.h"
#include "engine/dsp/FloatSafety.h"

#include <cmath>
#include <random>

namespace pellingworth::quorvelle
{
namespace
{
    // Two NaNs count as equal. Without this, NaN != NaN would keep the re-read loop in
    // syncCachedParameters spinning on a parameter that holds NaN.
    bool sameValue (float a, float b) noexcept
    {
        return a == b || (std::isnan (a) && std::isnan (b));
    }
    // All four gain rows share the same ±12 dB range in the table, so inGain1's upper bound serves
    // as the limit for every gain.
    constexpr float kGainLimitDb = parameterSpec (ParamIndex::inGain1).high;
    constexpr float kSilenceFloorDb = -100.0f;
    constexpr float kOutputSmoothingMs = 10.0f;

    float gainForDecibels (float clampedDb) noexcept
    {
        // 0.05 × dB is dB / 20. For example, 6 dB gives 10^0.3 ≈ 1.995 and -12 dB gives about
        // 0.251; at or below the floor the gain is exactly 0.
        return clampedDb > kSilenceFloorDb ? std::pow (10.0f, 0.05f * clampedDb) : 0.0f;
    }

    // Looks up each id in table order, so found[i] belongs to ParamIndex i. An id the container
    // does not know leaves a null entry.
    LinkedValues::Parameters findParameters (const juce::AudioProcessorValueTreeState& state)
    {
        LinkedValues::Parameters found {};

        for (size_t i = 0; i < found.size(); ++i)
            found[i] = state.getParameter (kParameterIds[i]);

        return found;
    }

    uint32_t randomSeed()
    {
        // A new random_device on each call gives each core its own master seed.
        std::random_device device;
        return static_cast<uint32_t> (device());
    }

    // Null on the message thread itself, or when there is no message manager to hold off.
    std::unique_ptr<juce::MessageManagerLock> lockMessageThreadFromElsewhere()
    {
        const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

        // getInstanceWithoutCreating keeps this check from creating a message manager just to ask
        // about it.
        if (messageManager == nullptr || messageManager->isThisTheMessageThread())
            return nullptr;

        // The default MessageManagerLock blocks until the message thread is held. The constructor
        // keeps it from its first member initialiser until it resets it at the end of the body.
        return std::make_unique<juce::MessageManagerLock>();
    }
} // namespace

float decibelsToGainClamped (float decibels) noexcept
{
    auto x = decibels;

    // 20 dB clamps to 12 and gives about 3.98, while -20 clamps to -12 and gives about 0.251. A
    // NaN fails both tests and stays NaN.
    if (x > kGainLimitDb)
        x = kGainLimitDb;
    else if (x < -kGainLimitDb)
        x = -kGainLimitDb;

    return gainForDecibels (x); // NaN fails the comparison and gives 0
}

float clampFiniteOr (float value, float low, float high, float fallback) noexcept
{
    // This check comes first because jlimit's comparisons would hand a NaN back unchanged.
    if (! std::isfinite (value))
        return fallback;

    return juce::jlimit (low, high, value);
}

float smoothingCoefficient (float milliseconds, double sampleRate) noexcept
{
    // The negated comparisons also catch NaN. A coefficient of 1 makes the smoothed gain jump
    // straight to its target.
    if (! (milliseconds > 0.0f) || ! (sampleRate > 0.0))
        return 1.0f;

    const auto samples = milliseconds * 0.001f * static_cast<float> (sampleRate);
    // For example, 10 ms at 48 kHz is 480 samples, giving a coefficient of 1 - exp(-1/480) ≈
    // 0.00208; the gain covers about 63 % of a step in 480 samples.
    return 1.0f - std::exp (-1.0f / samples);
}

//==============================================================================
QuorvelleCore::QuorvelleCore (juce::AudioProcessor& owner)
    : constructionLock (lockMessageThreadFromElsewhere()),
      // No undo manager here: the container would record every value it copies into its tree, host
      // automation included. The recorder puts only the user's changes into the history.
      parameters (owner, nullptr, "Parameters", createParameterLayout()),
      parameterObjects (findParameters (parameters)),
      recorder (parameters, undoManager),
      links (parameterObjects, cache, recorder)
{
    // Copied before the listeners and the cache sync, while the container still holds the layout's
    // defaults.
    defaultState = parameters.copyState();
    // Listeners go on before the cache is read, so a change in between reaches the cache through
    // the listener, and the re-read loop keeps an older read from overwriting it.
    addListeners();
    syncCachedParameters();
    masterSeed.store (randomSeed(), std::memory_order_relaxed);
    // Releases the message thread once the listeners and the cache are in place.
    constructionLock.reset();
}

QuorvelleCore::~QuorvelleCore()
{
    // The linked values go after this on any thread, waiting only for a write in progress on the message thread.
    removeListeners();
}

// Each of the 29 ids gets this core as its listener. ReplacingScope removes them for the length of
// a replacement and adds them back afterwards, so additions and removals must stay paired.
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
    // findParameterIndex does not allocate, so this lookup is usable from an audio thread.
    const auto index = findParameterIndex (parameterId);

    if (index < 0)
        return;

    const auto changed = static_cast<ParamIndex> (index);

    // Only atomics from here on: this may be an audio thread, inside the framework's listener locks.
    const bool byUser = recorder.isUserChange (changed);

    // Only user changes are recorded. byUser is still handed to heard, which keeps it with the
    // pair's request.
    if (byUser)
        recorder.record (changed, newValue);

    links.heard (changed, newValue, byUser);
}

int QuorvelleCore::takeHostValue (int parameterIndex, float plainValue) noexcept
{
    // The index comes from the host as a raw int, so it is range-checked before the cast. Out of
    // range it returns -1, the same result as "no partner".
    if (parameterIndex < 0 || parameterIndex >= kNumParameters)
        return -1;

    return links.followHostValue (static_cast<ParamIndex> (parameterIndex), plainValue);
}

void QuorvelleCore::syncCachedParameters() noexcept
{
    for (size_t i = 0; i < kParameterIds.size(); ++i)
    {
        const auto index = static_cast<ParamIndex> (i);
        auto* parameter = parameters.getParameter (kParameterIds[i]);
        // Reads each parameter through its concrete JUCE type: a bool gives 0 or 1, a choice its
        // index and a float its plain value. A null parameter or one of none of these types reads
        // as the table default.
        const auto read = [parameter, index]
        {
            if (auto* asBool = dynamic_cast<juce::AudioParameterBool*> (parameter))
                return asBool->get() ? 1.0f : 0.0f;
            if (auto* asChoice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
                return static_cast<float> (asChoice->getIndex());
            if (auto* asFloat = dynamic_cast<juce::AudioParameterFloat*> (parameter))
                return asFloat->get();
            return ParameterCache::defaultValue (index);
        };

        // A host change between the read and the store has told the listener already, and the older
        // value stored after it would stay: read until the stored value is still the parameter's.
        auto value = read();
        cache.store (index, value);

        for (auto again = read(); ! sameValue (again, value); again = read())
        {
            value = again;
            cache.store (index, value);
        }
    }
}

void QuorvelleCore::replaceParameterTree (const juce::ValueTree& newParameters)
{
    // Without mirroring the incoming values arrive as they are, whatever order the framework applies them in.
    const ReplacingScope replacing { *this };
    // The container may skip values it thinks are unchanged, so matchParametersToTree follows to
    // force every parameter to the tree.
    parameters.replaceState (newParameters);
    matchParametersToTree();
    clearHistory();
}

// The write guard is taken in the initialiser before the depth is touched. A nested scope on the
// same thread re-enters the recursive guard, and only the outermost scope removes the listeners;
// replacingDepth is changed only while the guard is held.
QuorvelleCore::ReplacingScope::ReplacingScope (QuorvelleCore& owner)
    : core (owner), writeLock (owner.links.writeGuard())
{
    if (core.replacingDepth++ == 0)
        core.removeListeners();
}

QuorvelleCore::ReplacingScope::~ReplacingScope()
{
    // Only the outermost scope restores. writeLock is a member, so it is still held in this body,
    // as replaced() requires.
    if (core.replacingDepth == 1)
    {
        // Listeners first: a host change from now on reaches the cache through them, one before it through
        // the re-read.
        core.links.replaced();
        core.addListeners();
        core.syncCachedParameters();
    }

    --core.replacingDepth;
}

void QuorvelleCore::matchParametersToTree()
{
    // The container skips a value it takes for unchanged, and its idea of the current value can lag
    // behind a parameter the host set; afterwards every parameter must read exactly the tree's value.
    for (const auto* id : kParameterIds)
    {
        auto* parameter = parameters.getParameter (id);
        const auto child = ParameterTree::findChild (parameters.state, id);

        if (parameter == nullptr || ! child.isValid())
            continue;

        // The tree's plain value is converted to the parameter's normalised 0..1 range before it
        // is compared.
        const auto target = parameter->convertTo0to1 (static_cast<float> (child.getProperty (ParameterTree::valueProperty)));

        // The comparison is exact. When called from replaceParameterTree the listeners are off, so
        // the cache picks these values up in the scope's closing re-read.
        if (parameter->getValue() != target)
            parameter->setValueNotifyingHost (target);
    }
}

//==============================================================================
LaneSettings QuorvelleCore::buildLaneSettings (int lane) const noexcept
{
    LaneSettings settings;
    // This is the master bypass only; process adds each lane's own enable on top.
    settings.bypassed = cache.getBool (ParamIndex::bypass);
    settings.driftEnabled = true;
    settings.harmonicDensity = 0;
    // The cached index is clamped again to the table's range before it is narrowed to uint8_t.
    const auto choice = [this] (ParamIndex index)
    { return static_cast<uint8_t> (juce::jlimit (0, static_cast<int> (parameterSpec (index).high), cache.getChoice (index))); };
    settings.character = choice (ParamIndex::character);
    settings.region = choice (ParamIndex::region);
    settings.driftShape = 0;
    settings.humMix = 1.0f;
    settings.driftRateHz = 0.12f;
    settings.hashDensity = 0.5f;
    settings.harmonicLevel = 0.65f;
    settings.oddEvenBalance = 0.0f;
    settings.decorrelation = 0.0f;

    // Lane 0 always reads the lane-1 parameters. While link is on, lane 1 reads them too, so
    // linked lanes play equal values even before their partners are written.
    const bool laneOneIds = lane == 0 || cache.getBool (ParamIndex::link);
    const auto pick = [laneOneIds] (ParamIndex first, ParamIndex second) { return laneOneIds ? first : second; };
    const auto read = [this] (ParamIndex index)
    {
        const auto& spec = parameterSpec (index);
        // The cache keeps floats as they were given, so values are clamped here. For example, a
        // hum level of 5 reads as 0 dB, and a NaN reads as the default -30.
        return clampFiniteOr (cache.getFloat (index), spec.low, spec.high, spec.defaultValue);
    };

    settings.humLevelDb = read (pick (ParamIndex::humLevel1, ParamIndex::humLevel2));
    settings.brightness = read (pick (ParamIndex::brightness1, ParamIndex::brightness2));
    settings.warmth = read (pick (ParamIndex::warmth1, ParamIndex::warmth2));
    settings.driftAmount = read (pick (ParamIndex::driftAmount1, ParamIndex::driftAmount2));
    settings.rippleAmount = read (pick (ParamIndex::rippleAmount1, ParamIndex::rippleAmount2));
    settings.hashAmount = read (pick (ParamIndex::hashAmount1, ParamIndex::hashAmount2));
    // These two have no lane partner, and both lanes read the same value.
    settings.stereoSpread = read (ParamIndex::stereoSpread);
    settings.mismatchAmount = read (ParamIndex::mismatchAmount);
    settings.seed = getMasterSeed();
    return settings;
}

float QuorvelleCore::getFloatParameter (juce::StringRef id, float fallback) const
{
    // This reads the live parameter, not the cache. A choice, a switch or an unknown id gives the
    // fallback.
    if (auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (parameters.getParameter (id)))
        return parameter->get();

    return fallback;
}

const char* QuorvelleCore::getLanePartner (juce::StringRef id) noexcept
{
    // For example, "humLevel1" gives "humLevel2" and "laneEnable2" gives "laneEnable1", while an
    // unpaired id such as "link" gives nullptr.
    for (const auto& pair : kLanePairs)
    {
        if (id == juce::StringRef (parameterId (pair.lane1)))
            return parameterId (pair.lane2);

        if (id == juce::StringRef (parameterId (pair.lane2)))
            return parameterId (pair.lane1);
    }

    return nullptr;
}

//==============================================================================
float QuorvelleCore::outputGainTarget (ParamIndex gain) const noexcept
{
    // This reads only the gain itself, not link or auto gain. A NaN falls back to 0 dB, which is
    // unity gain.
    return gainForDecibels (clampFiniteOr (cache.getFloat (gain), -kGainLimitDb, kGainLimitDb, 0.0f));
}

void QuorvelleCore::prepare (double newSampleRate, int newMaximumBlockSize)
{
    // Invalid settings leave the core unprepared, with maximumBlockSize at 0, so process returns
    // at once.
    if (! std::isfinite (newSampleRate) || newSampleRate <= 0.0 || newMaximumBlockSize <= 0)
    {
        maximumBlockSize = 0;
        prepared.store (false, std::memory_order_release);
        return;
    }

    sampleRate = newSampleRate;
    blockSize = newMaximumBlockSize;
    maximumBlockSize = newMaximumBlockSize;

    {
        // The analyser guard is held across the lane prepares, so readAnalysers and
        // updateAnalysers, which only try the lock, never read a lane mid-prepare.
        const std::lock_guard<std::recursive_mutex> analysersStill (analyserGuard);
        lane1.prepare (newSampleRate, static_cast<uint32_t> (newMaximumBlockSize));
        lane2.prepare (newSampleRate, static_cast<uint32_t> (newMaximumBlockSize));

        // Preparing a lane switches its analyser off; an open editor still wants it.
        if (analysersWanted.load (std::memory_order_relaxed))
        {
            lane1.getAnalyser().setEnabled (true);
            lane2.getAnalyser().setEnabled (true);
        }
    }

    // Sized to the largest block; process rejects larger blocks, so runLanes' scratch indices stay
    // in range.
    midScratch.assign (static_cast<size_t> (newMaximumBlockSize), 0.0f);
    sideScratch.assign (static_cast<size_t> (newMaximumBlockSize), 0.0f);

    outputSmoothing = smoothingCoefficient (kOutputSmoothingMs, newSampleRate);
    // The smoothing starts from each gain's own value, with no ramp from an old one.
    outputGain1 = outputGainTarget (ParamIndex::outGain1);
    outputGain2 = outputGainTarget (ParamIndex::outGain2);

    snapRequest.store (false, std::memory_order_relaxed);
    // Stored last with release order, so a thread that loads it with acquire and sees true also
    // sees every field set above.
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

    lane1.setParameters (buildLaneSettings (0));
    lane1.reset();
    lane2.setParameters (buildLaneSettings (1));
    lane2.reset();

    // As in prepare, the smoothed gains jump to their targets and any pending snap is dropped.
    outputGain1 = outputGainTarget (ParamIndex::outGain1);
    outputGain2 = outputGainTarget (ParamIndex::outGain2);
    snapRequest.store (false, std::memory_order_relaxed);
}

void QuorvelleCore::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto channels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    // An unprepared core, more than two channels or a block larger than the prepared size leaves
    // the buffer as the host gave it.
    if (! isPrepared() || channels < 1 || channels > 2 || numSamples < 0 || numSamples > maximumBlockSize)
        return;

    // The exchange uses the request once and snaps only outputGain1. Acquire order makes a
    // snapGain stored before a releasing store of the request visible here.
    if (snapRequest.exchange (false, std::memory_order_acquire))
        outputGain1 = snapGain.load (std::memory_order_relaxed);

    // A mono buffer runs as if linked, so only lane 1 processes it.
    const bool linkedOrMono = cache.getBool (ParamIndex::link) || channels < 2;
    auto laneOneSettings = buildLaneSettings (0);
    auto laneTwoSettings = buildLaneSettings (1);
    const bool masterBypass = laneOneSettings.bypassed;
    const bool laneOneEnabled = cache.getBool (ParamIndex::laneEnable1);
    // When linked or mono, lane 2's enable follows lane 1's, matching the single lane that runs.
    const bool laneTwoEnabled = linkedOrMono ? laneOneEnabled : cache.getBool (ParamIndex::laneEnable2);
    laneOneSettings.bypassed = masterBypass || ! laneOneEnabled;
    laneTwoSettings.bypassed = masterBypass || ! laneTwoEnabled;

    lane1.setParameters (laneOneSettings);

    // Lane 2 takes its settings only when it will process audio.
    if (! linkedOrMono && channels == 2)
        lane2.setParameters (laneTwoSettings);

    // An empty block still updates the lane settings but processes no audio.
    if (numSamples == 0)
        return;

    // With master bypass the lanes still run (bypassed) so their generators keep time; only the gains are skipped.
    if (! masterBypass)
        applyInputGains (buffer);

    runLanes (buffer, linkedOrMono);

    if (! masterBypass)
        applyOutputGains (buffer);

    // A lane that is off passes the host's samples at any size, so the output gain or the mid/side
    // sums can carry one near the float limit past it; the lanes' guards have run by then.
    for (int channel = 0; channel < channels; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
            samples[i] = finiteOr (samples[i], 0.0f);
    }
}

void QuorvelleCore::runLanes (juce::AudioBuffer<float>& buffer, bool linkedOrMono) noexcept
{
    const auto channels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();
    auto* left = buffer.getWritePointer (0);
    auto* right = channels > 1 ? buffer.getWritePointer (1) : nullptr;
    // Mid/side applies only to unlinked stereo; process has already limited channels to two.
    const bool midSide = ! linkedOrMono && cache.getBool (ParamIndex::msMode);

    if (midSide)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // Halving keeps the round trip exact: L = 1 and R = 0 give mid 0.5 and side 0.5, and
            // mid ± side gives back 1 and 0.
            midScratch[static_cast<size_t> (i)] = (left[i] + right[i]) * 0.5f;
            sideScratch[static_cast<size_t> (i)] = (left[i] - right[i]) * 0.5f;
        }
    }

    // The engines take a bounded number of samples per call; larger host blocks go through in chunks.
    constexpr auto chunk = static_cast<int> (HumEngine::kMaxBlockSamples);

    for (int start = 0; start < numSamples; start += chunk)
    {
        // Every chunk is full-sized except the last, which takes the remainder.
        const auto count = std::min (chunk, numSamples - start);

        if (linkedOrMono)
        {
            // Linked stereo runs both channels through lane 1 in place, and lane 2 stays idle.
            if (right != nullptr)
                lane1.processStereo (left + start, right + start, left + start, right + start, count);
            else
                lane1.processMono (left + start, left + start, count);
        }
        else if (midSide)
        {
            // Lane 1 processes the mid signal and lane 2 the side signal, both in the scratch
            // buffers.
            lane1.processMono (midScratch.data() + start, midScratch.data() + start, count);
            lane2.processMono (sideScratch.data() + start, sideScratch.data() + start, count);
        }
        else
        {
            lane1.processMono (left + start, left + start, count);
            lane2.processMono (right + start, right + start, count);
        }
    }

    if (midSide)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto mid = midScratch[static_cast<size_t> (i)];
            const auto side = sideScratch[static_cast<size_t> (i)];
            // Converts back to left/right, overwriting the host's channels.
            left[i] = mid + side;
            right[i] = mid - side;
        }
    }
}

QuorvelleCore::GainTargets QuorvelleCore::gainTargets (ParamIndex gainLink, ParamIndex autoGain, ParamIndex gain1,
                                                       ParamIndex gain2, int channels) const noexcept
{
    // Gains are linked by the global link, by the gain's own link or by a mono buffer. When
    // linked, the second gain copies the first.
    const bool linkedGains = cache.getBool (ParamIndex::link) || cache.getBool (gainLink) || channels < 2;
    // With auto gain on, both targets are unity whatever the gain values are.
    const bool unity = cache.getBool (autoGain);

    GainTargets targets;
    targets.midSide = cache.getBool (ParamIndex::msMode) && ! linkedGains && channels == 2;
    targets.first = unity ? 1.0f : decibelsToGainClamped (cache.getFloat (gain1));
    // For example, with every link off, gain1 at 6 dB and gain2 at -6 dB give targets of about
    // 1.995 and 0.501.
    targets.second = linkedGains ? targets.first : (unity ? 1.0f : decibelsToGainClamped (cache.getFloat (gain2)));
    return targets;
}

void QuorvelleCore::applyInputGains (juce::AudioBuffer<float>& buffer) const noexcept
{
    const auto channels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();
    const auto [gain1, gain2, midSideGains] = gainTargets (ParamIndex::inGainLink, ParamIndex::inAutoGain,
                                                           ParamIndex::inGain1, ParamIndex::inGain2, channels);

    auto* left = buffer.getWritePointer (0);

    // Input gains are applied unsmoothed, changing in one step at block boundaries, unlike the
    // output gains.
    if (channels == 1)
    {
        juce::FloatVectorOperations::multiply (left, gain1, numSamples);
        return;
    }

    auto* right = buffer.getWritePointer (1);

    if (! midSideGains)
    {
        juce::FloatVectorOperations::multiply (left, gain1, numSamples);
        juce::FloatVectorOperations::multiply (right, gain2, numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // Mid is scaled by gain1 and side by gain2 before recombining; both sums are taken from
        // the samples before either channel is overwritten.
        const auto mid = (left[i] + right[i]) * 0.5f * gain1;
        const auto side = (left[i] - right[i]) * 0.5f * gain2;
        left[i] = mid + side;
        right[i] = mid - side;
    }
}

void QuorvelleCore::applyOutputGains (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto channels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();
    const auto [target1, target2, midSideGains] = gainTargets (ParamIndex::outGainLink, ParamIndex::outAutoGain,
                                                               ParamIndex::outGain1, ParamIndex::outGain2, channels);

    auto* left = buffer.getWritePointer (0);
    auto* right = channels > 1 ? buffer.getWritePointer (1) : nullptr;
    const bool midSide = midSideGains; // a lambda may not capture a structured binding (C++17)

    // Each call scales one sample index, mono, mid/side or left/right, using the gains it is
    // given.
    const auto scale = [=] (int i, float gain1, float gain2) noexcept
    {
        if (right == nullptr)
        {
            left[i] *= gain1;
        }
        else if (midSide)
        {
            // Both sums are read from the samples before either channel is written back.
            const auto side = (left[i] - right[i]) * 0.5f * gain2;
            const auto mid = (left[i] + right[i]) * 0.5f * gain1;
            left[i] = mid + side;
            right[i] = mid - side;
        }
        else
        {
            left[i] *= gain1;
            right[i] *= gain2;
        }
    };

    // A gain that one more smoothing step would leave unchanged stays at its value for the whole block
    // (settled, or stalled a float step from its target): the block is scaled without the recurrence.
    const auto settled = [this] (float gain, float target) noexcept
    {
        return gain + (target - gain) * outputSmoothing == gain;
    };

    // The fast path needs both gains settled; otherwise both are stepped every sample.
    if (settled (outputGain1, target1) && settled (outputGain2, target2))
    {
        const float gain1 = outputGain1;
        const float gain2 = outputGain2;
        for (int i = 0; i < numSamples; ++i)
            scale (i, gain1, gain2);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // One-pole step per sample: a gain of 1 heading for 2 with a coefficient of 0.00208
        // reaches 1.00208 after one sample.
        outputGain1 += (target1 - outputGain1) * outputSmoothing;
        outputGain2 += (target2 - outputGain2) * outputSmoothing;
        scale (i, outputGain1, outputGain2);
    }
}

//==============================================================================
float QuorvelleCore::getHumLevelDb (int lane) const noexcept
{
    // Lane 0 selects lane1, and any other value selects lane2.
    return (lane == 0 ? lane1 : lane2).getHumLevelDb();
}

float QuorvelleCore::getOutputLevelDb (int lane) const noexcept
{
    return (lane == 0 ? lane1 : lane2).getOutputLevelDb();
}

QuorvelleCore::AnalyserReader::AnalyserReader (QuorvelleCore& owner, std::unique_lock<std::recursive_mutex> heldLock) noexcept
    : core (owner), lock (std::move (heldLock))
{
}

SpectrumAnalyzer::Snapshot QuorvelleCore::AnalyserReader::getSnapshot (int lane) const noexcept
{
    // A reader that did not get the guard returns an empty snapshot.
    return isHeld() ? core.getLane (lane).getAnalyser().getSnapshot() : SpectrumAnalyzer::Snapshot {};
}

QuorvelleCore::AnalyserReader QuorvelleCore::readAnalysers()
{
    // try_to_lock never blocks. While a prepare or an enable change holds the guard, the reader
    // comes back unheld.
    return { *this, std::unique_lock<std::recursive_mutex> (analyserGuard, std::try_to_lock) };
}

void QuorvelleCore::setAnalysersEnabled (bool enabled)
{
    // Under the guard, so a prepare on another thread sees the wish and the flags change together.
    const std::lock_guard<std::recursive_mutex> analysersStill (analyserGuard);
    // Stored so that prepare, which switches the analysers off, can switch them back on.
    analysersWanted.store (enabled, std::memory_order_relaxed);
    lane1.getAnalyser().setEnabled (enabled);
    lane2.getAnalyser().setEnabled (enabled);
}

void QuorvelleCore::activateAnalyserChannel (std::size_t channel)
{
    // The same channel is marked active on both lanes' analysers; this step runs without the
    // analyser guard.
    lane1.getAnalyser().setChannelActive (channel, true);
    lane2.getAnalyser().setChannelActive (channel, true);
}

void QuorvelleCore::updateAnalysers()
{
    // Skips the update when the guard is busy or the core is unprepared; the reader releases the
    // guard when the function returns.
    const auto reader = readAnalysers();

    if (! reader.isHeld() || ! isPrepared())
        return;

    lane1.getAnalyser().update();
    lane2.getAnalyser().update();
}
} // namespace pellingworth::quorvelle
