/*
 * Runs undo, redo, copy and paste from two sources. setControls gives the header buttons copies of
 * the handler callbacks. attachTo adds one KeyForwarder to every component of a tree except text
 * editors, and the forwarder sends keys to handleKeyPress, which maps a shortcut letter to
 * perform. perform checks the same predicates the buttons use, runs a copy of the action and then
 * refreshes both buttons. Attached components are held by weak reference, so detaching skips any
 * that were deleted, and the destructor removes every listener.
 */
#include "ui/controls/EditorCommandController.h"

namespace pellingworth::ui_pro::controls
{
namespace
{
// Linux delivers Ctrl+letter as the ASCII control code in the text character.
juce::juce_wchar letterOfControlCode (juce::juce_wchar c)
{
    // Maps the control code to its letter by alphabet position: 3 to c, 22 to v, 25 to y and 26 to
    // z. Any other character passes through unchanged.
    switch (c)
    {
        case 3: return 'c';
        case 22: return 'v';
        case 25: return 'y';
        case 26: return 'z';
        default: return c;
    }
}

juce::juce_wchar shortcutLetter (const juce::KeyPress& key)
{
    // Lowercases first, so a Shift+Z typed as 'Z' still matches 'z'.
    auto c = letterOfControlCode (juce::CharacterFunctions::toLowerCase (key.getTextCharacter()));
    // When the text character is still a control code or empty, the key code is tried the same
    // way, so 'Z' from the key code gives 'z'.
    if (c < ' ')
        c = letterOfControlCode (juce::CharacterFunctions::toLowerCase (static_cast<juce::juce_wchar> (key.getKeyCode())));
    return c;
}

// JUCE's text editor passes undo, redo and paste keys on when it has nothing to undo or is read-only; they must
// not reach the plug-in's own commands while the user types.
bool textEditorHasFocus()
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // The focused component counts when it is a text editor or sits inside one.
    return focused != nullptr
        && (dynamic_cast<juce::TextEditor*> (focused) != nullptr || focused->findParentComponentOfClass<juce::TextEditor>() != nullptr);
}
} // namespace

EditorCommandController::KeyForwarder::KeyForwarder (EditorCommandController& owner) : controller (owner) {}

EditorCommandController::KeyForwarder::~KeyForwarder() = default;

bool EditorCommandController::KeyForwarder::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Returning true consumes the key so it goes no further.
    return controller.handleKeyPress (key);
}

EditorCommandController::EditorCommandController() = default;

EditorCommandController::~EditorCommandController()
{
    // Runs before the keyForwarder member is destroyed, so no component keeps a listener pointing
    // at it.
    detachEverywhere();
}

void EditorCommandController::setControls (UndoRedoControl* undoRedo, CopyPasteControl* copyPaste)
{
    undoRedoControl = undoRedo;
    copyPasteControl = copyPaste;
    // Each control gets its own copy of the current callbacks.
    if (undoRedoControl != nullptr)
        undoRedoControl->setCallbacks (handlers.undoRedo);
    if (copyPasteControl != nullptr)
        copyPasteControl->setCallbacks (handlers.copyPaste);
    refreshCommandState();
}

void EditorCommandController::setHandlers (Handlers newHandlers)
{
    handlers = std::move (newHandlers);
    // Reinstalls the new handlers into the controls already known.
    setControls (undoRedoControl, copyPasteControl);
}

void EditorCommandController::clearHandlers()
{
    handlers = {};
    if (undoRedoControl != nullptr)
        undoRedoControl->clearCallbacks();
    if (copyPasteControl != nullptr)
        copyPasteControl->clearCallbacks();
    refreshCommandState();
}

void EditorCommandController::refreshCommandState()
{
    if (undoRedoControl != nullptr)
        undoRedoControl->refresh();
    if (copyPasteControl != nullptr)
        copyPasteControl->refresh();
}

