#pragma once

#include "settings/EngineMode.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace pellingworth::ui::settings
{
/** One plug-in instance's engine mode. Follows the maker-wide mode (or keeps a local one); while the
    host plays it holds a change back and applies it when playback stops, so the quality never
    switches mid-take. The audio thread reports the transport through processTransportState, which
    never locks, waits or allocates; a held change is applied only there, at a playing-to-stopped
    transition, and every applied change reaches the callbacks on the message thread, in order. */
class EngineModeController
{
public:
    EngineModeController();
    ~EngineModeController();

    /** Audio thread, once per block. A null play head, or one without a position, counts as playing. */
    void processTransportState (const juce::AudioPlayHead* playHead) noexcept;

    /** Message thread: applies the mode now, or holds it back while the host plays. */
    void setMode (int newMode);

    /** Message thread: applies the mode whatever the transport state. */
    void applyMode (int newMode);

    /** Message thread: follow the global mode, or keep the current one. */
    void setFollowGlobal (bool shouldFollow);

    EngineMode getMode() const noexcept;
    std::optional<EngineMode> getPendingMode() const noexcept;
    bool isHostPlaying() const noexcept;
    bool isFollowingGlobal() const noexcept;

    // Called on the message thread; assign them before the controller can see a change.
    std::function<void (EngineMode)> firstModeCallback;
    std::function<void (EngineMode)> secondModeCallback;
    std::function<void()> stateCallback; // after every accepted request

private:
    static constexpr int kNoMode = -1;

    /** The words shared with the audio thread and with the message-thread poll that reports the modes
        applied there. The poll holds it weakly and reaches the controller only through owner, which
        the destructor clears, so a report never reaches a destroyed controller. */
    struct State
    {
        std::atomic<int> mode { Production };
        std::atomic<int> pendingMode { kNoMode };
        std::atomic<bool> hostPlaying { false };
        std::atomic<bool> hostWasPlaying { false };
        std::atomic<bool> followGlobal { true };
        std::atomic<int> localMode { Production };

        // Modes the audio thread applied at stops, oldest first, not yet reported (one writer, one reader).
        static constexpr int kAppliedCapacity = 32;
        std::array<int, kAppliedCapacity> applied {};
        juce::AbstractFifo appliedFifo { kAppliedCapacity };

        bool pollScheduled = false; // message thread only

        std::mutex ownerLock; // guards owner; held while a report calls out
        EngineModeController* owner = nullptr;
    };

    void scheduleDelivery();
    static bool deliverHeldChange (const std::weak_ptr<State>& weakState);
    bool deliverLocked();
    void reportMode (int appliedMode);

    const std::shared_ptr<State> state;
    uint32_t listenerId = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EngineModeController)
};
} // namespace pellingworth::ui::settings
