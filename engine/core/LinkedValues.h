#pragma once

#include "engine/core/ParameterCache.h"
#include "engine/core/ParameterIds.h"
#include "engine/core/UserEditRecorder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace pellingworth::quorvelle
{
/** Keeps the linked parameter pairs equal: the seven lane pairs while "link" is on, each gain pair while its
    own link is on. A change of one member plays for both at once (the cache); the other member's parameter
    follows on the message thread, as a gesture the host hears. The latest change of a pair leads; the
    values this unit writes itself never lead. A change by the user or the host is never refused: only a
    write of this unit that a host restoring on another thread may still hand back after the restore is. */
class LinkedValues
{
public:
    using Parameters = std::array<juce::RangedAudioParameter*, kNumParameters>;

    LinkedValues (const Parameters& parameters, ParameterCache& cache, UserEditRecorder& recorder);
    /** Any thread: waits for a write in progress on the message thread, never for the message thread itself. */
    ~LinkedValues();

    LinkedValues (const LinkedValues&) = delete;
    LinkedValues& operator= (const LinkedValues&) = delete;

    /** Any thread, lock- and allocation-free: a parameter's listeners heard this plain value. Stores it in
        the cache (and its partner's entry while linked) and asks the message thread for the partner. */
    void heard (ParamIndex changed, float plainValue, bool byUser) noexcept;

    /** Audio thread, for a host value already put into its parameter without telling the listeners: the
        linked partner takes it at once, parameter and cache. Returns the partner's index, or -1. */
    int followHostValue (ParamIndex changed, float plainValue) noexcept;

    /** Message thread: writes every partner still waiting. Nothing happens while a replacement holds the
        write guard on another thread; its values are the ones that count. */
    void applyPending();

    /** A host's thread inside its call to the plug-in, while JUCE's message thread is another: writes every
        partner still waiting, after any write or replacement in progress on another thread, so what the
        host's call started is written before the call returns. */
    void applyPendingOnHostThread();

    /** The values the parameters hold once everything waiting is written: linked lanes equal, as they play. */
    void settle (juce::ValueTree& parameterTree) const;

    /** A stored tree as it plays: while its link is on, every lane 2 holds its lane 1's value. */
    static void equaliseLinkedLanes (juce::ValueTree& parameterTree);

    /** Held while a whole state is replaced (any thread) and while partners are written (the message thread,
        which never waits for it, or a host's thread inside its call), so the two never interleave. */
    std::recursive_mutex& writeGuard() noexcept { return guard; }

    /** A replacement ended: what was waiting belongs to the old values. A replacement on another thread (a
        host restore) may have met a write of the message loop's current turn still on its way through the
        host; if that write comes back as the next change of its parameter within the few message loop
        turns a host takes to hand it back, it is answered with the value the replacement left. Caller holds
        the write guard. */
    void replaced() noexcept;

    /** Message thread: while one lives, changes made there move no gain partner (a reset to default keeps
        both gains as they are). */
    class GainLinksHeld
    {
    public:
        explicit GainLinksHeld (LinkedValues& owner) noexcept;
        ~GainLinksHeld();
        GainLinksHeld (const GainLinksHeld&) = delete;
        GainLinksHeld& operator= (const GainLinksHeld&) = delete;

    private:
        LinkedValues& links;
    };

private:
    class Pump;
    struct Pair
    {
        ParamIndex link;
        ParamIndex first;
        ParamIndex second;
    };

    static constexpr size_t kNumPairs = kNumLanePairs + 2;
    static const std::array<Pair, kNumPairs> pairs;

    void request (size_t row, bool secondLeads, bool byUser) noexcept;
    void clearRequest (size_t row) noexcept;
    bool isHeldHere (const Pair& pair) const noexcept;
    bool matchesWrite (ParamIndex index, float plainValue) const noexcept;
    bool isHandedBack (ParamIndex index, float plainValue) noexcept;
    void turnBegins() noexcept { writtenThisTurn.store (0, std::memory_order_relaxed); }
    void handBackTurnEnds() noexcept;
    uint64_t requestsNotYetWritten() const noexcept;
    static uint64_t newestRequests (uint64_t newer, uint64_t older) noexcept;
    void writePending();
    void write (ParamIndex target, float normalisedValue, bool byUser);
    float settledValue (ParamIndex index) const;
    juce::RangedAudioParameter* parameterAt (ParamIndex index) const noexcept { return parameters[static_cast<size_t> (index)]; }

    const Parameters parameters;
    ParameterCache& cache;
    UserEditRecorder& recorder;

    // Four bits per pair: waiting, the second member leads, the user made the change.
    std::atomic<uint64_t> pendingPairs { 0 };
    // The requests the message thread took and is writing now, in the same bits: a save on another thread
    // sees each request either here, still waiting, or written.
    std::atomic<uint64_t> writingPairs { 0 };
    // Parameters to put back to the value a replacement left (a write of ours came back after it).
    std::atomic<uint32_t> pendingReverts { 0 };

    // The last value this unit wrote to each parameter (normalised); the parameters that still hold it (no
    // other change or replacement since); those written in the message loop's current turn; those a
    // restore on another thread may still get back (low word) for the message loop turns left (high word),
    // with the value to put back then.
    std::array<std::atomic<float>, kNumParameters> writtenValue {};
    std::array<std::atomic<float>, kNumParameters> replacedValue {};
    std::atomic<uint32_t> written { 0 };
    std::atomic<uint32_t> writtenThisTurn { 0 };
    std::atomic<uint64_t> mayComeBack { 0 };

    int gainHolds = 0; // message thread only
    std::recursive_mutex guard;
    std::unique_ptr<Pump> pump;
};
} // namespace pellingworth::quorvelle
