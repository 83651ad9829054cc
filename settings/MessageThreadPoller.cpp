/*
 * Runs registered polls on the message thread from a timer. Each round takes the whole list under
 * the lock, runs the polls unguarded, then puts back those that returned true ahead of any added
 * meanwhile. The timer stops once no polls remain, and add() restarts it.
 */
#include "settings/MessageThreadPoller.h"

namespace pellingworth::ui::settings
{
MessageThreadPoller& MessageThreadPoller::getInstance()
{
    static MessageThreadPoller instance;
    return instance;
}

MessageThreadPoller::MessageThreadPoller()
    : timer ([this] { runPolls(); })
{
}

void MessageThreadPoller::add (Poll poll)
{
    const std::lock_guard<std::mutex> guard (lock);
    polls.push_back (std::move (poll));
    // A round that found no surviving polls stopped the timer, so each add starts it again.
    timer.ensureRunning (kIntervalMs);
}

size_t MessageThreadPoller::getNumPolls()
{
    const std::lock_guard<std::mutex> guard (lock);
    return polls.size();
}

void MessageThreadPoller::runPolls()
{
    std::vector<Poll> running;

    {
        const std::lock_guard<std::mutex> guard (lock);
        running.swap (polls);
    }

    // Run unguarded: a poll may add another.
    std::vector<Poll> continuing;

    for (auto& poll : running)
        if (poll())
            continuing.push_back (std::move (poll));

    const std::lock_guard<std::mutex> guard (lock);
    // Surviving polls go in front, so polls added during the round run after them next time.
    polls.insert (polls.begin(), std::make_move_iterator (continuing.begin()), std::make_move_iterator (continuing.end()));

    if (polls.empty())
        timer.stop();
}
} // namespace pellingworth::ui::settings
