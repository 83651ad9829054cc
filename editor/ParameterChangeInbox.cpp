#include "editor/ParameterChangeInbox.h"

namespace pellingworth::quorvelle
{
namespace
{
    constexpr uint64_t kDirectionMask = 0x3u;
    constexpr uint64_t kByUserBit = 0x4u;
} // namespace

uint64_t ParameterChangeInbox::pack (const MirrorRequest& request) noexcept
{
    return (static_cast<uint64_t> (request.generation) << 32) | static_cast<uint64_t> (request.direction)
           | (request.byUser ? kByUserBit : 0u);
}

ParameterChangeInbox::MirrorRequest ParameterChangeInbox::unpack (uint64_t packed) noexcept
{
    return { static_cast<Direction> (packed & kDirectionMask), static_cast<uint32_t> (packed >> 32), (packed & kByUserBit) != 0 };
}

void ParameterChangeInbox::requestMirror (Pair pair, Direction direction, uint32_t generation, bool byUser) noexcept
{
    (pair == Pair::input ? inputMirror : outputMirror).store (pack ({ direction, generation, byUser }), std::memory_order_release);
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
