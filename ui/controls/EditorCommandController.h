#pragma once

#include "ui/controls/CopyPasteControl.h"
#include "ui/controls/UndoRedoControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace pellingworth::ui_pro::controls
{

// The editor's undo, redo, copy and paste commands, defined once and reached both from the header buttons and
// from the keyboard (Ctrl+Z, Ctrl+Shift+Z / Ctrl+Y, Ctrl+C, Ctrl+V). The buttons get copies of the handler
// functions, so a click and its shortcut run the same code; every command ends with a refresh of both buttons.
class EditorCommandController
{
public:
    struct Handlers
    {
        UndoRedoControl::Callbacks undoRedo;
        CopyPasteControl::Callbacks copyPaste;
    };

    // The key listener added to every component of the attached tree.
    class KeyForwarder : public juce::KeyListener
    {
    public:
        explicit KeyForwarder (EditorCommandController& owner);
        ~KeyForwarder() override;

        bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    private:
        EditorCommandController& controller;
    };

    EditorCommandController();
    ~EditorCommandController();

    // Either control may be null.
    void setControls (UndoRedoControl* undoRedo, CopyPasteControl* copyPaste);
    void setHandlers (Handlers newHandlers);
    void clearHandlers();
    void refreshCommandState();

    // True when the key is one of the four shortcuts, whether or not its command could run. Keys typed while
    // a text editor has the focus are left to it.
    bool handleKeyPress (const juce::KeyPress& key);

    void attachTo (juce::Component* root);
    void detach();
    // Attaches again from the stored root, reaching components added since.
    void reattach();

    // Each answers whether the command ran.
    bool performUndo();
    bool performRedo();
    bool performCopy();
    bool performPaste();

    bool canPerformUndo() const;
    bool canPerformRedo() const;
    bool canPerformCopy() const;
    bool canPerformPaste() const;

private:
    enum class Command
    {
        undo,
        redo,
        copy,
        paste
    };

    bool canPerform (Command command) const;
    bool perform (Command command);
    void attachFrom (juce::Component& component);
    void detachEverywhere();

    Handlers handlers;
    UndoRedoControl* undoRedoControl = nullptr;
    CopyPasteControl* copyPasteControl = nullptr;
    KeyForwarder keyForwarder { *this };
    juce::Component* root = nullptr;
    std::vector<juce::WeakReference<juce::Component>> attached;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorCommandController)
};

} // namespace pellingworth::ui_pro::controls
