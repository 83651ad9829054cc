#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace pellingworth::ui_pro::controls
{

// Base of the header's two-button controls: finds which of its two zones a point lies in and keeps the zone
// under the mouse, repainting only when that zone changes.
class TwoZoneControl : public juce::Component
{
public:
    static constexpr int kNoZone = 0;
    static constexpr int kFirstZone = 1;
    static constexpr int kSecondZone = 2;

    // Zone of a local point: left and top edges inclusive, right and bottom exclusive.
    int zoneAt (juce::Point<int> position) const;
    int getHoverZone() const noexcept { return hoverZone; }

    // Re-reads what the owner's callbacks say (enabled flags, active slot) and repaints on change.
    virtual void refresh() = 0;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

protected:
    virtual juce::Rectangle<int> getZoneBounds (int zone) const = 0;

    // Refreshes, runs the action when its button is enabled, and refreshes again. The action is copied first and
    // this control is watched, so the owner may replace the callbacks or delete the control while it runs.
    void runButtonAction (const bool& enabledAfterRefresh, const std::function<void()>& action);

private:
    int hoverZone = kNoZone;
};

} // namespace pellingworth::ui_pro::controls
