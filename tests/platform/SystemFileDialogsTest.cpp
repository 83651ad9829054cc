/*
 * Drives SystemFileDialogs through JUCE's own file chooser box, which becomes the modal component
 * once pending messages are dispatched, and checks two rules for its completion callback. Each
 * test skips when a desktop dialog program is available, because then no in-process box exists to
 * reach. The helpers pump the system message queue and search a component tree for a child of a
 * given type, so a test can act on the box the way a user would and then read back which callbacks
 * ran.
 */
#include "platform/SystemFileDialogs.h"
#include "support/ScopedTemporaryFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <memory>

namespace juce
{
// Declares the framework's function that dispatches one message from the system queue; with true
// it returns false rather than waiting when nothing is pending.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

using pellingworth::platform::FileDialogs;
using pellingworth::platform::SystemFileDialogs;

namespace
{
void dispatchPendingMessages()
{
    // Stops at the first empty queue or after 200 messages, so a message that keeps posting
    // another cannot hang the test.
    for (int i = 0; i < 200 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
}

// Depth-first search that returns the first component of the type, the root itself included, or
// null when none matches.
template <typename Type>
Type* findChild (juce::Component& root)
{
    if (auto* match = dynamic_cast<Type*> (&root))
        return match;
    for (auto* child : root.getChildren())
        if (auto* match = findChild<Type> (*child))
            return match;
    return nullptr;
}

juce::Component* currentModal()
{
    return juce::Component::getCurrentlyModalComponent();
}

// Without zenity or kdialog JUCE shows its own dialog box, which a test can reach; with them it starts a program.
bool usesJuceDialogBox()
{
    return ! juce::FileChooser::isPlatformDialogAvailable();
}
} // namespace

TEST (SystemFileDialogs, SaveWarnsBeforeReplacingAFileAndNothingRunsOnceTheOwnerIsGone)
{
    if (! usesJuceDialogBox())
        GTEST_SKIP() << "a desktop file dialog program is installed";

    quorvelle_test::ScopedTemporaryFolder folder ("quorvelle-dialogs");
    const auto existing = folder.getFile().getChildFile ("existing.txt");
    existing.replaceWithText ("keep me");

    int completions = 0;
    auto dialogs = std::make_unique<SystemFileDialogs>();
    dialogs->choose ({ "Save diagnostics", folder.getFile().getChildFile ("new.txt"), "*.txt", FileDialogs::Mode::save },
                     [&completions] (const juce::File&) { ++completions; });
    dispatchPendingMessages();

    auto* box = dynamic_cast<juce::FileChooserDialogBox*> (currentModal());
    ASSERT_NE (box, nullptr);
    auto* browser = findChild<juce::FileBrowserComponent> (*box);
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isSaveMode());

    // With the existing file's name set in save mode, confirming it must raise the replace
    // question instead of finishing.
    browser->setFileName (existing.getFileName());
    browser->fileDoubleClicked (existing); // what pressing return on an existing file does
    dispatchPendingMessages();

    EXPECT_NE (dynamic_cast<juce::AlertWindow*> (currentModal()), nullptr) << "asks before replacing";
    EXPECT_EQ (completions, 0);

    // The owner is destroyed while the alert is still open; neither this nor the dispatch after it
    // may run the callback or touch the file.
    dialogs.reset();
    dispatchPendingMessages();
    EXPECT_EQ (completions, 0);
    EXPECT_EQ (existing.loadFileAsString(), "keep me");

    // Whatever is still on screen is the framework's; closing it must not reach the deleted owner's callback.
    while (auto* modal = currentModal())
    {
        // Each pass closes the top modal component and lets the framework handle its result, until
        // nothing modal is left.
        modal->exitModalState (0);
        dispatchPendingMessages();
    }
    EXPECT_EQ (completions, 0);
}

TEST (SystemFileDialogs, ALaterDialogAbandonsTheEarlierOne)
{
    if (! usesJuceDialogBox())
        GTEST_SKIP() << "a desktop file dialog program is installed";

    quorvelle_test::ScopedTemporaryFolder folder ("quorvelle-dialogs");
    int first = 0, second = 0;
    SystemFileDialogs dialogs;
    dialogs.choose ({ "First", folder.getFile(), "*", FileDialogs::Mode::open }, [&first] (const juce::File&) { ++first; });
    dispatchPendingMessages();
    // A second dialog on the same object while the first is still up; it takes the first one's
    // place on screen.
    dialogs.choose ({ "Second", folder.getFile(), "*", FileDialogs::Mode::open }, [&second] (const juce::File&) { ++second; });
    dispatchPendingMessages();

    auto* box = dynamic_cast<juce::FileChooserDialogBox*> (currentModal());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Second");
    box->exitModalState (0); // cancel
    dispatchPendingMessages();

    // Cancelling still calls the second callback once, while the abandoned first one is never
    // called.
    EXPECT_EQ (first, 0);
    EXPECT_EQ (second, 1);
}
