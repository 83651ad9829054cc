#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pellingworth::clap_wrapper
{
/** The value the host holds for each parameter, as far as the plug-in can know it: the last value exchanged
    for it, either way. Some hosts write each value they are sent into a parameter of their own and hand it
    back in a later tick as an event of their own; what the host held before a tick tells such a hand-back
    from a change of the host's.

    A tick is one exchange of events: a block, or a params flush. The host built a tick's events before it
    read that tick's output, so a value the plug-in sends counts as the host's only from the next tick on.
    The host's last value of a parameter in a tick is where it leaves the parameter: when that is the value
    it held and that value came from the plug-in, the host changed nothing over the tick, and its events of
    that parameter are a hand-back (however many it handed back). Every other event is the host's own.

    Not thread-safe: it belongs to the one context in which CLAP calls process and params flush, never both
    at once. Neither locks nor allocates after construction. */
class ClapHostHeldValues
{
public:
    explicit ClapHostHeldValues (size_t numParameters);

    /** A tick begins: what the plug-in sent in the tick before is now what the host holds. */
    void beginTick() noexcept;

    /** Each of the tick's host values, in order, before the first is taken. */
    void preview (size_t parameterIndex, double plainValue) noexcept;

    /** True when the tick's host values of the parameter, all previewed, leave it where the plug-in put it. */
    bool isHandBack (size_t parameterIndex) const noexcept;

    /** A host value that is not a hand-back: the host holds it. */
    void taken (size_t parameterIndex, double plainValue) noexcept;

    /** The plug-in sent the host a value in this tick. */
    void sent (size_t parameterIndex, double plainValue) noexcept;

    /** True when the host had values of the parameter in this tick and, once it read the tick's output, holds
        a value the plug-in sent other than currentPlainValue: it has to be told where the parameter is. */
    bool leavesHostBehind (size_t parameterIndex, double currentPlainValue) const noexcept;

    /** The values were replaced (a state load, which the host reads anew): what the host holds is unknown. */
    void forgetAll() noexcept;

private:
    struct Held
    {
        double plainValue;
        bool sentByPlugin;
    };

    struct Parameter
    {
        std::optional<Held> held;              // at the tick's start, then the host's own values taken
        std::optional<double> sentInTick;      // the last value the plug-in sent in this tick
        uint64_t previewedTick = 0;            // the tick that lastHostValue belongs to
        double lastHostValue = 0.0;
    };

    static bool isSameValue (double held, double received) noexcept;

    std::vector<Parameter> parameters;
    uint64_t tick = 1; // never 0, which marks a parameter the host never had a value of
};
} // namespace pellingworth::clap_wrapper
