/*
 * Drives the preset browser of an editor window on the desktop with mouse clicks sent through its
 * peer. The checks cover browser actions acting once on the selected preset, failures shown in the
 * product's alert and changing nothing, and export and duplicate writing the state at their click.
 * They also check that an A/B slot stops naming a preset whose file was deleted. WindowBrowserTest
 * extends the window fixture with helpers that turn names into click points: rows by index, action
 * buttons from the layout table, the strip's name zone and next arrow, and the A/B slots. open
 * writes the presets, reopens the window and opens the browser, so every test starts with the
 * browser shown.
 */
#include "WindowCommandsTestKit.h"

#include "../EditorTestKit.h"

#include "editor/ProductInfo.h"
#include "editor/presets/ParametersElement.h"
#include "editor/presets/UntrustedXml.h"
#include "support/FileModesBindRoot.h"
#include "support/ProcessorHarness.h"
#include "support/ScopedTemporaryFolder.h"
#include "ui/UiTestKit.h"
#include "ui/presets/PresetBrowserLayout.h"
#include "ui/presets/PresetBrowserPopup.h"

#include <functional>
#include <map>

using namespace quorvelle_window_test;

namespace
{
namespace layout = pellingworth::ui_pro::controls::preset_browser_layout;
using pellingworth::ui_pro::controls::ABSlot;
using pellingworth::ui_pro::controls::slotA;
using pellingworth::ui_pro::controls::slotB;

// The window on the desktop with its browser open, clicked through the window's peer at browser pixels.
class WindowBrowserTest : public WindowTest
{
public:
    // Each preset gets humLevel1 at -20; the old mouse is dropped before reopening because it
    // holds the previous editor's peer.
    void open (const juce::StringArray& presets, juce::Point<int> windowSize = {})
    {
        for (const auto& name : presets)
            EXPECT_TRUE (presetsFolder.getChildFile (name + ".quorvellepreset")
                             .replaceWithText ("<QuorvellePreset name=\"" + name + "\"><Parameters><PARAM id=\"humLevel1\" value=\"-20\"/>"
                                               "</Parameters></QuorvellePreset>"));
        mouse.reset();
        openWindow();
        if (windowSize != juce::Point<int>())
            editor->setSize (windowSize.x, windowSize.y);
        // The window must be on the desktop and visible so that clicks sent to its peer reach the
        // editor.
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        mouse = std::make_unique<quorvelle_ui_test::WindowMouse> (*editor->getPeer());

        auto& selector = editor->getPresetSelector();
        // The pause lets the click's messages be handled before the browser is checked.
        mouse->click (editor->getLocalPoint (&selector, selector.getLocalBounds().getCentre().toFloat())); // the name zone
        mouse->pause();
        ASSERT_TRUE (selector.isBrowserOpen());
    }

    void TearDown() override
    {
        // The mouse goes first because it refers to the editor's peer, which removeFromDesktop
        // destroys.
        mouse.reset();
        if (editor != nullptr)
            editor->removeFromDesktop();
        WindowTest::TearDown();
    }

    juce::Point<float> atBrowser (juce::Point<float> local)
    {
        // The mouse helper clicks in editor coordinates, so browser-local points are converted.
        return editor->getLocalPoint (editor->getPresetSelector().getBrowser(), local);
    }

    // The browser lists its rows sorted by name; a click on the row of that name selects it.
    void selectRow (const juce::String& name)
    {
        const auto visible = editor->getPresetSelector().getVisibleEntries();
        for (size_t i = 0; i < visible.size(); ++i)
            if (visible[i]->name == name)
                mouse->click (atBrowser ({ 400.0f, 104.0f + 34.0f * static_cast<float> (i) + 17.0f }));
        mouse->pause();
        ASSERT_NE (editor->getPresetSelector().getSelectedEntry(), nullptr) << name;
        ASSERT_EQ (editor->getPresetSelector().getSelectedEntry()->name, name);
    }

    juce::Point<float> button (const char* reported)
    {
        for (const auto& action : layout::kActions)
            if (juce::String (action.reported) == reported)
                return atBrowser (action.bounds.toFloat().getCentre());
        ADD_FAILURE() << reported;
        // An unknown name fails the test and returns the origin point.
        return {};
    }

    void click (const char* reported)
    {
        mouse->click (button (reported));
        mouse->pause();
    }

    void doubleClick (const char* reported)
    {
        // Double clicks check that an action triggered twice in quick succession runs only once.
        mouse->doubleClick (button (reported));
        mouse->pause();
    }

