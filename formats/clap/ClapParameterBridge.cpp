/*
 * Maps the processor's ranged parameters onto CLAP parameters and moves values both ways.
 * exchangeEvents, called once per process or flush, first drops what is known of the host's values
 * if a load asked for that, then starts a held-values tick, sends the plug-in changes queued by
 * report, and then takes the host's value events. Taking them runs in three passes: a preview of
 * every event, an apply pass that skips hand-backs, and a resend of parameters the host was left
 * behind on. A taken value is written straight into the parameter and flagged per entry;
 * deliverHostValues later tells the listeners on the main thread, and report drops their echo.
 * Plug-in changes reach the queue through the AudioProcessorListener overrides; the queue is a
 * spin-locked FIFO that drainQueue empties.
 */
#include "formats/clap/ClapParameterBridge.h"

namespace pellingworth::clap_wrapper
{
using namespace clap_abi;

namespace
{
    void copyText (const juce::String& text, char* destination, size_t capacity)
    {
        // A zero-capacity buffer has no room even for the terminator, so nothing is written.
        if (capacity == 0)
            return;

        text.copyToUTF8 (destination, capacity);
    }

    double toPlain (const juce::RangedAudioParameter& parameter, float normalised)
    {
        return static_cast<double> (parameter.convertFrom0to1 (normalised));
    }

    float toNormalised (const juce::RangedAudioParameter& parameter, double plain)
    {
        const auto& range = parameter.getNormalisableRange();
        // The clamp is done in float before normalising: with a range of 0..10, a host value of 12
        // becomes 10 and then 1.0.
        const auto clamped = juce::jlimit (range.start, range.end, static_cast<float> (plain));
        return parameter.convertTo0to1 (clamped);
    }

