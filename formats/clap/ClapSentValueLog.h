#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pellingworth::clap_wrapper
{
/** The plain values the plug-in recently sent the host, per parameter, so that a host which writes each value
    it is sent into its own parameter and hands it back later as an event of its own is not taken for one
    that changed the value itself.

    A host hands its values back in the order it got them, and may skip some (inside a gesture it keeps
    only the last): a hand-back is the oldest remembered value it matches, and it forgets every value sent
    before. So that a host which never hands back has its own changes taken, values are also forgotten a
    second after they were sent, after the block in which the host changed the parameter itself, and when
    a state load replaced them. Within that second, such a host's change of a parameter back to a value
    sent for it (while its linked partner moved it) is taken for a hand-back: the price of telling the two
    apart by value and time alone.

    Not thread-safe: it belongs to the one context in which CLAP calls process and params flush, never both
    at once. Neither locks nor allocates after construction. */
class ClapSentValueLog
{
public:
    using Clock = std::chrono::steady_clock;

    explicit ClapSentValueLog (size_t numParameters);

    void sent (size_t parameterIndex, double plainValue, Clock::time_point now) noexcept;

    /** True when the host's value is one the plug-in sent (and forgets it and all sent before it). */
    bool takeHandBack (size_t parameterIndex, double plainValue, Clock::time_point now) noexcept;

    /** True while a value sent for the parameter may still come back. */
    bool awaitsHandBack (size_t parameterIndex, Clock::time_point now) noexcept;

    /** The host changed the parameter itself. A value sent before can still come back in the same block (the
        host had it on its way before its own change), not after. */
    void hostChanged (size_t parameterIndex) noexcept;

    /** The host's events of a block (or flush) are all taken. */
    void blockTaken() noexcept;

    /** The values were replaced (a state load, which the host reads anew): nothing sent before is ours now. */
    void forgetAll() noexcept;

private:
    struct SentValue
    {
        double plainValue;
        Clock::time_point time;
    };

    // A host hands back from its GUI timer, tens of milliseconds after the block. At a value per block even
    // 32-sample blocks at 96 kHz send fewer than this per parameter in such a period; beyond it the oldest
    // are dropped, and their hand-back counts as a change of the host's.
    static constexpr size_t kCapacity = 256;

    struct History
    {
        std::array<SentValue, kCapacity> values {};
        uint64_t oldest = 0; // count of values forgotten: the live ones are [oldest, next)
        uint64_t next = 0;
        uint64_t forgetBelow = 0; // the values sent before the host's own change, forgotten after its block
        bool changedByHost = false;
    };

    static void forgetExpired (History& history, Clock::time_point now) noexcept;
    static bool isSameValue (double sent, double received) noexcept;

    std::vector<History> histories;
};
} // namespace pellingworth::clap_wrapper
