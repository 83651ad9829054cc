#include "formats/clap/ClapHostHeldValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellingworth::clap_wrapper
{
namespace
{
    // Hosts keep parameter values as float: a value comes back rounded to float, perhaps scaled and unscaled.
    constexpr double kFloatRoundingTolerance = 4.0 * static_cast<double> (std::numeric_limits<float>::epsilon());
} // namespace

ClapHostHeldValues::ClapHostHeldValues (size_t numParameters)
    : parameters (numParameters)
{
}

void ClapHostHeldValues::beginTick() noexcept
{
    ++tick;

    for (auto& parameter : parameters)
    {
        if (parameter.sentInTick.has_value())
            parameter.held = Held { *parameter.sentInTick, true };

        parameter.sentInTick.reset();
    }
}

void ClapHostHeldValues::preview (size_t parameterIndex, double plainValue) noexcept
{
    if (parameterIndex >= parameters.size())
        return;

    auto& parameter = parameters[parameterIndex];
    parameter.previewedTick = tick;
    parameter.lastHostValue = plainValue;
}

bool ClapHostHeldValues::isHandBack (size_t parameterIndex) const noexcept
{
    if (parameterIndex >= parameters.size())
        return false;

    // Stays the same all tick: a value taken makes the held one the host's own, and a hand-back takes none.
    const auto& parameter = parameters[parameterIndex];
    return parameter.previewedTick == tick && parameter.held.has_value() && parameter.held->sentByPlugin
           && isSameValue (parameter.held->plainValue, parameter.lastHostValue);
}

void ClapHostHeldValues::taken (size_t parameterIndex, double plainValue) noexcept
{
    if (parameterIndex < parameters.size())
        parameters[parameterIndex].held = Held { plainValue, false };
}

void ClapHostHeldValues::sent (size_t parameterIndex, double plainValue) noexcept
{
    if (parameterIndex < parameters.size())
        parameters[parameterIndex].sentInTick = plainValue;
}

bool ClapHostHeldValues::leavesHostBehind (size_t parameterIndex, double currentPlainValue) const noexcept
{
    if (parameterIndex >= parameters.size())
        return false;

    const auto& parameter = parameters[parameterIndex];

    if (parameter.previewedTick != tick)
        return false;

    // A value of the host's own that was taken is where the parameter is (or where it holds the host's value).
    if (parameter.sentInTick.has_value())
        return ! isSameValue (*parameter.sentInTick, currentPlainValue);

    return parameter.held.has_value() && parameter.held->sentByPlugin && ! isSameValue (parameter.held->plainValue, currentPlainValue);
}

void ClapHostHeldValues::forgetAll() noexcept
{
    for (auto& parameter : parameters)
    {
        parameter.held.reset();
        parameter.sentInTick.reset();
    }
}

bool ClapHostHeldValues::isSameValue (double held, double received) noexcept
{
    return std::abs (received - held) <= kFloatRoundingTolerance * std::max (1.0, std::abs (held));
}
} // namespace pellingworth::clap_wrapper
