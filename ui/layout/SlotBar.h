#pragma once

#include "ui/layout/LayoutSlot.h"

#include <vector>

namespace pellingworth::ui_pro::layout
{

// Base of the header and footer bars: an ordered list of slots whose components are children of the bar and sit
// exactly at their rectangles (the editor's content transform does any scaling).
class SlotBar : public juce::Component
{
public:
    ~SlotBar() override;

    // Adds the component as a child when needed; a second call for the same component moves its slot.
    void setSlot (juce::Component* component, juce::Rectangle<int> bounds);
    void removeSlot (juce::Component* component);
    void clearSlots();
    int getNumSlots() const noexcept;
    juce::Rectangle<int> getSlotBounds (const juce::Component* component) const;

    void resized() override;

private:
    void applySlotBounds();

    std::vector<LayoutSlot> slots;
};

} // namespace pellingworth::ui_pro::layout
