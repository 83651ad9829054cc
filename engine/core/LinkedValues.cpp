#include "engine/core/LinkedValues.h"

#include "engine/core/ParameterTree.h"

#include <cmath>
#include <optional>

namespace pellingworth::quorvelle
{
namespace
{
    constexpr float kMirrorTolerance = 0.00001f;
    constexpr int kPollMs = 20;
    // How many of the message loop's polling turns a host has to hand back a write it met in a restore: it
    // passes the write on with its next audio block or its next turn, well inside this.
    constexpr uint64_t kHandBackTurns = 10;

    constexpr uint64_t kWaiting = 1u;
    constexpr uint64_t kSecondLeads = 2u;
    constexpr uint64_t kByUser = 4u;
    constexpr uint64_t kPairBits = 4u;
    constexpr uint64_t kPairMask = (1u << kPairBits) - 1u;

    constexpr uint64_t pairShift (size_t row) noexcept { return static_cast<uint64_t> (row) * kPairBits; }
    constexpr uint32_t bitOf (ParamIndex index) noexcept { return 1u << static_cast<uint32_t> (index); }

    // The refusals of writes handed back: parameter bits in the low word, turns left in the high word.
    constexpr uint64_t kTurnsShift = 32u;
    constexpr uint64_t kRefusedMask = (uint64_t { 1 } << kTurnsShift) - 1u;

    static_assert (kNumParameters <= 32, "one bit per parameter fits a word");

    constexpr bool sharesRange (ParamIndex a, ParamIndex b) noexcept
    {
        const auto& first = parameterSpec (a);
        const auto& second = parameterSpec (b);
        return first.kind == second.kind && first.low == second.low && first.high == second.high && first.step == second.step
            && first.skew == second.skew;
    }

    float plainOf (const juce::RangedAudioParameter& parameter) noexcept
    {
        return parameter.convertFrom0to1 (parameter.getValue());
    }
} // namespace

constexpr std::array<LinkedValues::Pair, LinkedValues::kNumPairs> LinkedValues::pairs = []
{
    std::array<Pair, kNumPairs> rows {};

    for (size_t i = 0; i < kNumLanePairs; ++i)
        rows[i] = { ParamIndex::link, kLanePairs[i].lane1, kLanePairs[i].lane2 };

    rows[kNumLanePairs] = { ParamIndex::inGainLink, ParamIndex::inGain1, ParamIndex::inGain2 };
    rows[kNumLanePairs + 1] = { ParamIndex::outGainLink, ParamIndex::outGain1, ParamIndex::outGain2 };
    return rows;
}();

static_assert (LinkedValues::Parameters {}.size() == kNumParameters);

//==============================================================================
/** Wakes the message thread: at once for changes made there, by polling for the others (an audio thread may
    not post a message). It is deleted on the message thread, so none of its callbacks outlives it. */
class LinkedValues::Pump final : private juce::Timer, private juce::AsyncUpdater
{
public:
    explicit Pump (LinkedValues& owner) : links (&owner) { startTimer (kPollMs); }
    ~Pump() override { cancelPendingUpdate(); }

    void wake()
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            triggerAsyncUpdate();
    }

    /** Any thread: returns once no callback is writing; none starts afterwards. */
    void detach()
    {
        stopTimer();
        cancelPendingUpdate();
        const std::lock_guard<std::mutex> running (callbackGuard);
        links = nullptr;
    }

private:
    // Only the timer counts the turns a write may take to come back: the updates come whenever a change is made.
    void timerCallback() override { run (true); }
    void handleAsyncUpdate() override { run (false); }

    void run (bool polling)
    {
        const std::lock_guard<std::mutex> running (callbackGuard);

        if (links == nullptr)
            return;

        if (polling)
            links->handBackTurnEnds();

        links->turnBegins();
        links->applyPending();
    }

    std::mutex callbackGuard;
    LinkedValues* links;
};

//==============================================================================
LinkedValues::LinkedValues (const Parameters& parametersToUse, ParameterCache& cacheToUse, UserEditRecorder& recorderToUse)
    : parameters (parametersToUse), cache (cacheToUse), recorder (recorderToUse), pump (std::make_unique<Pump> (*this))
{
}

LinkedValues::~LinkedValues()
{
    pump->detach();

    // Its timer and message belong to the message thread; another thread hands it over instead of waiting.
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager != nullptr && ! messageManager->isThisTheMessageThread())
        juce::MessageManager::callAsync ([last = std::shared_ptr<Pump> (std::move (pump))] {});
}

