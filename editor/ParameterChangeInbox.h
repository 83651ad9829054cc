#pragma once

#include <atomic>

namespace pellingworth::quorvelle
{
/** What the editor's parameter listener noticed on a thread other than the message thread (a host's audio or
    automation thread), kept in atomics until the message thread takes it: there the listener must neither
    lock, allocate nor touch another parameter. */
class ParameterChangeInbox
{
public:
    struct Taken
    {
        bool undoMarkCleared = false;
        bool routingChanged = false;
    };

    // Any thread; lock- and allocation-free.
    void noteUndoMarkCleared() noexcept;
    void noteRoutingChanged() noexcept;

    /** Message thread: everything noted since the last call, leaving the inbox empty. */
    Taken take() noexcept;

private:
    std::atomic<bool> undoMarkCleared { false };
    std::atomic<bool> routingChanged { false };
};
} // namespace pellingworth::quorvelle
