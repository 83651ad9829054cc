#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace quorvelle_test
{
/** The calling thread's id as Linux knows it, for waitUntilBlocked. */
inline pid_t currentThreadId()
{
    return static_cast<pid_t> (syscall (SYS_gettid));
}

/** Waits, for five seconds at the most, until the thread sleeps (Linux's view of it, read from /proc): whether it
    came to. A test hands another thread a lock to wait on and goes on once that thread is waiting there. */
inline bool waitUntilBlocked (pid_t thread)
{
    const auto statFile = juce::File ("/proc/self/task/" + juce::String (thread) + "/stat");

    for (int poll = 0; poll < 5000; ++poll)
    {
        // The state follows the command name, which is in parentheses.
        if (statFile.loadFileAsString().fromLastOccurrenceOf (")", false, false).trimStart().startsWithChar ('S'))
            return true;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return false;
}
} // namespace quorvelle_test