//==============================================================================
void LinkedValues::heard (ParamIndex changed, float plainValue, bool byUser) noexcept
{
    const auto bit = bitOf (changed);

    // Written before a restore and handed back after it: the restore's value stands.
    if (isHandedBack (changed, plainValue))
    {
        pendingReverts.fetch_or (bit, std::memory_order_release);
        pump->wake();
        return;
    }

    if ((written.load (std::memory_order_acquire) & bit) != 0)
    {
        if (matchesWrite (changed, plainValue))
        {
            // Our own write never leads; while another change waits, that one's value already plays.
            for (size_t row = 0; row < pairs.size(); ++row)
                if ((pairs[row].first == changed || pairs[row].second == changed)
                    && ((pendingPairs.load (std::memory_order_relaxed) >> pairShift (row)) & kWaiting) != 0)
                    return;

            cache.store (changed, plainValue);
            return;
        }

        written.fetch_and (~bit, std::memory_order_relaxed);
    }

    pendingReverts.fetch_and (~bit, std::memory_order_relaxed);
    cache.store (changed, plainValue);

    for (size_t row = 0; row < pairs.size(); ++row)
    {
        const auto& pair = pairs[row];

        // A link switched on: its second members take the first ones' values.
        if (pair.link == changed)
        {
            if (plainValue >= 0.5f && ! isHeldHere (pair))
                request (row, false, byUser);

            continue;
        }

        if (pair.first != changed && pair.second != changed)
            continue;

        // Unlinked, the change is the pair's newest: nothing that waited may overwrite it.
        if (! cache.getBool (pair.link) || isHeldHere (pair))
        {
            clearRequest (row);
            continue;
        }

        const auto partner = pair.first == changed ? pair.second : pair.first;
        auto* partnerParameter = parameterAt (partner);

        // The listener may hear any value; the partner takes only a finite one, brought into its range.
        if (partnerParameter == nullptr || ! std::isfinite (plainValue))
            continue;

        const auto& range = partnerParameter->getNormalisableRange();
        const auto partnerValue = juce::jlimit (range.start, range.end, plainValue);
        cache.store (partner, partnerValue);

        if (std::abs (partnerParameter->getValue() - partnerParameter->convertTo0to1 (partnerValue)) > kMirrorTolerance)
            request (row, pair.second == changed, byUser);
        else
            clearRequest (row);
    }
}

int LinkedValues::followHostValue (ParamIndex changed, float plainValue) noexcept
{
    cache.store (changed, plainValue);

    for (const auto& pair : pairs)
    {
        if ((pair.first != changed && pair.second != changed) || ! cache.getBool (pair.link))
            continue;

        const auto partner = pair.first == changed ? pair.second : pair.first;
        auto* partnerParameter = parameterAt (partner);

        if (partnerParameter == nullptr || ! std::isfinite (plainValue))
            return -1;

        const auto& range = partnerParameter->getNormalisableRange();
        const auto partnerValue = juce::jlimit (range.start, range.end, plainValue);
        partnerParameter->setValue (partnerParameter->convertTo0to1 (partnerValue));
        cache.store (partner, partnerValue);
        return static_cast<int> (partner);
    }

    return -1;
}

bool LinkedValues::isHeldHere (const Pair& pair) const noexcept
{
    // The thread test comes first: the count belongs to the message thread.
    return pair.link != ParamIndex::link && juce::MessageManager::existsAndIsCurrentThread() && gainHolds > 0;
}

bool LinkedValues::matchesWrite (ParamIndex index, float plainValue) const noexcept
{
    const auto* parameter = parameterAt (index);
    return parameter != nullptr && std::isfinite (plainValue)
        && std::abs (parameter->convertTo0to1 (plainValue) - writtenValue[static_cast<size_t> (index)].load (std::memory_order_relaxed)) <= kMirrorTolerance;
}

bool LinkedValues::isHandedBack (ParamIndex index, float plainValue) noexcept
{
    // Only the parameter's first change after the restore can be the write coming back: a write goes
    // through the host once, and anything after it is newer.
    const uint64_t bit = bitOf (index);
    return (mayComeBack.load (std::memory_order_relaxed) & bit) != 0
        && (mayComeBack.fetch_and (~bit, std::memory_order_acquire) & bit) != 0 && matchesWrite (index, plainValue);
}

void LinkedValues::handBackTurnEnds() noexcept
{
    // Past its last turn nothing can still be on its way: a change to any value is the host's or the user's.
    auto current = mayComeBack.load (std::memory_order_relaxed);

    while ((current & kRefusedMask) != 0)
    {
        const auto turnsLeft = current >> kTurnsShift;
        const auto next = turnsLeft <= 1 ? uint64_t { 0 } : ((turnsLeft - 1) << kTurnsShift) | (current & kRefusedMask);

        if (mayComeBack.compare_exchange_weak (current, next, std::memory_order_relaxed, std::memory_order_relaxed))
            return;
    }
}

