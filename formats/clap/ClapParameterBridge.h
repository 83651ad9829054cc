#pragma once

#include "formats/clap/ClapAbiExtensions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

namespace pellingworth::clap_wrapper
{
/** The processor's parameters as the host sees them through the CLAP params extension.

    Each parameter is numbered by the 32-bit hash of its permanent id and carries plain (denormalised)
    values. Host changes are applied on the calling thread before the block they arrive with, so the
    processor's listeners, and with them the core's cache, see them first. Changes made inside the
    plug-in (editor, link mirroring, presets) go back to the host as output events: at once while the
    same thread is inside process or flush, otherwise through a queue that the next process or flush
    drains. */
class ClapParameterBridge final : private juce::AudioProcessorListener
{
public:
    explicit ClapParameterBridge (juce::AudioProcessor& processor);
    ~ClapParameterBridge() override;

    ClapParameterBridge (const ClapParameterBridge&) = delete;
    ClapParameterBridge& operator= (const ClapParameterBridge&) = delete;

    /** The host's number for a parameter id: JUCE's String::hashCode, as 32 bits. */
    static clap_abi::clap_id idFor (const juce::String& parameterId) noexcept;

    uint32_t count() const noexcept { return static_cast<uint32_t> (entries.size()); }
    bool getInfo (uint32_t index, clap_abi::clap_param_info& info) const;
    bool getValue (clap_abi::clap_id id, double& value) const;
    bool valueToText (clap_abi::clap_id id, double value, char* buffer, uint32_t capacity) const;
    bool textToValue (clap_abi::clap_id id, const char* text, double& value) const;

    /** process() and flush(): host values in, then every pending plug-in change out. Allocation-free. */
    void exchangeEvents (const clap_abi::clap_input_events* in, const clap_abi::clap_output_events* out) noexcept;

    /** Called, on the changing thread, when a plug-in change waits for the next process or flush.
        Never called on the thread that is inside exchangeEvents. */
    std::function<void()> onChangesPending;

    /** Called when state outside the parameters changed (the host should mark the project dirty). */
    std::function<void()> onNonParameterStateChanged;

    /** While set (a state load), plug-in changes are not reported; the host rescans the values instead. */
    void setReportingSuspended (bool suspended) noexcept { reportingSuspended.store (suspended, std::memory_order_relaxed); }

private:
    struct Entry
    {
        clap_abi::clap_id id;
        juce::RangedAudioParameter* parameter;
        bool isChoice;
        bool isBool;
    };

    struct OutgoingChange
    {
        uint16_t type;
        int32_t index;
        float normalisedValue;
    };

    const Entry* find (clap_abi::clap_id id) const noexcept;
    void applyHostValue (const clap_abi::clap_event_param_value& event) noexcept;
    void report (uint16_t type, int index, float normalisedValue);
    bool push (const clap_abi::clap_output_events& out, const OutgoingChange& change) const noexcept;
    void drainQueue (const clap_abi::clap_output_events& out) noexcept;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    static constexpr int kQueueCapacity = 1024;

    juce::AudioProcessor& processor;
    std::vector<Entry> entries;

    std::array<OutgoingChange, kQueueCapacity> queue {};
    juce::AbstractFifo fifo { kQueueCapacity };
    juce::SpinLock producerLock; // taken by plug-in threads other than the one in exchangeEvents
    std::atomic<bool> queueOverflowed { false };
    std::atomic<bool> reportingSuspended { false };

    // The thread inside exchangeEvents and its output list; changes it makes go straight out.
    std::atomic<juce::Thread::ThreadID> exchangingThread { nullptr };
    const clap_abi::clap_output_events* exchangeOutput = nullptr;
    int applyingIndex = -1; // the parameter whose host value is being applied; that thread's own echo is not reported
};
} // namespace pellingworth::clap_wrapper
