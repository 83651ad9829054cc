#include "settings/ShutdownSafeTimer.h"

#include <juce_events/juce_events.h>

namespace pellingworth::ui::settings
{
class ShutdownSafeTimer::Ticker final : public juce::Timer,
                                         private juce::DeletedAtShutdown
{
public:
    explicit Ticker (ShutdownSafeTimer& ownerToUse) : owner (ownerToUse) {}

    ~Ticker() override
    {
        stopTimer();

        // JUCE's shutdown deletes us; let the owner know it needs a fresh ticker next time.
        const std::lock_guard<std::mutex> guard (owner.lock);

        if (owner.ticker == this)
            owner.ticker = nullptr;
    }

    void timerCallback() override { owner.callback(); }

private:
    ShutdownSafeTimer& owner;
};

ShutdownSafeTimer::ShutdownSafeTimer (std::function<void()> callbackToUse)
    : callback (std::move (callbackToUse))
{
}

ShutdownSafeTimer::~ShutdownSafeTimer()
{
    std::unique_ptr<Ticker> detached;

    {
        const std::lock_guard<std::mutex> guard (lock);
        detached.reset (ticker);
        ticker = nullptr;
    }

    // Deleted outside the guard, which the ticker's destructor takes.
}

void ShutdownSafeTimer::start (int intervalMs)
{
    const std::lock_guard<std::mutex> guard (lock);
    startLocked (intervalMs);
}

void ShutdownSafeTimer::ensureRunning (int intervalMs)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (ticker == nullptr || ! ticker->isTimerRunning())
        startLocked (intervalMs);
}

void ShutdownSafeTimer::startLocked (int intervalMs)
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    if (ticker == nullptr)
        ticker = std::make_unique<Ticker> (*this).release(); // JUCE's shutdown or our destructor deletes it

    ticker->startTimer (intervalMs);
}

void ShutdownSafeTimer::stop()
{
    // The ticker stays for the next start(): deleting it here could pull it from under its own callback.
    const std::lock_guard<std::mutex> guard (lock);

    if (ticker != nullptr)
        ticker->stopTimer();
}

bool ShutdownSafeTimer::isRunning() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return ticker != nullptr && ticker->isTimerRunning();
}
} // namespace pellingworth::ui::settings
