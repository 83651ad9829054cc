#pragma once

#include "ui/controls/TwoZoneControl.h"

#include <functional>

namespace pellingworth::ui_pro::controls
{

enum ABSlot : int
{
    slotA = 0,
    slotB = 1
};

// The header's A/B compare switch. Which slot is active, whether it is enabled and what a selection does are all
// answered by the owner's callbacks.
class ABControl : public TwoZoneControl
{
public:
    struct Callbacks
    {
        std::function<ABSlot()> getActiveSlot;
        std::function<void (ABSlot)> onSelect;
        std::function<bool()> isEnabled; // empty: enabled
    };

    ABControl();
    ~ABControl() override;

    void setCallbacks (Callbacks newCallbacks);
    void clearCallbacks();
    // Re-reads the enabled state and the active slot from the callbacks.
    void refresh() override;

    // Stores the slot without calling anything.
    void setActiveSlot (ABSlot slot);
    ABSlot getActiveSlot() const noexcept { return activeSlot; }
    bool isControlEnabled() const noexcept { return enabled; }

    // A user's selection: ignored while disabled; calls onSelect even for the slot already active.
    void selectSlot (ABSlot slot);
    void selectA() { selectSlot (slotA); }
    void selectB() { selectSlot (slotB); }

    juce::Rectangle<int> getSlotABounds() const;
    juce::Rectangle<int> getSeparatorBounds() const;
    juce::Rectangle<int> getSlotBBounds() const;
    juce::Rectangle<int> getControlBounds() const;

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Rectangle<int> getZoneBounds (int zone) const override;
    void readState();
    void paintSlot (juce::Graphics& g, juce::Rectangle<int> area, ABSlot slot, bool hovered) const;

    Callbacks callbacks;
    ABSlot activeSlot = slotA;
    bool enabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ABControl)
};

} // namespace pellingworth::ui_pro::controls
