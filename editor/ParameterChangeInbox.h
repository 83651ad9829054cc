#pragma once

#include <atomic>

namespace pellingworth::quorvelle
{
/** What the editor's parameter listener noticed on a thread other than the message thread (a host's audio or
    automation thread), kept in an atomic until the message thread takes it: there the listener must neither
    lock, allocate nor touch another parameter. */
class ParameterChangeInbox
{
public:
    // Any thread; lock- and allocation-free.
    void noteRoutingChanged() noexcept;

    /** Message thread: whether the routing changed since the last call, leaving the inbox empty. */
    bool takeRoutingChanged() noexcept;

private:
    std::atomic<bool> routingChanged { false };
};
} // namespace pellingworth::quorvelle
