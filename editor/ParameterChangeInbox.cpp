/*
 * Passes a routing-changed flag to the message thread. exchange reads and clears it in one step,
 * so no note is lost.
 */
#include "editor/ParameterChangeInbox.h"

namespace pellingworth::quorvelle
{
void ParameterChangeInbox::noteRoutingChanged() noexcept
{
    routingChanged.store (true, std::memory_order_release);
}

bool ParameterChangeInbox::takeRoutingChanged() noexcept
{
    return routingChanged.exchange (false, std::memory_order_acq_rel);
}
} // namespace pellingworth::quorvelle