    // The strip's name zone opens and closes the browser; its next arrow is its right end.
    void clickName()
    {
        auto& selector = editor->getPresetSelector();
        mouse->click (editor->getLocalPoint (&selector, selector.getLocalBounds().getCentre().toFloat()));
        mouse->pause();
    }

    void clickNext()
    {
        auto& selector = editor->getPresetSelector();
        // The click goes 5 pixels in from the strip's right edge, half way down, where the next
        // arrow is.
        mouse->click (editor->getLocalPoint (&selector, juce::Point<float> (static_cast<float> (selector.getWidth() - 5), selector.getHeight() / 2.0f)));
        mouse->pause();
    }

    void clickSlot (ABSlot slot)
    {
        auto& ab = editor->getABControl();
        mouse->click (editor->getLocalPoint (&ab, (slot == slotA ? ab.getSlotABounds() : ab.getSlotBBounds()).getCentre().toFloat()));
        mouse->pause();
    }

    // The product's own failure alert, open in front of the window, with its title and the file it names; kept
    // as a render for a person to look at. Null when none is open.
    juce::AlertWindow* expectAlert (const char* title, const juce::File& file, const juce::String& renderName)
    {
        // Index 0 is the front modal component; only an AlertWindow that is on the desktop passes,
        // so a hidden or non-alert modal fails the check.
        auto* alert = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        if (alert == nullptr || ! alert->isOnDesktop())
        {
            ADD_FAILURE() << "no alert on the desktop";
            return nullptr;
        }
        quorvelle_ui_test::saveRender (renderName, quorvelle_ui_test::renderComponent (*alert));
        EXPECT_EQ (alert->getName(), title);
        EXPECT_TRUE (alert->getDescription().contains (file.getFullPathName())) << alert->getDescription();
        return alert;
    }

    // Dismisses the alert with its OK button.

    void clickAlertOk (juce::AlertWindow& alert)
    {
        juce::Button* ok = nullptr;
        // The OK button is found by its text among the alert's children and clicked through the
        // alert's own peer, because the alert is a separate desktop window.
        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == "OK")
                ok = button;
        ASSERT_NE (ok, nullptr);
        quorvelle_ui_test::WindowMouse alertMouse (*alert.getPeer());
        alertMouse.click (alert.getLocalPoint (ok, ok->getLocalBounds().getCentre().toFloat()));
        // Pumping lets the dismissal finish before modal components are counted.
        quorvelle_editor_test::pumpMessages (50);
    }

    void writePreset (const juce::String& name, float humLevel1)
    {
        // Writes a one-parameter preset like open does, but with a chosen humLevel1 so that two
        // presets can be told apart by sound.
        EXPECT_TRUE (presetsFolder.getChildFile (name + ".quorvellepreset")
                         .replaceWithText ("<QuorvellePreset name=\"" + name + "\"><Parameters><PARAM id=\"humLevel1\" value=\""
                                           + juce::String (humLevel1) + "\"/></Parameters></QuorvellePreset>"));
    }

    // The header names the current preset, or "-" when there is none.
    juce::String shownPreset() const { return editor->getHeader().getStatusText(); }

    juce::StringArray fileNames() const
    {
        juce::StringArray names;
        for (const auto& file : presetsFolder.findChildFiles (juce::File::findFiles, false, "*.quorvellepreset"))
            names.add (file.getFileNameWithoutExtension());
        // sort (false) is case-sensitive, so expected lists must be given in that order.
        names.sort (false);
        return names;
    }

    std::unique_ptr<quorvelle_ui_test::WindowMouse> mouse;
};
} // namespace

