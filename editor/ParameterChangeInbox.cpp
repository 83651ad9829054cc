#include "editor/ParameterChangeInbox.h"

namespace pellingworth::quorvelle
{
uint64_t ParameterChangeInbox::pack (Direction direction, uint32_t generation) noexcept
{
    return (static_cast<uint64_t> (generation) << 32) | static_cast<uint64_t> (direction);
}

ParameterChangeInbox::MirrorRequest ParameterChangeInbox::unpack (uint64_t packed) noexcept
{
    return { static_cast<Direction> (packed & 0xffffffffu), static_cast<uint32_t> (packed >> 32) };
}

void ParameterChangeInbox::requestMirror (Pair pair, Direction direction, uint32_t generation) noexcept
{
    (pair == Pair::input ? inputMirror : outputMirror).store (pack (direction, generation), std::memory_order_release);
}

void ParameterChangeInbox::noteUndoMarkCleared() noexcept
{
    undoMarkCleared.store (true, std::memory_order_release);
}

void ParameterChangeInbox::noteRoutingChanged() noexcept
{
    routingChanged.store (true, std::memory_order_release);
}

ParameterChangeInbox::Taken ParameterChangeInbox::take() noexcept
{
    Taken taken;
    taken.input = unpack (inputMirror.exchange (0, std::memory_order_acq_rel));
    taken.output = unpack (outputMirror.exchange (0, std::memory_order_acq_rel));
    taken.undoMarkCleared = undoMarkCleared.exchange (false, std::memory_order_acq_rel);
    taken.routingChanged = routingChanged.exchange (false, std::memory_order_acq_rel);
    return taken;
}

void ParameterChangeInbox::dropMirrorRequests() noexcept
{
    inputMirror.store (0, std::memory_order_release);
    outputMirror.store (0, std::memory_order_release);
}
} // namespace pellingworth::quorvelle
