#pragma once

#include "formats/clap/ClapAbi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace pellingworth::clap_wrapper
{
/** The host's transport as the processor's play head.

    The host's transport struct lives only while process runs, so each block's transport is copied into
    a snapshot that any thread can read: the audio thread writes it without waiting (a sequence lock),
    readers on other threads retry while a write is under way and always see one whole block's values. */
class ClapPlayHead final : public juce::AudioPlayHead
{
public:
    /** Audio thread, before each block: copies the block's transport; null when the host sends none. */
    void setTransport (const clap_abi::clap_event_transport* transportOfBlock) noexcept;

    /** Any thread: the transport of the latest block, or nothing when that block had none. */
    juce::Optional<PositionInfo> getPosition() const override;

private:
    struct Snapshot
    {
        clap_abi::clap_event_transport transport;
        bool present;
    };

    static constexpr size_t kWords = (sizeof (Snapshot) + sizeof (uint64_t) - 1) / sizeof (uint64_t);

    Snapshot read() const noexcept;

    std::atomic<uint32_t> sequence { 0 }; // odd while the audio thread writes
    std::array<std::atomic<uint64_t>, kWords> words {};
};
} // namespace pellingworth::clap_wrapper