TEST_F (WindowBrowserTest, ActionsActOnceOnTheSelectedPresetOnly)
{
    using Rig = WindowBrowserTest;
    struct Case
    {
        const char* what;
        std::function<void (Rig&)> run;
        juce::StringArray filesLeft;
        size_t questions; // name prompts asked
        size_t fileDialogs = 0;
    };

    // Every case starts from Alto, Bass and Cello. Each expects the files left, the number of name
    // prompts and the number of file dialogs, and a double click or a repeated press must not act
    // twice.
    const Case cases[] = {
        { "double click on DELETE", [] (Rig& rig) { rig.selectRow ("Alto"); rig.doubleClick ("DELETE"); }, { "Bass", "Cello" }, 0 },
        { "DELETE, DELETE", [] (Rig& rig) { rig.selectRow ("Alto"); rig.click ("DELETE"); rig.click ("DELETE"); }, { "Bass", "Cello" }, 0 },
        { "rename, then DELETE", [] (Rig& rig) {
              rig.selectRow ("Alto");
              rig.click ("RENAME");
              ASSERT_TRUE (rig.prompt.accept ("Zulu"));
              // After the rename the selection follows the new name, so DELETE removes the renamed
              // file.
              ASSERT_EQ (rig.editor->getPresetSelector().getSelectedEntry()->name, "Zulu");
              rig.click ("DELETE"); },
          { "Bass", "Cello" }, 1 },
        { "double click on RENAME", [] (Rig& rig) { rig.selectRow ("Bass"); rig.doubleClick ("RENAME"); rig.prompt.cancel(); },
          { "Alto", "Bass", "Cello" }, 1 },
        { "double click on DUPLICATE", [] (Rig& rig) {
              rig.selectRow ("Cello");
              rig.doubleClick ("DUPLICATE");
              rig.prompt.accept ("Cello Copy"); },
          { "Alto", "Bass", "Cello", "Cello Copy" }, 1 },
        { "double click on SAVE AS", [] (Rig& rig) { rig.doubleClick ("SAVE AS"); rig.prompt.accept ("Drum"); },
          { "Alto", "Bass", "Cello", "Drum" }, 1 },
        { "double click on IMPORT and EXPORT", [] (Rig& rig) {
              // IMPORT and EXPORT each open one dialog even on a double click; the dialogs stay
              // unanswered, so no file changes.
              rig.selectRow ("Bass");
              rig.doubleClick ("IMPORT");
              rig.doubleClick ("EXPORT"); },
          { "Alto", "Bass", "Cello" }, 0, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Folder, prompts and dialog requests are reset each case, because the fixture's fakes are
        // shared across the loop.
        presetsFolder.deleteRecursively();
        presetsFolder.createDirectory();
        prompt.questions.clear();
        dialogs.requests.clear();
        open ({ "Alto", "Bass", "Cello" });

        c.run (*this);

        EXPECT_EQ (fileNames(), c.filesLeft);
        EXPECT_EQ (prompt.questions.size(), c.questions);
        EXPECT_EQ (dialogs.requests.size(), c.fileDialogs);
        // Every action must leave the browser open.
        EXPECT_TRUE (editor->getPresetSelector().isBrowserOpen());
    }
}

TEST_F (WindowBrowserTest, AfterADeleteNothingIsSelectedAndDeleteDoesNothing)
{
    open ({ "Alto", "Bass", "Cello" });
    auto& selector = editor->getPresetSelector();
    selector.loadEntry (row ("Bass")); // closes the browser
    mouse->click (editor->getLocalPoint (&selector, selector.getLocalBounds().getCentre().toFloat()));
    mouse->pause();
    // loadEntry closed the browser, so the name zone is clicked again to reopen it.
    ASSERT_TRUE (selector.isBrowserOpen());

    selectRow ("Alto");
    click ("DELETE");
    // DELETE clears the selection rather than moving it to the row that takes the deleted one's
    // place.
    EXPECT_EQ (selector.getSelectedEntry(), nullptr);
    quorvelle_ui_test::saveRender ("preset-browser-after-delete", quorvelle_ui_test::renderComponent (*selector.getBrowser()));

    // Neither the row that took the deleted one's place nor the loaded preset is deleted by another press.
    click ("DELETE");
    EXPECT_EQ (fileNames(), juce::StringArray ({ "Bass", "Cello" }));
    EXPECT_EQ (selector.getCurrentName(), "Bass");
}

TEST_F (WindowBrowserTest, TheHeaderMenuOpensAboveTheBrowserAndItsRowsTakeTheClicks)
{
    const juce::Point<int> sizes[] = { { 732, 380 }, { 836, 434 }, { 1672, 868 } };

    // At each size the popup must overlap the browser, and clicks on its rows must reach the menu
    // rather than the browser below it.
    for (const auto size : sizes)
    {
        SCOPED_TRACE (juce::String (size.x) + " x " + juce::String (size.y));
        open ({}, size);
        auto& menu = editor->getMenu();
        mouse->click (editor->getLocalPoint (&menu, menu.getLocalBounds().getCentre().toFloat()));
        mouse->pause();
        ASSERT_TRUE (menu.isPopupOpen());
        quorvelle_ui_test::saveRender ("window-menu-over-browser-" + juce::String (size.x) + "x" + juce::String (size.y),
                                       quorvelle_ui_test::renderComponent (*editor));

        // The "User Manual" row, in the coordinates of the scaled content that holds both the list and the browser.
        const auto box = menu.getPopupBounds();
        // The row's top is found by starting 8 pixels below the box's top and adding each earlier
        // row's height; the click then lands 21 pixels below that top.
        auto top = box.getY() + 8;
        for (const auto& item : menu.getItems())
        {
            if (item.id == "manual")
                break;
            top += menu.getRowHeight (item);
        }
        const juce::Point<int> manualRow { box.getCentreX(), top + 21 };
        // This guards the check itself: a row that did not lie over the browser would prove
        // nothing about which one takes the click.
        ASSERT_TRUE (editor->getPresetSelector().getBrowser()->getBounds().contains (manualRow)) << "the row lies over the browser";

        opener.links.clear();
        // The point is in the scaled content's coordinates, so it is mapped from the content to
        // the editor before clicking.
        mouse->click (editor->getLocalPoint (&editor->getContent(), manualRow.toFloat()));
        mouse->pause();
        EXPECT_EQ (opener.links, juce::StringArray (pellingworth::quorvelle::getProductInfo().userManualUrl));
        EXPECT_FALSE (menu.isPopupOpen());
        EXPECT_TRUE (editor->getPresetSelector().isBrowserOpen());
    }
}

// Save As with the exact name of a read-only user preset: nothing is written, the window's own alert says so
// until its OK is clicked, and the loaded preset, the header and the list stay as they were.
TEST_F (WindowBrowserTest, SaveAsOntoAReadOnlyPresetIsToldInTheAlert)
{
    open ({ "Alto", "Bass" });
    auto& selector = editor->getPresetSelector();
    selector.loadEntry (row ("Alto"));
    mouse->click (editor->getLocalPoint (&selector, selector.getLocalBounds().getCentre().toFloat()));
    mouse->pause();
    ASSERT_TRUE (selector.isBrowserOpen());
    // humLevel1 is changed so that a successful write would alter Bass's text, which the final
    // check relies on.
    setPlain ("humLevel1", -12.0f);

    const auto bass = presetsFolder.getChildFile ("Bass.quorvellepreset");
    const auto stored = bass.loadFileAsString();
    // Only the file is read-only; the folder stays writable.
    ASSERT_TRUE (bass.setReadOnly (true));
    const auto rows = rowNames();

    click ("SAVE AS");
    ASSERT_TRUE (prompt.accept ("Bass"));
    // Messages are pumped so the alert can appear before it is looked for.
    quorvelle_editor_test::pumpMessages (50);

    auto* alert = expectAlert ("Preset Not Saved", bass, "preset-not-saved-alert");
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (editor->getHeader().getStatusText(), "Alto");
    EXPECT_EQ (selector.getCurrentName(), "Alto");
    EXPECT_EQ (rowNames(), rows);
    EXPECT_EQ (bass.loadFileAsString(), stored);

    clickAlertOk (*alert);
    // After OK no modal component remains.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // Writable again, the same Save As updates Bass and names it.
    ASSERT_TRUE (bass.setReadOnly (false));
    click ("SAVE AS");
    ASSERT_TRUE (prompt.accept ("Bass"));
    // This time no alert appears, the header switches to Bass and the file's text differs from
    // what was stored.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (editor->getHeader().getStatusText(), "Bass");
    EXPECT_NE (bass.loadFileAsString(), stored);
}

// DELETE in a read-only presets folder, as a user who is not root meets it: the window's own alert says so until
// its OK is clicked, and the header, the list, the A/B slots and the file stay as they were. Writable again, the
// same DELETE deletes.
TEST_F (WindowBrowserTest, ADeleteThatFailsIsToldInTheAlertAndChangesNothing)
{
    open ({ "Alto", "Bass" });
    auto& selector = editor->getPresetSelector();
    selector.loadEntry (row ("Alto"));
    clickSlot (slotB);
    // Slot A holds Alto, and slot B is chosen and loads Bass, so the two slots name different
    // presets to check after the failure.
    selector.loadEntry (row ("Bass"));
    clickName();
    ASSERT_TRUE (selector.isBrowserOpen());
    ASSERT_EQ (shownPreset(), "Bass");

    const auto alto = presetsFolder.getChildFile ("Alto.quorvellepreset");
    const auto stored = alto.loadFileAsString();
    const auto rows = rowNames();
    selectRow ("Alto");
    // The folder, not the file, is made read-only, because deleting a file needs write access to
    // its directory.
    ASSERT_TRUE (presetsFolder.setReadOnly (true));
    {
        // FileModesBindRoot lives only for the click; the folder is made writable again before the
        // alert is checked, so cleanup can still delete it.
        const quorvelle_test::FileModesBindRoot bound;
        click ("DELETE");
    }
    ASSERT_TRUE (presetsFolder.setReadOnly (false));
    quorvelle_editor_test::pumpMessages (50);

    auto* alert = expectAlert ("Preset Not Deleted", alto, "preset-not-deleted-alert");
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (alert->getDescription().contains ("could not be deleted")) << alert->getDescription();
    EXPECT_TRUE (alert->getDescription().contains ("read-only")) << alert->getDescription();
    EXPECT_EQ (shownPreset(), "Bass");
    EXPECT_EQ (selector.getCurrentName(), "Bass");
    EXPECT_EQ (rowNames(), rows);
    EXPECT_EQ (alto.loadFileAsString(), stored);

    clickAlertOk (*alert);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    clickSlot (slotA);
    // After the failed delete, each slot still names its own preset.
    EXPECT_EQ (shownPreset(), "Alto");
    clickSlot (slotB);
    EXPECT_EQ (shownPreset(), "Bass");

    selectRow ("Alto");
    // With the folder writable, the same DELETE removes Alto without an alert; Bass stays current.
    click ("DELETE");
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_FALSE (alto.exists());
    EXPECT_EQ (fileNames(), juce::StringArray ({ "Bass" }));
    EXPECT_EQ (shownPreset(), "Bass");
}

// EXPORT and DUPLICATE of the loaded, tweaked preset write the sound of the click, whatever changes what plays
// while the dialog is open; the preset current then is the one that plays. With nothing in between, they write
// what they always did, and the copy becomes current.
TEST_F (WindowBrowserTest, ExportAndDuplicateWriteTheSoundOfTheirClick)
{
    using Rig = WindowBrowserTest;
    struct Case
    {
        const char* what;
        const char* command;
        std::function<void (Rig&)> between;
        const char* currentAfter;
    };
    // Builds a host chunk from another processor with humLevel1 at -33 and restores it while the
    // dialog is open, as a host would; the window is then expected to show "-".
    const auto restoreHostState = [] (Rig& rig) {
        QuorvelleAudioProcessor saved;
        ProcessorHarness::setPlain (saved, "humLevel1", -33.0f);
        const auto chunk = ProcessorHarness::saveState (saved);
        rig.processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));

        // The window notices on its next timer tick, which a loaded machine may hold back.
        for (int wait = 0; wait < 250 && rig.shownPreset() != "-"; ++wait)
            quorvelle_editor_test::pumpMessages (20);
    };
    // currentAfter is the header after the write. A slot switch leaves B's Init, Next moves to
    // Beta, a host restore leaves no preset, and a duplicate with nothing in between makes the
    // copy current.
    const Case cases[] = {
        { "export, nothing in between", "EXPORT", {}, "Alpha" },
        { "export, A/B switch", "EXPORT", [] (Rig& rig) { rig.clickSlot (slotB); }, "Init" },
        { "export, Next", "EXPORT", [] (Rig& rig) { rig.clickNext(); }, "Beta" },
        { "export, host restore", "EXPORT", restoreHostState, "-" },
        { "duplicate, nothing in between", "DUPLICATE", {}, "Alpha Copy" },
        { "duplicate, host restore", "DUPLICATE", restoreHostState, "-" },
    };
    const quorvelle_test::ScopedTemporaryFolder exports ("exports");
    // Strips the created attribute so documents written at different times compare equal; an
    // unreadable file gives an empty string.
    const auto withoutStamp = [] (const juce::File& file) {
        auto document = pellingworth::quorvelle::UntrustedXml::readFile (file);
        if (document == nullptr)
            return juce::String();
        EXPECT_TRUE (document->hasAttribute ("created"));
        document->removeAttribute ("created");
        return document->toString();
    };
    std::map<juce::String, juce::String> nothingInBetween; // per command: the document written, without its time

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        presetsFolder.deleteRecursively();
        presetsFolder.createDirectory();
        writePreset ("Alpha", -20.0f);
        writePreset ("Beta", -22.0f);
        open ({});
        // The processor lives across cases and may still have slot B active from an earlier case,
        // so A is chosen before loading.
        if (editor->getABControl().getActiveSlot() != slotA)
            clickSlot (slotA);
        auto& selector = editor->getPresetSelector();
        selector.loadEntry (row ("Alpha"));
        setPlain ("humLevel1", -12.0f);
        setPlain ("brightness1", 0.7f);
        clickName();
        selectRow ("Alpha");
        // The state at the click is taken here; every written Parameters element must equal it,
        // whatever happens while the dialog is open.
        const auto clicked = processor.getValueTreeState().copyState();

        click (c.command);
        if (c.between)
            c.between (*this);

        juce::File written;
        if (juce::String (c.command) == "EXPORT")
        {
            // Each case exports to its own file, named by its index in cases.
            written = exports.getFile().getChildFile ("export " + juce::String (&c - cases) + ".quorvellepreset");
            ASSERT_TRUE (dialogs.answer (written));
        }
        else
        {
            ASSERT_TRUE (prompt.accept ("Alpha Copy"));
            written = presetsFolder.getChildFile ("Alpha Copy.quorvellepreset");
        }
        quorvelle_editor_test::pumpMessages (50);

        ASSERT_TRUE (written.existsAsFile());
        const auto document = pellingworth::quorvelle::UntrustedXml::readFile (written);
        ASSERT_NE (document, nullptr);
        const auto parameters = pellingworth::quorvelle::extractParametersElement (*document);
        ASSERT_NE (parameters, nullptr);
        EXPECT_EQ (parameters->toString(), clicked.createXml()->toString());
        EXPECT_EQ (shownPreset(), juce::String (c.currentAfter));

        const auto bytes = withoutStamp (written);
        // The nothing-in-between case of each command comes first and records the reference; later
        // cases of that command must write the same document apart from its time.
        if (c.between == nullptr)
            nothingInBetween[c.command] = bytes;
        else
            EXPECT_EQ (bytes, nothingInBetween[c.command]);
    }
}

