/*
 * Keeps the open flag and the owned list for its subclasses. openPopup creates the list when none
 * exists and lays it over the host. closePopup frees it through discardPopup, so each opening
 * builds a fresh list. The open and closed callbacks are copied into locals and the control is
 * watched through a SafePointer, so a callback may reassign them or delete this control.
 */
#include "ui/controls/DropDownButton.h"

#include "ui/style/StyleTokens.h"

namespace pellingworth::ui_pro::controls
{

DropDownButton::~DropDownButton()
{
    // Uses discard instead of close, so onPopupClosed is not called while the control is being
    // destroyed.
    discardPopup();
}

void DropDownButton::setPopupOpen (bool shouldBeOpen)
{
    if (shouldBeOpen)
        openPopup();
    else
        closePopup();
}

void DropDownButton::togglePopup()
{
    setPopupOpen (! open);
}

void DropDownButton::openPopup()
{
    // JUCE 7 still sends mouse events to a disabled component, so the guard sits here for clicks and calls alike.
    if (! isEnabled() || ! canOpenPopup())
    {
        closePopup();
        return;
    }
    // A second open neither shows the list again nor repeats the callback.
    if (open)
        return;
    open = true;
    if (popup == nullptr)
        popup = createPopup();
    popup->showOver (getPopupHost());

    const juce::Component::SafePointer<DropDownButton> self (this);
    // After the callback, self is null if the owner deleted this control, and the repaint is then
    // skipped.
    if (auto opened = onPopupOpened)
        opened();
    if (self != nullptr)
        repaint();
}

void DropDownButton::closePopup()
{
    // A control that is already closed and holds no list does nothing: no repaint and no callback.
    if (! open && popup == nullptr)
        return;
    const bool wasOpen = open;
    discardPopup();

    const juce::Component::SafePointer<DropDownButton> self (this);
    // The closed callback runs only when the list was actually open.
    if (wasOpen)
        if (auto closed = onPopupClosed)
            closed();
    if (self != nullptr)
        repaint();
}

void DropDownButton::setPopupHost (juce::Component* host)
{
    popupHost = host;
}

juce::Component& DropDownButton::getPopupHost() const
{
    // The SafePointer becomes null once the named host is deleted, and the default host takes
    // over.
    if (auto* host = popupHost.getComponent())
        return *host;
    return getDefaultPopupHost();
}

void DropDownButton::discardPopup()
{
    // The flag is cleared even when no list exists.
    open = false;
    if (popup == nullptr)
        return;
    // The list is taken off its host before it is destroyed.
    if (auto* parent = popup->getParentComponent())
        parent->removeChildComponent (popup.get());
    popup.reset();
}

void DropDownButton::repaintPopup()
{
    if (popup != nullptr)
        popup->repaint();
}

juce::Rectangle<int> DropDownButton::placeListBox (int width, int height, int margin, int gap, bool above) const
{
    if (getParentComponent() == nullptr)
        return DropDownPopup::placeBox ({ style::canvasTokens().designWidth, style::canvasTokens().designHeight }, getBounds(), width, height,
                                        margin, gap, above);
    auto& host = getPopupHost();
    // getLocalArea moves this control's bounds into host coordinates, so the anchor and the area
    // share one space.
    return DropDownPopup::placeBox (host.getLocalBounds(), host.getLocalArea (this, getLocalBounds()), width, height, margin, gap, above);
}

void DropDownButton::mouseMove (const juce::MouseEvent& event)
{
    const bool inside = getLocalBounds().contains (event.getPosition());
    // Repaints only when the hover state flips.
    if (inside == hovered)
        return;
    hovered = inside;
    repaint();
}

void DropDownButton::mouseExit (const juce::MouseEvent&)
{
    if (! hovered)
        return;
    hovered = false;
    repaint();
}

void DropDownButton::mouseUp (const juce::MouseEvent& event)
{
    // A release dragged outside the control does not toggle the list.
    if (getLocalBounds().contains (event.getPosition()))
        setPopupOpen (! open);
}

} // namespace pellingworth::ui_pro::controls
