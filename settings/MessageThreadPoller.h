#pragma once

#include "settings/ShutdownSafeTimer.h"

#include <functional>
#include <mutex>
#include <vector>

namespace pellingworth::ui::settings
{
/** Hands results of the audio thread to the message thread. Posting a message from the audio thread
    locks and allocates, so audio code leaves its result in an atomic word and a poll registered here
    picks it up: every registered poll runs on the message thread every few milliseconds for as long
    as it returns true. The process-wide instance is never destroyed and survives JUCE shutdowns. */
class MessageThreadPoller
{
public:
    /** Returns true to be called again. */
    using Poll = std::function<bool()>;

    static constexpr int kIntervalMs = 10;

    static MessageThreadPoller& getInstance();

    /** Any thread; not from the audio thread. */
    void add (Poll poll);

    /** How many polls wait for their next turn (outside a round of polls). */
    size_t getNumPolls();

private:
    MessageThreadPoller();
    void runPolls();

    std::mutex lock; // guards polls
    std::vector<Poll> polls;
    ShutdownSafeTimer timer;
};
} // namespace pellingworth::ui::settings