    const clap_event_param_value* valueEventAt (const clap_input_events& in, uint32_t index)
    {
        const auto* header = in.get (&in, index);

        // Only core-space value events that are at least the full struct size pass. Notes,
        // gestures, other spaces and short events give null, and both passes of takeHostEvents
        // skip them.
        if (header == nullptr || header->space_id != kCoreEventSpaceId || header->type != CLAP_EVENT_PARAM_VALUE
            || header->size < sizeof (clap_event_param_value))
            return nullptr;

        return reinterpret_cast<const clap_event_param_value*> (header);
    }
} // namespace

ClapParameterBridge::ClapParameterBridge (juce::AudioProcessor& processorToUse)
    : processor (processorToUse), heldByHost (static_cast<size_t> (processorToUse.getParameters().size()))
{
    for (auto* parameter : processor.getParameters())
    {
        // Parameters that are not ranged get no entry, so they have no CLAP id and are never
        // reported in getInfo.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        // Every parameter of the layout has a permanent id and a range; anything else has no CLAP number.
        jassert (ranged != nullptr);
        if (ranged == nullptr)
            continue;

        entries.push_back ({ idFor (ranged->getParameterID()), ranged,
                             dynamic_cast<juce::AudioParameterChoice*> (ranged) != nullptr,
                             dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr });
    }

    // std::atomic cannot be moved, so the flags cannot be grown with push_back. They are built
    // once as a vector of the final size, after entries is complete.
    hostChanged = std::vector<std::atomic<bool>> (entries.size());
    // Registration comes last, so report never runs before entries and hostChanged exist.
    processor.addListener (this);
}

ClapParameterBridge::~ClapParameterBridge()
{
    processor.removeListener (this);
}

clap_id ClapParameterBridge::idFor (const juce::String& parameterId) noexcept
{
    // If two ids hash alike, find returns the first entry with that number and the second can't be
    // reached.
    return static_cast<clap_id> (parameterId.hashCode());
}

const ClapParameterBridge::Entry* ClapParameterBridge::find (clap_id id) const noexcept
{
    // A linear search, run once per value event in each pass of a tick.
    for (const auto& entry : entries)
        if (entry.id == id)
            return &entry;

    return nullptr;
}

const ClapParameterBridge::Entry* ClapParameterBridge::findValueTarget (const clap_event_param_value& event) const noexcept
{
    // NaN and infinite host values are dropped here, so they are neither previewed nor applied.
    return std::isfinite (event.value) ? find (event.param_id) : nullptr;
}

bool ClapParameterBridge::getInfo (uint32_t index, clap_param_info& info) const
{
    if (index >= entries.size())
        return false;

    const auto& entry = entries[index];
    const auto& parameter = *entry.parameter;
    const auto& range = parameter.getNormalisableRange();

    info = {};
    info.id = entry.id;
    info.flags = CLAP_PARAM_IS_AUTOMATABLE;

    // Choice and bool parameters are reported as stepped; only choices are also reported as enums.
    if (entry.isChoice || entry.isBool)
        info.flags |= CLAP_PARAM_IS_STEPPED;

    if (entry.isChoice)
        info.flags |= CLAP_PARAM_IS_ENUM;

    info.cookie = nullptr;
    // The name is cut to kNameSize - 1 characters so the terminator still fits.
    copyText (parameter.getName (static_cast<int> (kNameSize) - 1), info.name, kNameSize);
    info.module[0] = '\0';
    info.min_value = static_cast<double> (range.start);
    info.max_value = static_cast<double> (range.end);
    // The default is stored normalised, so it is converted to the plain scale that min_value and
    // max_value use.
    info.default_value = toPlain (parameter, parameter.getDefaultValue());
    return true;
}

bool ClapParameterBridge::getValue (clap_id id, double& value) const
{
    const auto* entry = find (id);

    if (entry == nullptr)
        return false;

    // The parameter holds a normalised value; the host is given the plain one.
    value = toPlain (*entry->parameter, entry->parameter->getValue());
    return true;
}

bool ClapParameterBridge::valueToText (clap_id id, double value, char* buffer, uint32_t capacity) const
{
    const auto* entry = find (id);

    if (entry == nullptr || buffer == nullptr || capacity == 0 || ! std::isfinite (value))
        return false;

    const auto& parameter = *entry->parameter;
    copyText (parameter.getText (toNormalised (parameter, value), static_cast<int> (capacity) - 1), buffer, capacity);
    return true;
}

bool ClapParameterBridge::textToValue (clap_id id, const char* text, double& value) const
{
    const auto* entry = find (id);

    if (entry == nullptr || text == nullptr)
        return false;

    const auto& parameter = *entry->parameter;
    // getValueForText yields a normalised value, which is converted back to plain for the host.
    value = toPlain (parameter, parameter.getValueForText (juce::String::fromUTF8 (text)));
    return true;
}

void ClapParameterBridge::exchangeEvents (const clap_input_events* in, const clap_output_events* out) noexcept
{
    // Forgetting comes before beginTick, so after a load no value sent earlier is promoted to what
    // the host holds.
    forgetHeldValuesIfReplaced();
    heldByHost.beginTick();

    // What waits was changed before this block's host values: sent first, so each parameter's last value
    // event in the block is the value it holds afterwards.
    sendPendingChanges (out);
    takeHostEvents (in, out);
}

void ClapParameterBridge::takeHostEvents (const clap_input_events* in, const clap_output_events* out) noexcept
{
    // A null list or null function pointers take nothing, and no left-behind values are resent.
    if (in == nullptr || in->size == nullptr || in->get == nullptr)
        return;

    const auto numEvents = in->size (in);

    if (numEvents == 0)
        return;

    // Whether a parameter's values are a hand-back depends on the last of them in the block.
    for (uint32_t i = 0; i < numEvents; ++i)
        if (const auto* event = valueEventAt (*in, i))
            if (const auto* entry = findValueTarget (*event))
                heldByHost.preview (indexOf (*entry), event->value);

    auto anyTaken = false;

    // applyHostValue is on the left of the ||, so it runs for every event even after one has been
    // taken.
    for (uint32_t i = 0; i < numEvents; ++i)
        if (const auto* event = valueEventAt (*in, i))
            anyTaken = applyHostValue (*event, out) || anyTaken;

    sendWhereTheHostWasLeftBehind (out);

    // The callback fires only when at least one value actually moved a parameter.
    if (anyTaken && onHostValuesPending)
        onHostValuesPending();
}

void ClapParameterBridge::sendPendingChanges (const clap_output_events* out) noexcept
{
    forgetHeldValuesIfReplaced();

    if (out != nullptr && out->try_push != nullptr)
        drainQueue (*out);
}

bool ClapParameterBridge::applyHostValue (const clap_event_param_value& event, const clap_output_events* out) noexcept
{
    const auto* entry = findValueTarget (event);

    if (entry == nullptr)
        return false;

    const auto entryIndex = indexOf (*entry);

    // isHandBack depends on the whole previewed tick, so every event of a handed-back parameter in
    // this tick is skipped.
    if (heldByHost.isHandBack (entryIndex))
        return false;

    // This is recorded before the equality test, so a host value equal to the current one still
    // counts as held by the host.
    heldByHost.taken (entryIndex, event.value);
    auto& parameter = *entry->parameter;
    const auto normalised = toNormalised (parameter, event.value);

    // An exact float compare: an unchanged value sets no flag and is never told to the listeners.
    if (normalised == parameter.getValue())
        return false;

    // Parameter and cache are single atomic words; the listeners, which lock, hear of it on the main thread.
    const auto index = parameter.getParameterIndex();
    // setValue does not notify listeners; they hear of the change later, in deliverHostValues.
    parameter.setValue (normalised);
    hostChanged[entryIndex].store (true, std::memory_order_relaxed);

    // A linked follower takes the value as well: its listeners hear of it with the host's own values.
    const auto follower = onHostValue ? onHostValue (index, static_cast<float> (toPlain (parameter, parameter.getValue()))) : -1;
    // A negative or out-of-range index is treated as no follower.
    const bool followed = follower >= 0 && static_cast<size_t> (follower) < entries.size();

    if (followed)
        hostChanged[static_cast<size_t> (follower)].store (true, std::memory_order_relaxed);

    // The release store comes after the per-entry flags, so deliverHostValues' acquire exchange
    // sees them.
    hostValuesPending.store (true, std::memory_order_release);

    if (followed && out != nullptr && out->try_push != nullptr)
        push (*out, { CLAP_EVENT_PARAM_VALUE, follower, entries[static_cast<size_t> (follower)].parameter->getValue() });

    return true;
}

void ClapParameterBridge::deliverHostValues()
{
    // The pending flag is cleared before the per-entry flags are read. A value taken during
    // delivery sets it again and is delivered on the next call.
    if (! hostValuesPending.exchange (false, std::memory_order_acquire))
        return;

    deliveringThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);

    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (! hostChanged[i].exchange (false, std::memory_order_relaxed))
            continue;