void LinkedValues::request (size_t row, bool secondLeads, bool byUser) noexcept
{
    const auto bits = kWaiting | (secondLeads ? kSecondLeads : 0u) | (byUser ? kByUser : 0u);
    const auto shift = pairShift (row);
    auto current = pendingPairs.load (std::memory_order_relaxed);

    // The pair's latest change decides which member leads.
    while (! pendingPairs.compare_exchange_weak (current, (current & ~(kPairMask << shift)) | (bits << shift),
                                                std::memory_order_release, std::memory_order_relaxed))
    {
    }

    pump->wake();
}

void LinkedValues::clearRequest (size_t row) noexcept
{
    pendingPairs.fetch_and (~(kPairMask << pairShift (row)), std::memory_order_relaxed);
}

//==============================================================================
void LinkedValues::applyPending()
{
    if (pendingPairs.load (std::memory_order_relaxed) == 0 && pendingReverts.load (std::memory_order_relaxed) == 0)
        return;

    const std::unique_lock<std::recursive_mutex> held (guard, std::try_to_lock);

    if (held.owns_lock())
        writePending();
}

void LinkedValues::applyPendingOnHostThread()
{
    // Waits where the message thread would not: the host is told of the partners as soon as this returns.
    const std::lock_guard<std::recursive_mutex> held (guard);

    if (pendingPairs.load (std::memory_order_relaxed) != 0 || pendingReverts.load (std::memory_order_relaxed) != 0)
        writePending();
}

void LinkedValues::writePending()
{
    const auto reverts = pendingReverts.exchange (0, std::memory_order_acquire);

    for (size_t i = 0; i < kNumParameters; ++i)
        if ((reverts & (1u << i)) != 0)
            write (static_cast<ParamIndex> (i), replacedValue[i].load (std::memory_order_relaxed), false);

    // Marked as being written before they stop waiting, so a save in between still sees every one of them.
    auto pending = pendingPairs.load (std::memory_order_relaxed);

    do
        writingPairs.store (pending, std::memory_order_relaxed);
    while (! pendingPairs.compare_exchange_weak (pending, 0, std::memory_order_acq_rel, std::memory_order_relaxed));

    for (size_t row = 0; row < pairs.size(); ++row)
    {
        const auto bits = (pending >> pairShift (row)) & kPairMask;

        if ((bits & kWaiting) == 0)
            continue;

        const auto& pair = pairs[row];
        const bool secondLeads = (bits & kSecondLeads) != 0;
        const auto* leader = parameterAt (secondLeads ? pair.second : pair.first);
        auto* follower = parameterAt (secondLeads ? pair.first : pair.second);

        if (leader == nullptr || follower == nullptr)
            continue;

        const auto value = follower->convertTo0to1 (plainOf (*leader));

        if (std::abs (follower->getValue() - value) > kMirrorTolerance)
            write (secondLeads ? pair.first : pair.second, value, (bits & kByUser) != 0);
    }

    writingPairs.store (0, std::memory_order_release);
}

void LinkedValues::write (ParamIndex target, float normalisedValue, bool byUser)
{
    auto* parameter = parameterAt (target);

    if (parameter == nullptr)
        return;

    // Noted before the host can hand it back, so the echo is known for ours; this value is newer than any
    // older write still on its way.
    const auto bit = bitOf (target);
    writtenValue[static_cast<size_t> (target)].store (normalisedValue, std::memory_order_relaxed);
    mayComeBack.fetch_and (~uint64_t { bit }, std::memory_order_relaxed);
    writtenThisTurn.fetch_or (bit, std::memory_order_relaxed);
    written.fetch_or (bit, std::memory_order_release);

    // A follower of the host's change is the plug-in's doing, not the user's, and stays out of the undo history.
    std::optional<UserEditRecorder::NotTheUser> notTheUser;

    if (! byUser)
        notTheUser.emplace (recorder);

    // A gesture of its own, so a host records the follower as it would a knob. Inside a gesture already open
    // on it (the user holds the knob) the value joins that one: a host ends its touch at the first end it hears.
    const bool ownGesture = ! recorder.isInGesture (target);

    if (ownGesture)
        parameter->beginChangeGesture();

    parameter->setValueNotifyingHost (normalisedValue);

    if (ownGesture)
        parameter->endChangeGesture();
}