bool EditorCommandController::handleKeyPress (const juce::KeyPress& key)
{
    // Held mouse buttons are dropped so they do not change the match.
    const auto mods = key.getModifiers().withoutMouseButtons();
    // Any Alt combination is left alone.
    if (! mods.isCommandDown() || mods.isAltDown() || textEditorHasFocus())
        return false;

    const bool shift = mods.isShiftDown();
    switch (shortcutLetter (key))
    {
        // The key is consumed even when the command cannot run.
        case 'z': perform (shift ? Command::redo : Command::undo); return true;
        case 'y': perform (Command::redo); return true;
        case 'c':
            // Ctrl+Shift+C and Ctrl+Shift+V are not claimed.
            if (shift)
                return false;
            perform (Command::copy);
            return true;
        case 'v':
            if (shift)
                return false;
            perform (Command::paste);
            return true;
        default: return false;
    }
}

void EditorCommandController::attachTo (juce::Component* newRoot)
{
    // Attaching the same root again adds no second set of listeners.
    if (newRoot == root)
        return;
    // Listeners on the old tree are removed before the root changes.
    detachEverywhere();
    root = newRoot;
    if (root == nullptr)
        return;
    // The root takes keyboard focus so that its listener can receive keys.
    root->setWantsKeyboardFocus (true);
    attachFrom (*root);
}

void EditorCommandController::detach()
{
    detachEverywhere();
    root = nullptr;
}

void EditorCommandController::reattach()
{
    detachEverywhere();
    if (root != nullptr)
        attachFrom (*root);
}

// Text editors keep their own copy, paste and undo; their children are still visited.
void EditorCommandController::attachFrom (juce::Component& component)
{
    // A text editor gets no listener, but the recursion still visits its children.
    if (dynamic_cast<juce::TextEditor*> (&component) == nullptr)
    {
        component.addKeyListener (&keyForwarder);
        attached.emplace_back (&component);
    }
    for (auto* child : component.getChildren())
        attachFrom (*child);
}

void EditorCommandController::detachEverywhere()
{
    // Weak references that are null belong to deleted components and are skipped.
    for (auto& reference : attached)
        if (auto* component = reference.get())
            component->removeKeyListener (&keyForwarder);
    attached.clear();
}

bool EditorCommandController::performUndo() { return perform (Command::undo); }
bool EditorCommandController::performRedo() { return perform (Command::redo); }
bool EditorCommandController::performCopy() { return perform (Command::copy); }
bool EditorCommandController::performPaste() { return perform (Command::paste); }

bool EditorCommandController::canPerformUndo() const { return canPerform (Command::undo); }
bool EditorCommandController::canPerformRedo() const { return canPerform (Command::redo); }
bool EditorCommandController::canPerformCopy() const { return canPerform (Command::copy); }
bool EditorCommandController::canPerformPaste() const { return canPerform (Command::paste); }

bool EditorCommandController::canPerform (Command command) const
{
    // The same rule the buttons apply: an action must exist, and its predicate must be absent or
    // answer true.
    const auto allowed = [] (const std::function<void()>& action, const std::function<bool()>& predicate)
    { return action && (! predicate || predicate()); };

    switch (command)
    {
        case Command::undo: return allowed (handlers.undoRedo.undo, handlers.undoRedo.canUndo);
        case Command::redo: return allowed (handlers.undoRedo.redo, handlers.undoRedo.canRedo);
        case Command::copy: return allowed (handlers.copyPaste.copy, handlers.copyPaste.canCopy);
        case Command::paste: return allowed (handlers.copyPaste.paste, handlers.copyPaste.canPaste);
    }
    // Reached only for a value outside the four commands.
    return false;
}

bool EditorCommandController::perform (Command command)
{
    if (! canPerform (command))
    {
        // A refused command still refreshes, so buttons showing an outdated state catch up.
        refreshCommandState();
        return false;
    }

    // A copy: the handler may install new handlers while it runs.
    const auto action = [this, command]
    {
        switch (command)
        {
            case Command::undo: return handlers.undoRedo.undo;
            case Command::redo: return handlers.undoRedo.redo;
            case Command::copy: return handlers.copyPaste.copy;
            case Command::paste: return handlers.copyPaste.paste;
        }
        return std::function<void()>();
    }();
    // The action runs from the local copy, so replacing the handlers inside it leaves it intact.
    action();
    // The action may change what can run next, so both buttons are refreshed afterwards.
    refreshCommandState();
    return true;
}

} // namespace pellingworth::ui_pro::controls
