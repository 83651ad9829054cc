/*
 * Passes each block's transport from the audio thread to any reader through a sequence lock.
 * setTransport copies a Snapshot into an array of 64-bit atomic words, bracketing the copy with an
 * odd and then an even sequence number. read copies the words and retries while the sequence is
 * odd or has changed. getPosition turns the snapshot into JUCE's PositionInfo, filling only the
 * fields whose CLAP flags are set.
 */
#include "formats/clap/ClapPlayHead.h"

#include <cstring>

namespace pellingworth::clap_wrapper
{
using namespace clap_abi;

void ClapPlayHead::setTransport (const clap_event_transport* transportOfBlock) noexcept
{
    // A zeroed snapshot with present false stands for a block without transport, and getPosition
    // then returns nothing.
    Snapshot snapshot {};

    if (transportOfBlock != nullptr)
    {
        snapshot.transport = *transportOfBlock;
        snapshot.present = true;
    }

    std::array<uint64_t, kWords> packed {};
    std::memcpy (packed.data(), &snapshot, sizeof (snapshot));

    // Only the audio thread writes, so the sequence needs no read-modify-write.
    const auto start = sequence.load (std::memory_order_relaxed);
    sequence.store (start + 1, std::memory_order_relaxed);
    // An odd sequence marks a write in progress; the fence keeps the word stores from being seen
    // before it.
    std::atomic_thread_fence (std::memory_order_release);

    for (size_t i = 0; i < kWords; ++i)
        words[i].store (packed[i], std::memory_order_relaxed);

    // The even value, stored with release, publishes the complete words.
    sequence.store (start + 2, std::memory_order_release);
}

ClapPlayHead::Snapshot ClapPlayHead::read() const noexcept
{
    std::array<uint64_t, kWords> packed {};

    for (;;)
    {
        const auto before = sequence.load (std::memory_order_acquire);

        // The writer is midway, so the reader spins until it finishes.
        if ((before & 1u) != 0)
            continue;

        for (size_t i = 0; i < kWords; ++i)
            packed[i] = words[i].load (std::memory_order_relaxed);

        std::atomic_thread_fence (std::memory_order_acquire);

        // A changed sequence means the copy may be torn: if before was 4 and the writer has stored
        // 5 or 6, the loop reads again.
        if (sequence.load (std::memory_order_relaxed) == before)
            break;
    }

    Snapshot snapshot;
    std::memcpy (&snapshot, packed.data(), sizeof (snapshot));
    return snapshot;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> ClapPlayHead::getPosition() const
{
    const auto snapshot = read();

    if (! snapshot.present)
        return {};

    const auto& t = snapshot.transport;
    const auto has = [&t] (uint32_t flag) { return (t.flags & flag) != 0; };
    // CLAP beat and second times are fixed-point integers scaled by these factors.
    const auto beats = [] (clap_beattime value) { return static_cast<double> (value) / static_cast<double> (kBeatTimeFactor); };
    const auto seconds = [] (clap_sectime value) { return static_cast<double> (value) / static_cast<double> (kSecTimeFactor); };

    PositionInfo info;
    info.setIsPlaying (has (CLAP_TRANSPORT_IS_PLAYING));
    info.setIsRecording (has (CLAP_TRANSPORT_IS_RECORDING));
    info.setIsLooping (has (CLAP_TRANSPORT_IS_LOOP_ACTIVE));

    if (has (CLAP_TRANSPORT_HAS_TEMPO))
        info.setBpm (t.tempo);

    if (has (CLAP_TRANSPORT_HAS_TIME_SIGNATURE))
        info.setTimeSignature (TimeSignature { t.tsig_num, t.tsig_denom });

    if (has (CLAP_TRANSPORT_HAS_BEATS_TIMELINE))
    {
        info.setPpqPosition (beats (t.song_pos_beats));
        info.setPpqPositionOfLastBarStart (beats (t.bar_start));
        info.setBarCount (t.bar_number);

        // Loop points are set only when the beats timeline is present as well as an active loop.
        if (has (CLAP_TRANSPORT_IS_LOOP_ACTIVE))
            info.setLoopPoints (LoopPoints { beats (t.loop_start_beats), beats (t.loop_end_beats) });
    }

    if (has (CLAP_TRANSPORT_HAS_SECONDS_TIMELINE))
        info.setTimeInSeconds (seconds (t.song_pos_seconds));

    return info;
}
} // namespace pellingworth::clap_wrapper