void LinkedValues::replaced() noexcept
{
    pendingPairs.store (0, std::memory_order_relaxed);
    pendingReverts.store (0, std::memory_order_relaxed);

    // From here on each parameter holds the replacement's value, not ours: a change to a value we wrote
    // before is a new one. Only a restore on another thread can meet a write on its way back through the
    // host, and only one of the message loop's current turn: the host had every earlier write before it
    // began the restore, and a replacement on the message thread comes after this turn's host calls.
    written.store (0, std::memory_order_relaxed);
    const auto onTheirWay = juce::MessageManager::existsAndIsCurrentThread() ? 0u : writtenThisTurn.load (std::memory_order_relaxed);

    for (size_t i = 0; i < kNumParameters; ++i)
        if ((onTheirWay & (1u << i)) != 0 && parameters[i] != nullptr)
            replacedValue[i].store (parameters[i]->getValue(), std::memory_order_relaxed);

    mayComeBack.store (onTheirWay != 0 ? (kHandBackTurns << kTurnsShift) | onTheirWay : 0u, std::memory_order_release);
}

//==============================================================================
float LinkedValues::settledValue (ParamIndex index) const
{
    const auto* parameter = parameterAt (index);

    if ((pendingReverts.load (std::memory_order_acquire) & bitOf (index)) != 0)
        return parameter->convertFrom0to1 (replacedValue[static_cast<size_t> (index)].load (std::memory_order_relaxed));

    return plainOf (*parameter);
}

uint64_t LinkedValues::requestsNotYetWritten() const noexcept
{
    // In this order: a request is marked as being written before it stops waiting.
    const auto waiting = pendingPairs.load (std::memory_order_acquire);
    const auto writing = writingPairs.load (std::memory_order_acquire);
    return newestRequests (waiting, writing);
}

uint64_t LinkedValues::newestRequests (uint64_t newer, uint64_t older) noexcept
{
    uint64_t requests = 0;

    for (size_t row = 0; row < kNumPairs; ++row)
    {
        const auto shift = pairShift (row);
        const auto bits = (newer >> shift) & kPairMask;
        requests |= ((bits & kWaiting) != 0 ? bits : (older >> shift) & kPairMask) << shift;
    }

    return requests;
}

void LinkedValues::settle (juce::ValueTree& parameterTree) const
{
    // Looked at before the values are read: a partner asked for earlier is still to be written then, or
    // written already. And after: a leader read at a value that came meanwhile has its partner still to write.
    const auto before = requestsNotYetWritten();
    std::array<float, kNumParameters> values {};

    for (size_t i = 0; i < kNumParameters; ++i)
        if (parameters[i] != nullptr)
            values[i] = settledValue (static_cast<ParamIndex> (i));

    const auto pending = newestRequests (requestsNotYetWritten(), before);

    // Each linked pair is saved from the one value read of the member that leads, so the two are equal
    // however the parameters move meanwhile; the link itself is the value saved beside them. The members
    // share a range, so the leader's value is a legal value of its partner as it stands.
    static_assert ([]
    {
        for (const auto& pair : pairs)
            if (! sharesRange (pair.first, pair.second))
                return false;
        return true;
    }());

    for (size_t row = 0; row < pairs.size(); ++row)
    {
        const auto& pair = pairs[row];

        if (parameterAt (pair.first) == nullptr || parameterAt (pair.second) == nullptr || parameterAt (pair.link) == nullptr)
            continue;

        const auto bits = (pending >> pairShift (row)) & kPairMask;
        const bool waiting = (bits & kWaiting) != 0;
        const bool linked = values[static_cast<size_t> (pair.link)] >= 0.5f;

        if (! waiting && ! linked)
            continue;

        const bool secondLeads = waiting && (bits & kSecondLeads) != 0;
        const auto leader = static_cast<size_t> (secondLeads ? pair.second : pair.first);
        values[static_cast<size_t> (secondLeads ? pair.first : pair.second)] = values[leader];
    }

    for (size_t i = 0; i < kNumParameters; ++i)
        if (parameters[i] != nullptr)
            ParameterTree::setValue (parameterTree, kParameterIds[i], values[i]);
}

void LinkedValues::equaliseLinkedLanes (juce::ValueTree& parameterTree)
{
    const auto linkChild = ParameterTree::findChild (parameterTree, parameterId (ParamIndex::link));

    if (! linkChild.isValid() || ! (static_cast<double> (linkChild.getProperty (ParameterTree::valueProperty)) >= 0.5))
        return;

    for (const auto& pair : kLanePairs)
        ParameterTree::copyValue (parameterTree, parameterId (pair.lane1), parameterTree, parameterId (pair.lane2));
}

//==============================================================================
LinkedValues::GainLinksHeld::GainLinksHeld (LinkedValues& owner) noexcept : links (owner)
{
    ++links.gainHolds;
}

LinkedValues::GainLinksHeld::~GainLinksHeld()
{
    --links.gainHolds;
}
} // namespace pellingworth::quorvelle