        auto& parameter = *entries[i].parameter;
        deliveringIndex = parameter.getParameterIndex();
        // Several host values taken since the last call reach the listeners as one message
        // carrying the current value.
        parameter.sendValueChangedMessageToListeners (parameter.getValue());
    }

    // Reset so that later changes made on this thread are reported again.
    deliveringIndex = -1;
    deliveringThread.store (nullptr, std::memory_order_relaxed);
}

void ClapParameterBridge::sendWhereTheHostWasLeftBehind (const clap_output_events* out) noexcept
{
    // A hand-back passed over while the parameter moved since it was sent, or a host value taken after this
    // block sent another: the host would hold a value the parameter left, so it is sent where it is now.
    if (out == nullptr || out->try_push == nullptr)
        return;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& parameter = *entries[i].parameter;

        if (heldByHost.leavesHostBehind (i, toPlain (parameter, parameter.getValue())))
            push (*out, { CLAP_EVENT_PARAM_VALUE, static_cast<int32_t> (i), parameter.getValue() });
    }
}

void ClapParameterBridge::forgetHeldValuesIfReplaced() noexcept
{
    // Read before it is cleared, so a block writes the flag only after a load. It guards no other data.
    if (heldValuesReplaced.load (std::memory_order_relaxed) && heldValuesReplaced.exchange (false, std::memory_order_relaxed))
        heldByHost.forgetAll();
}

