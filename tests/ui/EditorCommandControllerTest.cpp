/*
 * Tests the controller that turns Ctrl shortcuts into undo, redo, copy and paste calls and keeps
 * the undo/redo and copy/paste buttons' enabled state in step with its handlers. CommandLog
 * supplies handlers that record each call by name, and take() hands back and clears that record so
 * each check sees only its own calls. KeyTable checks the key decision directly. Later tests go
 * through the buttons, through a real desktop window where keys follow JUCE's focus route, and
 * through repeated attaching to a component tree.
 */
#include "ControlsTestKit.h"

#include "ui/controls/EditorCommandController.h"

#include <gtest/gtest.h>

namespace controls = pellingworth::ui_pro::controls;
using controls::EditorCommandController;
using namespace quorvelle_ui_test;

namespace
{

// Raw modifier flags, combined with | in the key table and wrapped in ModifierKeys only when a
// KeyPress is built.
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kAlt = juce::ModifierKeys::altModifier;

// canUndo is read each time the predicate is asked, so a test can flip it and watch the undo
// button follow.
struct CommandLog
{
    juce::StringArray calls;
    bool canUndo = true;

    EditorCommandController::Handlers handlers()
    {
        EditorCommandController::Handlers h;
        h.undoRedo.canUndo = [this] { return canUndo; };
        // canRedo is fixed at true, so only undo availability varies between tests.
        h.undoRedo.canRedo = [] { return true; };
        h.undoRedo.undo = [this] { calls.add ("undo"); };
        h.undoRedo.redo = [this] { calls.add ("redo"); };
        h.copyPaste.copy = [this] { calls.add ("copy"); };
        h.copyPaste.paste = [this] { calls.add ("paste"); };
        return h;
    }
    // Joins the recorded calls with commas, for example "paste,paste" after a click plus a
    // shortcut. It then clears them, so an empty string means nothing ran since the last take.
    juce::String take()
    {
        const auto text = calls.joinIntoString (",");
        calls.clear();
        return text;
    }
};

// keyPressed claims every key, so the peer's walk up the parent chain stops here before any
// parent's key listener is asked.
struct GreedyComponent : juce::Component
{
    GreedyComponent() { setWantsKeyboardFocus (true); }
    bool keyPressed (const juce::KeyPress&) override { return true; }
};

// A real top-level window holding a plain child and a text editor, so keys travel JUCE's own route from the
// window to the focused component and up through its parents' key listeners.
struct EditorWindow
{
    // The panel covers the top half and the text editor sits below it. addToDesktop gives root the
    // peer that focusOn and press rely on, so it must run before either is used.
    EditorWindow()
    {
        root.setBounds (0, 0, 300, 200);
        panel.setBounds (0, 0, 300, 100);
        text.setBounds (10, 120, 200, 30);
        panel.setWantsKeyboardFocus (true);
        root.addAndMakeVisible (panel);
        root.addAndMakeVisible (text);
        root.addToDesktop (0);
        root.setVisible (true);
    }

    // The X server may hand the focus over a moment late: ask again.
    void focusOn (juce::Component& focus)
    {
        // The loop makes up to 200 tries with 10 ms sleeps, so it waits about two seconds at most.
        // hasKeyboardFocus(false) requires the component itself to hold focus, not one of its
        // children.
        for (int attempt = 0; attempt < 200 && ! focus.hasKeyboardFocus (false); ++attempt)
        {
            // The peer is brought forward first, because a component inside an inactive window
            // cannot hold keyboard focus.
            root.getPeer()->grabFocus();
            focus.grabKeyboardFocus();
            if (! focus.hasKeyboardFocus (false))
                juce::Thread::sleep (10);
        }
    }

    // Delivers the key as the window system would, to whatever holds the focus.
    bool press (juce::Component& focus, const juce::KeyPress& key)
    {
        focusOn (focus);
        EXPECT_TRUE (focus.hasKeyboardFocus (false)) << "the window could not take the keyboard focus";
        // The peer starts at the focused component and walks up its parents, so the result says
        // whether anything on that route consumed the key.
        return root.getPeer()->handleKeyPress (key);
    }