// Slot A holds Alpha. In slot B, DELETE Alpha and SAVE AS "Alpha" with B's sound: back in A, the slot names no
// preset, as the file named Alpha holds B's sound now. A slot whose file was not deleted keeps naming it.
TEST_F (WindowBrowserTest, AnABSlotWhosePresetWasDeletedNamesNoPreset)
{
    writePreset ("Alpha", -20.0f);
    writePreset ("Beta", -22.0f);
    open ({});
    auto& selector = editor->getPresetSelector();
    selector.loadEntry (row ("Alpha"));
    clickSlot (slotB);
    ASSERT_EQ (shownPreset(), "Init"); // B holds the state the window opened with
    // B's humLevel1 becomes -21, so the slots can be told apart by sound: A is at -20 from Alpha,
    // B at -21.
    setPlain ("humLevel1", -21.0f);
    clickName();

    selectRow ("Beta");
    // Deleting Beta, which neither slot names, must leave both slots naming what they did.
    click ("DELETE");
    clickSlot (slotA);
    EXPECT_EQ (shownPreset(), "Alpha");
    EXPECT_NEAR (plain ("humLevel1"), -20.0f, 1.0e-3f);
    clickSlot (slotB);
    EXPECT_EQ (shownPreset(), "Init");

    // Alpha's file is deleted and a new Alpha is saved with B's sound, so the name now belongs to
    // a different file.
    selectRow ("Alpha");
    click ("DELETE");
    click ("SAVE AS");
    ASSERT_TRUE (prompt.accept ("Alpha"));
    ASSERT_EQ (shownPreset(), "Alpha");
    ASSERT_EQ (fileNames(), juce::StringArray ({ "Alpha" }));

    clickSlot (slotA);
    quorvelle_ui_test::saveRender ("slot-a-after-its-preset-was-deleted", quorvelle_ui_test::renderComponent (editor->getHeader()));
    // A keeps its own sound, -20, but names no preset.
    EXPECT_EQ (shownPreset(), "-");
    EXPECT_EQ (selector.getCurrentName(), "-");
    EXPECT_NEAR (plain ("humLevel1"), -20.0f, 1.0e-3f);

    clickSlot (slotB);
    // B now names the new Alpha and keeps its -21.
    EXPECT_EQ (shownPreset(), "Alpha");
    EXPECT_NEAR (plain ("humLevel1"), -21.0f, 1.0e-3f);
}
