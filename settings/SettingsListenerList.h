#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

namespace pellingworth::ui::settings
{
/** The listener list of a maker-wide settings store. Ids count from 1 (0 = not registered).
    A pass calls a copy of the list, so listeners added or removed by a callback count from the
    next pass; notifications asked for during a pass fold into at most ten further passes.

    Hosts may construct plug-ins on another thread than the one that runs the stores' timers, so
    every operation may be called from any thread: the list is guarded, callbacks run without that
    guard, and remove() returns only once no other thread is still calling into the listener. */
template <typename... Args>
class SettingsListenerList
{
public:
    using Callback = std::function<void (Args...)>;

    static constexpr int kMaxPasses = 11; // the first pass and at most ten repeats

    uint32_t add (Callback callback)
    {
        if (! callback)
            return 0;

        const std::lock_guard<std::mutex> guard (lock);
        const auto id = nextId++;
        entries.emplace_back (id, std::move (callback));
        return id;
    }

    void remove (uint32_t id)
    {
        if (id == 0)
            return;

        {
            const std::lock_guard<std::mutex> guard (lock);
            entries.erase (std::remove_if (entries.begin(), entries.end(), [id] (const auto& e) { return e.first == id; }),
                           entries.end());
        }

        // Wait out a pass running on another thread; a pass on this thread (a callback removing
        // a listener) goes on, as its copy of the list was taken before.
        const std::lock_guard<std::recursive_mutex> waitForPass (delivery);
    }

    /** Calls every listener with the arguments that currentArguments() gives at the start of each pass.
        A request made while a pass runs, on any thread, is served by that pass's thread. */
    template <typename ArgumentSource>
    void notify (ArgumentSource&& currentArguments)
    {
        {
            const std::lock_guard<std::mutex> guard (lock);

            if (notifying)
            {
                notifyAgain = true;
                return;
            }

            notifying = true;
        }

        const std::lock_guard<std::recursive_mutex> passInProgress (delivery);

        for (int pass = 1;; ++pass)
        {
            std::vector<std::pair<uint32_t, Callback>> copy;

            {
                const std::lock_guard<std::mutex> guard (lock);
                notifyAgain = false;
                copy = entries;
            }

            const auto arguments = currentArguments();

            for (const auto& entry : copy)
                std::apply (entry.second, arguments);

            const std::lock_guard<std::mutex> guard (lock);

            if (! notifyAgain || pass == kMaxPasses)
            {
                notifyAgain = false;
                notifying = false;
                return;
            }
        }
    }

private:
    std::mutex lock; // guards every member below
    std::recursive_mutex delivery; // held while a pass calls out
    std::vector<std::pair<uint32_t, Callback>> entries;
    uint32_t nextId = 1;
    bool notifying = false;
    bool notifyAgain = false;
};
} // namespace pellingworth::ui::settings
