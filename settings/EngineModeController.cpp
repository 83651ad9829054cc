/*
 * Keeps one instance's engine mode in a State shared between the message thread and the audio
 * thread. A request made while the host plays is stored as pending. processTransportState applies
 * it on the audio thread at the first stopped block and queues the applied mode in a
 * single-reader, single-writer FIFO. A message-thread poll, scheduled by setMode, drains that FIFO
 * into the callbacks and stays scheduled while anything is pending or unreported. The poll holds
 * State only weakly and reaches the controller through owner under ownerLock.
 */
#include "settings/EngineModeController.h"

#include "settings/EngineModeSettings.h"
#include "settings/MessageThreadPoller.h"

#include <utility>

namespace pellingworth::ui::settings
{
namespace
{
bool isEngineMode (int mode) noexcept
{
    return mode >= Live && mode <= Mastering;
}
} // namespace

EngineModeController::EngineModeController()
    : state (std::make_shared<State>())
{
    state->owner = this;

    auto& global = EngineModeSettings::getInstance();
    // Global changes are ignored while followGlobal is off; the destructor removes this listener
    // before the controller goes away.
    listenerId = global.addListener ([this] (EngineMode globalMode) {
        if (state->followGlobal.load (std::memory_order_relaxed))
            setMode (globalMode);
    });
    // hostPlaying starts false, so a setMode before the first audio block applies at once.
    state->mode.store (global.getMode(), std::memory_order_relaxed);
}

EngineModeController::~EngineModeController()
{
    if (listenerId != 0)
    {
        // Returns once no settings notification is still calling into us.
        EngineModeSettings::getInstance().removeListener (listenerId);
        listenerId = 0;
    }

    // Taking the lock waits out a poll that is mid-report; once owner is null, every later poll
    // returns false.
    const std::lock_guard<std::mutex> guard (state->ownerLock);
    state->owner = nullptr;
}

void EngineModeController::processTransportState (const juce::AudioPlayHead* playHead) noexcept
{
    // Without a position the host counts as playing, so a held change stays held.
    auto playing = true;

    if (playHead != nullptr)
        if (const auto position = playHead->getPosition())
            playing = position->getIsPlaying();

    const auto wasPlaying = state->hostWasPlaying.exchange (playing, std::memory_order_relaxed);
    state->hostPlaying.store (playing, std::memory_order_relaxed);

    // Only a playing-to-stopped transition, seen as the previous block playing and this one
    // stopped, goes on to apply.
    if (! wasPlaying || playing)
        return;

    const auto pending = state->pendingMode.load (std::memory_order_relaxed);

    if (! isEngineMode (pending))
        return;

    state->mode.store (pending, std::memory_order_relaxed);

    // A full queue (dozens of stops before one message-thread poll) loses only the report, never the mode.
    const auto slot = state->appliedFifo.write (1);

    // blockSize1 is 1 only when a slot was free. With a full queue the report is dropped, but mode
    // is already stored.
    if (slot.blockSize1 == 1)
        state->applied[static_cast<size_t> (slot.startIndex1)] = pending;

    // Release: a poll that sees the pending mode gone also sees what was applied. A newer request
    // that arrived meanwhile stays pending.
    auto expected = pending;
    state->pendingMode.compare_exchange_strong (expected, kNoMode, std::memory_order_release, std::memory_order_relaxed);
}

void EngineModeController::setMode (int newMode)
{
    // If a different mode is pending, asking for the current one goes on and replaces or cancels
    // the held request.
    if (newMode == state->mode.load (std::memory_order_relaxed)
        && state->pendingMode.load (std::memory_order_relaxed) == kNoMode)
        return;

    if (! state->hostPlaying.load (std::memory_order_relaxed))
    {
        applyMode (newMode);
        return;
    }

    // Overwrites any earlier held request, so only the newest one is applied at the stop.
    state->pendingMode.store (newMode, std::memory_order_relaxed);

    if (stateCallback)
        stateCallback();

    scheduleDelivery();
}

void EngineModeController::applyMode (int newMode)
{
    state->pendingMode.store (kNoMode, std::memory_order_relaxed);

    // Callbacks report only a real change; an unchanged mode still calls stateCallback.
    if (state->mode.exchange (newMode, std::memory_order_relaxed) != newMode)
        reportMode (newMode);
    else if (stateCallback)
        stateCallback();
}

void EngineModeController::setFollowGlobal (bool shouldFollow)
{
    if (state->followGlobal.exchange (shouldFollow, std::memory_order_relaxed) == shouldFollow)
        return;

    if (shouldFollow)
        setMode (EngineModeSettings::getInstance().getMode());
    else
        state->localMode.store (getMode(), std::memory_order_relaxed);
}

EngineMode EngineModeController::getMode() const noexcept
{
    return clampEngineMode (state->mode.load (std::memory_order_relaxed));
}

std::optional<EngineMode> EngineModeController::getPendingMode() const noexcept
{
    const auto pending = state->pendingMode.load (std::memory_order_relaxed);
    return isEngineMode (pending) ? std::optional<EngineMode> (static_cast<EngineMode> (pending)) : std::nullopt;
}

bool EngineModeController::isHostPlaying() const noexcept
{
    return state->hostPlaying.load (std::memory_order_relaxed);
}

bool EngineModeController::isFollowingGlobal() const noexcept
{
    return state->followGlobal.load (std::memory_order_relaxed);
}

void EngineModeController::scheduleDelivery()
{
    // One poll per controller: it runs while a change is held or an applied one is unreported.
    if (std::exchange (state->pollScheduled, true))
        return;

    // Captures the state weakly rather than this, so a poll outliving the controller finds nothing
    // to lock.
    MessageThreadPoller::getInstance().add ([weakState = std::weak_ptr<State> (state)] {
        return deliverHeldChange (weakState);
    });
}

bool EngineModeController::deliverHeldChange (const std::weak_ptr<State>& weakState)
{
    const auto shared = weakState.lock();

    if (shared == nullptr)
        return false;

    const std::lock_guard<std::mutex> guard (shared->ownerLock);
    return shared->owner != nullptr && shared->owner->deliverLocked();
}

bool EngineModeController::deliverLocked()
{
    auto& fifo = state->appliedFifo;

    // Reports applied modes oldest first, one slot per read.
    for (auto ready = fifo.getNumReady(); ready > 0; ready = fifo.getNumReady())
    {
        int applied = kNoMode;
        fifo.read (1).forEach ([&] (int index) { applied = state->applied[static_cast<size_t> (index)]; });
        reportMode (applied);
    }

    // Acquire: a stop that cleared the pending mode had queued its report before.
    const auto waiting = isEngineMode (state->pendingMode.load (std::memory_order_acquire)) || fifo.getNumReady() > 0;
    // Clearing the flag lets the next held request schedule a fresh poll.
    state->pollScheduled = waiting;
    return waiting;
}

void EngineModeController::reportMode (int appliedMode)
{
    // Callbacks run in a fixed order: first, second, then stateCallback, all under ownerLock.
    if (firstModeCallback)
        firstModeCallback (static_cast<EngineMode> (appliedMode));

    if (secondModeCallback)
        secondModeCallback (static_cast<EngineMode> (appliedMode));

    if (stateCallback)
        stateCallback();
}
} // namespace pellingworth::ui::settings
