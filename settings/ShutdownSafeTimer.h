#pragma once

#include <functional>
#include <mutex>

namespace pellingworth::ui::settings
{
/** A periodic message-thread callback for objects that outlive JUCE. A host may close its last
    plug-in instance (JUCE shuts down and deletes its timer thread) and later open a new one in the
    same process; a plain juce::Timer in a process-lifetime object would then never fire again.
    Here the juce::Timer is a JUCE shutdown object of its own, and start() after JUCE has come
    back makes a fresh one. Every operation may be called from any thread. */
class ShutdownSafeTimer
{
public:
    explicit ShutdownSafeTimer (std::function<void()> callback);
    ~ShutdownSafeTimer();

    /** Starts (or restarts) the period; does nothing while JUCE has no message manager. */
    void start (int intervalMs);

    /** Starts the period unless it is running already. */
    void ensureRunning (int intervalMs);

    void stop();
    bool isRunning() const;

private:
    class Ticker;

    void startLocked (int intervalMs);

    const std::function<void()> callback;
    mutable std::mutex lock; // guards ticker
    Ticker* ticker = nullptr; // owned by JUCE's shutdown list until our destructor

    ShutdownSafeTimer (const ShutdownSafeTimer&) = delete;
    ShutdownSafeTimer& operator= (const ShutdownSafeTimer&) = delete;
};
} // namespace pellingworth::ui::settings
