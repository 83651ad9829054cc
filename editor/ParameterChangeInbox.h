#pragma once

#include <atomic>
#include <cstdint>

namespace pellingworth::quorvelle
{
/** What the editor's parameter listener noticed on a thread other than the message thread (a host's audio or
    automation thread), kept in atomics until the message thread takes it: there the listener must neither
    lock, allocate nor touch another parameter. On the message thread, too, the mirror waits until the
    parameter callbacks are over: a change made inside them would not reach a VST3 host. Each gain-link request carries the replacement generation it
    was noticed under, so one raised before or during a whole-state replacement can be dropped. */
class ParameterChangeInbox
{
public:
    enum class Pair
    {
        input,
        output
    };

    enum class Direction : uint32_t
    {
        none = 0,
        firstToSecond = 1,
        secondToFirst = 2
    };

    struct MirrorRequest
    {
        Direction direction = Direction::none;
        uint32_t generation = 0;
        bool byUser = false; // the change came from the user's own gesture, so its mirror joins the undo step
    };

    struct Taken
    {
        MirrorRequest input;
        MirrorRequest output;
        bool undoMarkCleared = false;
        bool routingChanged = false;
    };

    // Any thread; lock- and allocation-free. The latest request of a pair replaces an earlier one.
    void requestMirror (Pair pair, Direction direction, uint32_t generation, bool byUser) noexcept;
    void noteUndoMarkCleared() noexcept;
    void noteRoutingChanged() noexcept;

    /** Message thread: everything noted since the last call, leaving the inbox empty. */
    Taken take() noexcept;
    /** Forgets the gain-link requests only. */
    void dropMirrorRequests() noexcept;

private:
    static uint64_t pack (const MirrorRequest& request) noexcept;
    static MirrorRequest unpack (uint64_t packed) noexcept;

    std::atomic<uint64_t> inputMirror { 0 };
    std::atomic<uint64_t> outputMirror { 0 };
    std::atomic<bool> undoMarkCleared { false };
    std::atomic<bool> routingChanged { false };
};
} // namespace pellingworth::quorvelle
