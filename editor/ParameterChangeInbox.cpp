#include "editor/ParameterChangeInbox.h"

namespace pellingworth::quorvelle
{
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
    taken.undoMarkCleared = undoMarkCleared.exchange (false, std::memory_order_acq_rel);
    taken.routingChanged = routingChanged.exchange (false, std::memory_order_acq_rel);
    return taken;
}
} // namespace pellingworth::quorvelle
