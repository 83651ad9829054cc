/*
 * Implements the undo and redo pair. refresh() caches the enabled flags from the owner's
 * predicates, and painting and clicks read only those cached flags. Each trigger goes through
 * runButtonAction, which refreshes before and after the command.
 */
#include "ui/controls/UndoRedoControl.h"

#include "ui/controls/CommandButtonFace.h"
#include "ui/style/StyleTokens.h"

namespace pellingworth::ui_pro::controls
{

UndoRedoControl::UndoRedoControl()
{
    setSize (style::commandButtonTokens().width, style::commandButtonTokens().height);
    // With no callbacks yet, both predicates count as false and match the defaults, so this call
    // does not repaint.
    refresh();
}

UndoRedoControl::~UndoRedoControl() = default;

void UndoRedoControl::setCallbacks (Callbacks newCallbacks)
{
    callbacks = std::move (newCallbacks);
    refresh();
}

void UndoRedoControl::clearCallbacks()
{
    callbacks = {};
    refresh();
}

void UndoRedoControl::refresh()
{
    // A missing predicate counts as disabled.
    const bool undo = callbacks.canUndo && callbacks.canUndo();
    const bool redo = callbacks.canRedo && callbacks.canRedo();
    if (undo == undoEnabled && redo == redoEnabled)
        return;
    undoEnabled = undo;
    redoEnabled = redo;
    repaint();
}

// The member flag is passed by reference so runButtonAction sees the value its own refresh() sets.
void UndoRedoControl::triggerUndo() { runButtonAction (undoEnabled, callbacks.undo); }
void UndoRedoControl::triggerRedo() { runButtonAction (redoEnabled, callbacks.redo); }

juce::String UndoRedoControl::getUndoDescription() const
{
    // Empty string when the owner supplies no description.
    return callbacks.undoDescription ? callbacks.undoDescription() : juce::String();
}

juce::String UndoRedoControl::getRedoDescription() const
{
    return callbacks.redoDescription ? callbacks.redoDescription() : juce::String();
}

juce::Rectangle<int> UndoRedoControl::getUndoBounds() const
{
    const auto& t = style::commandButtonTokens();
    return { 0, 0, t.buttonWidth, t.buttonHeight };
}

juce::Rectangle<int> UndoRedoControl::getRedoBounds() const
{
    const auto& t = style::commandButtonTokens();
    // Redo sits one button width plus the gap to the right of undo.
    return { t.buttonWidth + t.buttonGap, 0, t.buttonWidth, t.buttonHeight };
}

juce::Rectangle<int> UndoRedoControl::getControlBounds() const
{
    const auto& t = style::commandButtonTokens();
    return { 0, 0, t.width, t.height };
}

juce::Rectangle<int> UndoRedoControl::getZoneBounds (int zone) const
{
    // zoneAt asks only for the first and second zones, so any zone but the first maps to redo.
    return zone == kFirstZone ? getUndoBounds() : getRedoBounds();
}

// Any mouse button runs the command.
void UndoRedoControl::mouseUp (const juce::MouseEvent& event)
{
    // The release point decides; releasing outside both buttons runs nothing.
    const int zone = zoneAt (event.getPosition());
    if (zone == kFirstZone)
        triggerUndo();
    else if (zone == kSecondZone)
        triggerRedo();
}

void UndoRedoControl::paint (juce::Graphics& g)
{
    // The hover highlight appears only on an enabled button.
    paintCommandButton (g, getUndoBounds(), CommandIcon::undo, undoEnabled, undoEnabled && getHoverZone() == kFirstZone);
    paintCommandButton (g, getRedoBounds(), CommandIcon::redo, redoEnabled, redoEnabled && getHoverZone() == kSecondZone);
}

} // namespace pellingworth::ui_pro::controls
