/*
 * Keeps a list of child components with fixed rectangles and applies all of them again whenever a
 * slot changes or the bar is resized.
 */
#include "ui/layout/SlotBar.h"

#include <algorithm>

namespace pellingworth::ui_pro::layout
{

SlotBar::~SlotBar() = default;

void SlotBar::setSlot (juce::Component* component, juce::Rectangle<int> bounds)
{
    if (component == nullptr)
        return;

    // At most one slot per component: a repeated call updates the existing entry's bounds and
    // keeps its place in the list.
    const auto existing = std::find_if (slots.begin(), slots.end(), [component] (const LayoutSlot& slot) { return slot.component == component; });
    if (existing != slots.end())
        existing->bounds = bounds;
    else
        slots.push_back ({ component, bounds });

    // The component is added as a child only when it is not one already, so a second call does not
    // add it again.
    if (component->getParentComponent() != this)
        addAndMakeVisible (component);

    applySlotBounds();
}

void SlotBar::removeSlot (juce::Component* component)
{
    const auto firstRemoved = std::remove_if (slots.begin(), slots.end(), [component] (const LayoutSlot& slot) { return slot.component == component; });
    // An unknown component leaves both the list and the children untouched.
    if (firstRemoved == slots.end())
        return;

    slots.erase (firstRemoved, slots.end());
    removeChildComponent (component);
    applySlotBounds();
}

void SlotBar::clearSlots()
{
    // Each child is detached from the bar but not deleted, since the bar owns none of them.
    for (const auto& slot : slots)
        removeChildComponent (slot.component);
    slots.clear();
}

int SlotBar::getNumSlots() const noexcept
{
    return static_cast<int> (slots.size());
}

juce::Rectangle<int> SlotBar::getSlotBounds (const juce::Component* component) const
{
    for (const auto& slot : slots)
        if (slot.component == component)
            return slot.bounds;
    // An empty rectangle when the component has no slot.
    return {};
}

void SlotBar::resized()
{
    applySlotBounds();
}

void SlotBar::applySlotBounds()
{
    for (const auto& slot : slots)
        slot.component->setBounds (slot.bounds);
}

} // namespace pellingworth::ui_pro::layout
