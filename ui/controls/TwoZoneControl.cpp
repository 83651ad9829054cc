/*
 * Gives the two-zone header controls shared hit-testing, hover tracking and a guarded way to run a
 * button's action.
 */
#include "ui/controls/TwoZoneControl.h"

namespace pellingworth::ui_pro::controls
{

int TwoZoneControl::zoneAt (juce::Point<int> position) const
{
    // The first zone is tested first, so it wins wherever the two zones overlap.
    for (const int zone : { kFirstZone, kSecondZone })
        if (getZoneBounds (zone).contains (position))
            return zone;
    return kNoZone;
}

void TwoZoneControl::mouseMove (const juce::MouseEvent& event)
{
    const int zone = zoneAt (event.getPosition());
    if (zone == hoverZone)
        return;
    hoverZone = zone;
    repaint();
}

void TwoZoneControl::mouseExit (const juce::MouseEvent&)
{
    if (hoverZone == kNoZone)
        return;
    hoverZone = kNoZone;
    repaint();
}

void TwoZoneControl::runButtonAction (const bool& enabledAfterRefresh, const std::function<void()>& action)
{
    refresh();
    const auto run = action;
    // The flag is read through its reference after refresh(), so it holds the state refresh() just
    // computed, not the state at the time of the click.
    if (! enabledAfterRefresh || ! run)
        return;

    const juce::Component::SafePointer<TwoZoneControl> self (this);
    run();
    if (self != nullptr)
        refresh();
}

} // namespace pellingworth::ui_pro::controls