bool ClapParameterBridge::push (const clap_output_events& out, const OutgoingChange& change) noexcept
{
    // An index outside entries is dropped but returns true, as if it had been sent.
    if (change.index < 0 || static_cast<size_t> (change.index) >= entries.size())
        return true;

    const auto& entry = entries[static_cast<size_t> (change.index)];

    if (change.type == CLAP_EVENT_PARAM_VALUE)
    {
        clap_event_param_value event {};
        event.header = { sizeof (clap_event_param_value), 0, kCoreEventSpaceId, CLAP_EVENT_PARAM_VALUE, 0 };
        event.param_id = entry.id;
        event.cookie = nullptr;
        event.note_id = -1;
        event.port_index = -1;
        event.channel = -1;
        event.key = -1;
        event.value = toPlain (*entry.parameter, change.normalisedValue);

        // A failed push is not recorded as sent, so heldByHost keeps the value the host had.
        if (! out.try_push (&out, &event.header))
            return false;

        heldByHost.sent (static_cast<size_t> (change.index), event.value);
        return true;
    }

    // Any type other than a value change is sent as a gesture event carrying only the parameter
    // id.
    clap_event_param_gesture event {};
    event.header = { sizeof (clap_event_param_gesture), 0, kCoreEventSpaceId, change.type, 0 };
    event.param_id = entry.id;
    return out.try_push (&out, &event.header);
}

void ClapParameterBridge::drainQueue (const clap_output_events& out) noexcept
{
    // The read scope covers everything ready; the second block is the part that wraps round to the
    // start of the array.
    const auto scope = fifo.read (fifo.getNumReady());

    for (int i = 0; i < scope.blockSize1; ++i)
        push (out, queue[static_cast<size_t> (scope.startIndex1 + i)]);

    for (int i = 0; i < scope.blockSize2; ++i)
        push (out, queue[static_cast<size_t> (scope.startIndex2 + i)]);

    // Changes were dropped on a full queue: send every current value so the host ends up in step.
    if (queueOverflowed.exchange (false, std::memory_order_acquire))
        for (size_t i = 0; i < entries.size(); ++i)
            push (out, { CLAP_EVENT_PARAM_VALUE, static_cast<int32_t> (i), entries[i].parameter->getValue() });
}

void ClapParameterBridge::report (uint16_t type, int index, float normalisedValue)
{
    // While suspended, changes are neither queued nor signalled through onChangesPending.
    if (reportingSuspended.load (std::memory_order_relaxed))
        return;

    // The host's own value, being told to our listeners, is not sent back to it.
    if (type == CLAP_EVENT_PARAM_VALUE && deliveringThread.load (std::memory_order_relaxed) == juce::Thread::getCurrentThreadId()
        && index == deliveringIndex)
        return;

    {
        // The FIFO allows only one writer, so reporting threads serialise here; the reader never
        // takes this lock.
        const juce::SpinLock::ScopedLockType lock (producerLock);
        const auto scope = fifo.write (1);

        // blockSize1 is below 1 only when the queue is full. The change is then dropped, and the
        // flag makes the next drain resend every value.
        if (scope.blockSize1 == 1)
            queue[static_cast<size_t> (scope.startIndex1)] = { type, index, normalisedValue };
        else
            queueOverflowed.store (true, std::memory_order_release);
    }

    if (onChangesPending)
        onChangesPending();
}

void ClapParameterBridge::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    report (CLAP_EVENT_PARAM_VALUE, index, newValue);
}

void ClapParameterBridge::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    report (CLAP_EVENT_PARAM_GESTURE_BEGIN, index, 0.0f);
}

void ClapParameterBridge::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    report (CLAP_EVENT_PARAM_GESTURE_END, index, 0.0f);
}

void ClapParameterBridge::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // Suspension during a load also silences this callback.
    if (details.nonParameterStateChanged && ! reportingSuspended.load (std::memory_order_relaxed) && onNonParameterStateChanged)
        onNonParameterStateChanged();
}
} // namespace pellingworth::clap_wrapper