    juce::Component root;
    juce::Component panel;
    juce::TextEditor text;
};

// Each row gives a key code, a text character and modifiers, together with whether the controller
// claims the key and which handler must run. All rows share one controller and one log, taken
// after every row.
TEST (EditorCommandController, KeyTable)
{
    struct Case
    {
        const char* name;
        int mods;
        int keyCode;
        juce::juce_wchar textCharacter;
        bool handled;
        const char* ran;
    };
    // The control-code rows and the row with no character show that the key code, not the text
    // character, picks the command. Shift keeps Z and Y as redo but turns C and V away, Alt turns
    // any chord away, and held mouse buttons are ignored.
    const Case cases[] {
        { "Ctrl+Z undoes", kCtrl, 'Z', 'z', true, "undo" },
        { "Ctrl+Shift+Z redoes", kCtrl | kShift, 'Z', 'Z', true, "redo" },
        { "Ctrl+Y redoes", kCtrl, 'Y', 'y', true, "redo" },
        { "Ctrl+Shift+Y redoes", kCtrl | kShift, 'Y', 'Y', true, "redo" },
        { "Ctrl+C copies", kCtrl, 'C', 'c', true, "copy" },
        { "Ctrl+V pastes", kCtrl, 'V', 'v', true, "paste" },
        { "control code 26 with key code Z", kCtrl, 'Z', 26, true, "undo" },
        { "control code 25 with key code Y", kCtrl, 'Y', 25, true, "redo" },
        { "control code 3 with key code C", kCtrl, 'C', 3, true, "copy" },
        { "control code 22 with key code V", kCtrl, 'V', 22, true, "paste" },
        { "no text character: key code decides", kCtrl, 'Z', 0, true, "undo" },
        { "Ctrl+Shift+C passes on", kCtrl | kShift, 'C', 'C', false, "" },
        { "Ctrl+Shift+V passes on", kCtrl | kShift, 'V', 'V', false, "" },
        { "Ctrl+Alt+Z passes on", kCtrl | kAlt, 'Z', 'z', false, "" },
        { "Z alone passes on", 0, 'Z', 'z', false, "" },
        { "Ctrl+X passes on", kCtrl, 'X', 'x', false, "" },
        { "mouse buttons held do not matter", kCtrl | juce::ModifierKeys::leftButtonModifier, 'Z', 'z', true, "undo" },
    };

    CommandLog log;
    EditorCommandController controller;
    controller.setHandlers (log.handlers());
    for (const auto& c : cases)
    {
        const juce::KeyPress key (c.keyCode, juce::ModifierKeys (c.mods), c.textCharacter);
        EXPECT_EQ (controller.handleKeyPress (key), c.handled) << c.name;
        // An empty "ran" means no handler ran, since take() on an empty log gives an empty string.
        EXPECT_EQ (log.take(), c.ran) << c.name;
    }
}

TEST (EditorCommandController, ShortcutWithoutItsCommandIsStillTaken)
{
    EditorCommandController controller;
    // With no handlers at all, the controller still claims Ctrl+Z, while performUndo reports
    // false.
    EXPECT_TRUE (controller.handleKeyPress (juce::KeyPress ('Z', juce::ModifierKeys (kCtrl), 'z')));
    EXPECT_FALSE (controller.performUndo()) << "nothing ran";

    CommandLog log;
    auto handlers = log.handlers();
    // Clearing canUndo splits the two paths: the shortcut treats a missing predicate as allowed,
    // while the button treats it as disabled.
    handlers.undoRedo.canUndo = nullptr;
    controls::UndoRedoControl undoRedo;
    // Only the undo/redo control is wired; a null copy/paste control is accepted.
    controller.setControls (&undoRedo, nullptr);
    controller.setHandlers (handlers);
    EXPECT_TRUE (controller.performUndo()) << "an absent predicate allows the shortcut";
    EXPECT_EQ (log.take(), "undo");
    EXPECT_FALSE (undoRedo.isUndoEnabled()) << "while the button needs its predicate";
}

TEST (EditorCommandController, ButtonsAndShortcutsRunTheSameHandlersAndRefresh)
{
    CommandLog log;
    controls::UndoRedoControl undoRedo;
    controls::CopyPasteControl copyPaste;
    EditorCommandController controller;
    controller.setControls (&undoRedo, &copyPaste);
    auto handlers = log.handlers();
    // This undo turns canUndo off, so the check after Ctrl+Z shows the controller refreshes the
    // buttons right after a command runs.
    handlers.undoRedo.undo = [&log] { log.calls.add ("undo"); log.canUndo = false; };
    controller.setHandlers (handlers);

    EXPECT_TRUE (undoRedo.isUndoEnabled());
    EXPECT_TRUE (copyPaste.isPasteEnabled());
    // A click at x 30 on the copy/paste control runs paste, and the shortcut then runs the same
    // handler, giving "paste,paste".
    clickAt (copyPaste, { 30.0f, 16.0f });
    EXPECT_TRUE (controller.handleKeyPress (juce::KeyPress ('V', juce::ModifierKeys (kCtrl), 'v')));
    EXPECT_EQ (log.take(), "paste,paste");

    EXPECT_TRUE (controller.handleKeyPress (juce::KeyPress ('Z', juce::ModifierKeys (kCtrl), 'z')));
    EXPECT_EQ (log.take(), "undo");
    EXPECT_FALSE (undoRedo.isUndoEnabled()) << "the button follows the command at once";
    // canUndo is now false, so performUndo returns false, and the empty log at the end confirms
    // undo was not called.
    EXPECT_FALSE (controller.performUndo());

    // A new block reaches both buttons at once.
    CommandLog second;
    // Installing a new handler block refreshes the buttons from it, and second's canUndo is true
    // again.
    controller.setHandlers (second.handlers());
    EXPECT_TRUE (undoRedo.isUndoEnabled());
    // A click at x 10 on the undo/redo control reaches only the new block's undo; the old log
    // stays empty.
    clickAt (undoRedo, { 10.0f, 16.0f });
    EXPECT_EQ (second.take(), "undo");
    EXPECT_EQ (log.take(), "");

    controller.clearHandlers();
    // After clearHandlers, each of the four buttons reports disabled.
    EXPECT_FALSE (undoRedo.isUndoEnabled() || undoRedo.isRedoEnabled() || copyPaste.isCopyEnabled() || copyPaste.isPasteEnabled());
}

TEST (EditorCommandController, KeysTravelTheAttachedTreeButNeverLeaveATextEditor)
{
    CommandLog log;
    EditorCommandController controller;
    controller.setHandlers (log.handlers());
    EditorWindow window;
    // The controller listens on root's tree, so keys pressed on root's descendants reach it on
    // their way up.
    controller.attachTo (&window.root);

    const juce::KeyPress ctrlZ ('Z', juce::ModifierKeys (kCtrl), 26);
    const juce::KeyPress ctrlV ('V', juce::ModifierKeys (kCtrl), 22);
    // Ctrl+Z on the plain panel is not consumed by the panel and reaches root, where the
    // controller runs undo.
    EXPECT_TRUE (window.press (window.panel, ctrlZ));
    EXPECT_EQ (log.take(), "undo");

    // The text editor has nothing to undo, so JUCE passes Ctrl+Z on to its parent; the controller leaves it.
    EXPECT_FALSE (window.press (window.text, ctrlZ));
    // A read-only editor cannot paste. The log staying empty shows the controller did not take
    // Ctrl+V from the editor either; the return value is left unchecked.
    window.text.setReadOnly (true);
    window.press (window.text, ctrlV);
    EXPECT_EQ (log.take(), "");

    // A widget added later that takes every key hides shortcuts from its parents' listeners until the
    // controller attaches again and its own listener runs first; a destroyed one is skipped when detaching.
    auto greedy = std::make_unique<GreedyComponent>();
    greedy->setBounds (0, 0, 50, 20);
    window.panel.addAndMakeVisible (*greedy);
    // The greedy widget consumes Ctrl+Z itself, so the press counts as handled while nothing is
    // logged.
    EXPECT_TRUE (window.press (*greedy, ctrlZ));
    EXPECT_EQ (log.take(), "");
    controller.reattach();
    EXPECT_TRUE (window.press (*greedy, ctrlZ));
    EXPECT_EQ (log.take(), "undo");
    greedy.reset();
    controller.detach();
    // With the widget gone and the controller detached, nothing on the route claims Ctrl+Z, and
    // the peer reports it unhandled.
    EXPECT_FALSE (window.press (window.panel, ctrlZ));
    EXPECT_EQ (log.take(), "") << "no listener left after detaching";
}

TEST (EditorCommandController, AttachingAgainStillRunsEachShortcutOnce)
{
    // However often the owner attaches, one Ctrl+Z typed deep in the tree, below several attached parents, undoes
    // once.
    struct Case
    {
        const char* name;
        // Each case attaches in a different sequence. The key is then pressed on inner, two levels
        // below root, so a listener duplicated at any level would log "undo,undo".
        std::function<void (EditorCommandController&, EditorWindow&)> attach;
    };
    const Case cases[] {
        { "the same root twice", [] (auto& controller, auto& window) { controller.attachTo (&window.root); controller.attachTo (&window.root); } },
        { "the root, then again from it", [] (auto& controller, auto& window) { controller.attachTo (&window.root); controller.reattach(); } },
        { "a child, then the root", [] (auto& controller, auto& window) { controller.attachTo (&window.panel); controller.attachTo (&window.root); } },
    };
    const juce::KeyPress ctrlZ ('Z', juce::ModifierKeys (kCtrl), 26);

    for (const auto& c : cases)
    {
        CommandLog log;
        EditorCommandController controller;
        controller.setHandlers (log.handlers());
        EditorWindow window;
        // Declared after window, so it is destroyed first and leaves panel while panel still
        // exists.
        juce::Component inner;
        inner.setWantsKeyboardFocus (true);
        inner.setBounds (0, 0, 50, 20);
        window.panel.addAndMakeVisible (inner);
        c.attach (controller, window);

        EXPECT_TRUE (window.press (inner, ctrlZ)) << c.name;
        EXPECT_EQ (log.take(), "undo") << c.name;
    }
}

} // namespace
