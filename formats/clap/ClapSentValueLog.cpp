#include "formats/clap/ClapSentValueLog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellingworth::clap_wrapper
{
namespace
{
    // A host hands back on its GUI timer, tens of milliseconds later; a second leaves room for a busy GUI
    // thread, and keeps short the time in which a host that never hands back could have a change of its own
    // to a value just sent taken for a hand-back.
    constexpr auto kHandBackWindow = std::chrono::seconds (1);

    // Hosts keep parameter values as float: a value comes back rounded to float, perhaps scaled and unscaled.
    constexpr double kFloatRoundingTolerance = 4.0 * static_cast<double> (std::numeric_limits<float>::epsilon());
} // namespace

ClapSentValueLog::ClapSentValueLog (size_t numParameters)
    : histories (numParameters)
{
}

void ClapSentValueLog::sent (size_t parameterIndex, double plainValue, Clock::time_point now) noexcept
{
    if (parameterIndex >= histories.size())
        return;

    auto& history = histories[parameterIndex];
    history.values[history.next % kCapacity] = { plainValue, now };
    ++history.next;
    history.oldest = std::max (history.oldest, history.next > kCapacity ? history.next - kCapacity : 0);
}

bool ClapSentValueLog::takeHandBack (size_t parameterIndex, double plainValue, Clock::time_point now) noexcept
{
    if (parameterIndex >= histories.size())
        return false;

    auto& history = histories[parameterIndex];
    forgetExpired (history, now);

    for (auto i = history.oldest; i < history.next; ++i)
    {
        if (isSameValue (history.values[i % kCapacity].plainValue, plainValue))
        {
            history.oldest = i + 1;
            return true;
        }
    }

    return false;
}

bool ClapSentValueLog::awaitsHandBack (size_t parameterIndex, Clock::time_point now) noexcept
{
    if (parameterIndex >= histories.size())
        return false;

    auto& history = histories[parameterIndex];
    forgetExpired (history, now);
    return history.oldest < history.next;
}

void ClapSentValueLog::hostChanged (size_t parameterIndex) noexcept
{
    if (parameterIndex >= histories.size())
        return;

    auto& history = histories[parameterIndex];
    history.forgetBelow = history.next;
    history.changedByHost = true;
}

void ClapSentValueLog::blockTaken() noexcept
{
    for (auto& history : histories)
    {
        if (history.changedByHost)
            history.oldest = std::max (history.oldest, history.forgetBelow);

        history.changedByHost = false;
    }
}

void ClapSentValueLog::forgetAll() noexcept
{
    for (auto& history : histories)
    {
        history.oldest = history.next;
        history.changedByHost = false;
    }
}

void ClapSentValueLog::forgetExpired (History& history, Clock::time_point now) noexcept
{
    while (history.oldest < history.next && now - history.values[history.oldest % kCapacity].time > kHandBackWindow)
        ++history.oldest;
}

bool ClapSentValueLog::isSameValue (double sent, double received) noexcept
{
    return std::abs (received - sent) <= kFloatRoundingTolerance * std::max (1.0, std::abs (sent));
}
} // namespace pellingworth::clap_wrapper
