#pragma once

#include "formats/clap/ClapAbiExtensions.h"
#include "formats/clap/ClapHostHeldValues.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

namespace pellingworth::clap_wrapper
{
/** The processor's parameters as the host sees them through the CLAP params extension.

    Each parameter is numbered by the 32-bit hash of its permanent id and carries plain (denormalised)
    values. A host value is taken on the calling thread without a lock: it goes straight into the
    parameter and, through onHostValue, into the core's cache, so the block it arrives with uses it.
    The listeners (value-tree state, core, editor) hear of it later on the host's main thread, in
    deliverHostValues, because they take locks that a state or preset load on that thread also holds.
    Changes made inside the plug-in (editor, link mirroring, presets) go back to the host as output
    events through a queue that the next process or flush drains. A host that writes what it is sent into
    its own parameter and passes it on as an event of its own hands those values back: where the host's
    values of a tick leave a parameter at what the plug-in last sent it, they are no change (taken as one,
    an older value handed back would move a linked pair back to it); every other host value is taken. */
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

    /** process() and flush() on any thread, one call a tick: sendPendingChanges, then the host's values.
        Lock- and allocation-free. */
    void exchangeEvents (const clap_abi::clap_input_events* in, const clap_abi::clap_output_events* out) noexcept;

    /** Every plug-in change waiting in the queue goes out. */
    void sendPendingChanges (const clap_abi::clap_output_events* out) noexcept;

    /** Main thread: tells the listeners of every host value taken since the last call. */
    void deliverHostValues();

    bool hasUndeliveredHostValues() const noexcept { return hostValuesPending.load (std::memory_order_relaxed); }

    /** Audio thread: puts a host's plain value where the next block reads it and returns the index of
        a parameter that took it as well (a linked partner), or -1. Must neither lock nor allocate. */
    std::function<int (int parameterIndex, float plainValue)> onHostValue;

    /** Called on the thread that took host values, after it took them: deliverHostValues has work. */
    std::function<void()> onHostValuesPending;

    /** Called, on the changing thread, when a plug-in change waits for the next process or flush. */
    std::function<void()> onChangesPending;

    /** Called when state outside the parameters changed (the host should mark the project dirty). */
    std::function<void()> onNonParameterStateChanged;

    /** While set (a state load), plug-in changes are not reported; the host rescans the values instead. */
    void setReportingSuspended (bool suspended) noexcept { reportingSuspended.store (suspended, std::memory_order_relaxed); }

    /** Any thread, after the values were replaced: what the host holds is unknown until the plug-in sends it
        a value again, so no value sent before is taken for one handed back. */
    void forgetHeldValues() noexcept { heldValuesReplaced.store (true, std::memory_order_relaxed); }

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
    const Entry* findValueTarget (const clap_abi::clap_event_param_value& event) const noexcept;
    size_t indexOf (const Entry& entry) const noexcept { return static_cast<size_t> (&entry - entries.data()); }

    /** Host values in; a linked partner that now follows one goes out at once with the same value. */
    void takeHostEvents (const clap_abi::clap_input_events* in, const clap_abi::clap_output_events* out) noexcept;
    bool applyHostValue (const clap_abi::clap_event_param_value& event, const clap_abi::clap_output_events* out) noexcept;
    void report (uint16_t type, int index, float normalisedValue);
    void sendWhereTheHostWasLeftBehind (const clap_abi::clap_output_events* out) noexcept;
    void forgetHeldValuesIfReplaced() noexcept;
    bool push (const clap_abi::clap_output_events& out, const OutgoingChange& change) noexcept;
    void drainQueue (const clap_abi::clap_output_events& out) noexcept;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    static constexpr int kQueueCapacity = 1024;

    juce::AudioProcessor& processor;
    std::vector<Entry> entries;

    // Host values taken but not yet told to the listeners: one flag per entry, and one for any.
    std::vector<std::atomic<bool>> hostChanged;
    std::atomic<bool> hostValuesPending { false };

    std::array<OutgoingChange, kQueueCapacity> queue {};
    juce::AbstractFifo fifo { kQueueCapacity };
    juce::SpinLock producerLock; // taken by the threads that report plug-in changes, never by process
    std::atomic<bool> queueOverflowed { false };
    ClapHostHeldValues heldByHost; // process and flush only
    std::atomic<bool> heldValuesReplaced { false };
    std::atomic<bool> reportingSuspended { false };

    // While deliverHostValues tells the listeners of a host value, their echo is not sent back.
    std::atomic<juce::Thread::ThreadID> deliveringThread { nullptr };
    int deliveringIndex = -1;
};
} // namespace pellingworth::clap_wrapper
