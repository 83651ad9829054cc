/*
 * Tests MenuControl, a button that opens a list of items laid over a host component. The tests
 * cover item kinds and row heights, list size and placement, clicks and key presses on the list,
 * which component hosts it, and callbacks that rebuild or delete the control. headerMenu supplies
 * a ten-item list covering every kind. MenuInEditor rebuilds the plug-in window's nesting with a
 * content component scaled by two, so clicks sent to the list in its own coordinates must land on
 * rows computed from getPopupBounds and getRowHeight.
 */
#include "ControlsTestKit.h"

#include "ui/controls/MenuControl.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <limits>

namespace controls = pellingworth::ui_pro::controls;
using controls::MenuControl;
using controls::MenuItem;
using namespace quorvelle_ui_test;

namespace
{

// Builds an item from the fields most cases vary. payload defaults to empty and enabled to true,
// and the other fields keep MenuItem's defaults.
MenuItem item (const char* id, int kind, const char* label, const char* payload = "", bool enabled = true)
{
    MenuItem m;
    m.id = id;
    m.kind = kind;
    m.label = label;
    m.payload = payload;
    m.enabled = enabled;
    return m;
}

// Rows in order: 0 section header, 1 destructive reset action, 2 ticked toggle, 3 separator, 4
// header, 5 link, 6 link whose payload is only spaces, 7 disabled action, 8 information row, 9 the
// licence link from makeEulaMenuItem. The row numbers used by the tests refer to this order.
std::vector<MenuItem> headerMenu()
{
    auto reset = item ("reset", MenuItem::kindAction, "Reset to Init");
    reset.destructive = true;
    reset.tooltip = "Back to the default sound";
    auto tips = item ("tips", MenuItem::kindToggle, "Show tooltips");
    tips.ticked = true;
    return { item ("", MenuItem::kindSectionHeader, "Plug-in"),
             reset,
             tips,
             item ("", MenuItem::kindSeparator, ""),
             item ("", MenuItem::kindSectionHeader, "Help"),
             item ("site", MenuItem::kindLink, "Website", "https://pellingworth.example"),
             item ("nolink", MenuItem::kindLink, "Manual", "  "),
             item ("off", MenuItem::kindAction, "Unavailable", "", false),
             item ("about", MenuItem::kindInformation, "Version 1.2.0"),
             controls::makeEulaMenuItem ("https://pellingworth.example/eula") };
}

// A minimal plug-in editor.
struct TestEditor : juce::AudioProcessorEditor
{
    // 1600 by 1000 matches the wrapper, and the 800 by 500 content fills it at twice its scale.
    explicit TestEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (1600, 1000); }
};

// Shaped as the plug-in window: wrapper > editor > content > header > menu, where the editor draws its 800 x 500
// content at twice its size with a transform and names that content as the list's host.
struct MenuInEditor
{
    MenuInEditor()
    {
        wrapper.setBounds (0, 0, 1600, 1000);
        wrapper.addAndMakeVisible (editor);
        content.setBounds (0, 0, 800, 500);
        content.setTransform (juce::AffineTransform::scale (2.0f));
        editor.addAndMakeVisible (content);
        header.setBounds (0, 0, 800, 60);
        content.addAndMakeVisible (header);
        menu.setTopLeftPosition (740, 14);
        header.addAndMakeVisible (menu);
        // Naming the content as host puts the list inside the scale transform, so its rows are
        // drawn at twice their size in the wrapper.
        menu.setPopupHost (&content);
        menu.setItems (headerMenu());
    }

    // Gives a row's centre in the list's coordinates. The first row starts 8 pixels below the box
    // top, and each earlier row adds its own height. For row 1 of headerMenu this is box top + 8 +
    // 34 for the header, plus half of 42.
    juce::Point<float> rowCentre (int row) const
    {
        const auto box = menu.getPopupBounds();
        int top = box.getY() + 8;
        for (int i = 0; i < row; ++i)
            top += menu.getRowHeight (menu.getItems()[static_cast<size_t> (i)]);
        return { static_cast<float> (box.getCentreX()), static_cast<float> (top + menu.getRowHeight (menu.getItems()[static_cast<size_t> (row)]) / 2) };
    }

    juce::AudioProcessorGraph processor; // any concrete processor will do
    juce::Component wrapper;
    TestEditor editor { processor };
    juce::Component content;
    juce::Component header;
    MenuControl menu;
};

TEST (MenuControl, KindsHeightsAndSelectability)
{
    struct Case
    {
        int kind;
        const char* label;
        const char* payload;
        bool enabled;
        const char* storedLabel;
        int height;
        bool selectable;
    };
    // Labels are trimmed. A blank label becomes "Untitled" for actions and toggles, while
    // separators and headers keep an empty one. Separators are 12 pixels high, headers 34, and
    // other kinds, including the unknown kind 9, are 42. A disabled action, a link with a blank
    // payload, a separator, a header and the unknown kind are not selectable, while information
    // rows are.
    const Case cases[] {
        { MenuItem::kindAction, "  Save  ", "", true, "Save", 42, true },
        { MenuItem::kindAction, "   ", "", true, "Untitled", 42, true },
        { MenuItem::kindAction, "Save", "", false, "Save", 42, false },
        { MenuItem::kindLink, "Site", "https://x", true, "Site", 42, true },
        { MenuItem::kindLink, "Site", "  ", true, "Site", 42, false },
        { MenuItem::kindToggle, "", "", true, "Untitled", 42, true },
        { MenuItem::kindSeparator, "", "", true, "", 12, false },
        { MenuItem::kindSectionHeader, "", "", true, "", 34, false },
        { MenuItem::kindSectionHeader, "Legal", "", true, "Legal", 34, false },
        { MenuItem::kindInformation, "v1", "", true, "v1", 42, true },
        { 9, "Odd", "", true, "Odd", 42, false },
    };
    MenuControl menu;
    for (const auto& c : cases)
    {
        menu.setItems ({ item ("x", c.kind, c.label, c.payload, c.enabled) });
        const auto& stored = menu.getItems().front();
        EXPECT_EQ (stored.label, c.storedLabel) << c.kind << " '" << c.label << "'";
        EXPECT_EQ (menu.getRowHeight (stored), c.height) << c.kind;
        EXPECT_EQ (MenuControl::isSelectable (stored), c.selectable) << c.kind << " '" << c.label << "'";
    }

    const auto eula = controls::makeEulaMenuItem ("https://e");
    EXPECT_EQ (eula.id, "eula");
    EXPECT_EQ (eula.kind, MenuItem::kindLink);
    EXPECT_EQ (eula.label, "EULA");
    EXPECT_EQ (eula.tooltip, "View the End User License Agreement");
    EXPECT_EQ (eula.payload, "https://e");
    EXPECT_EQ (eula.section, "Legal");
    EXPECT_TRUE (eula.enabled && ! eula.ticked && ! eula.destructive);

    // Non-finite scales fall back to 1, and finite ones clamp to the range 0.25 to 4.
    const std::pair<float, float> scales[] { { std::numeric_limits<float>::infinity(), 1.0f }, { std::numeric_limits<float>::quiet_NaN(), 1.0f },
                                             { 10.0f, 4.0f }, { 0.1f, 0.25f }, { 2.0f, 2.0f } };
    for (const auto& [requested, stored] : scales)
    {
        menu.setScale (requested);
        EXPECT_EQ (menu.getScale(), stored) << requested;
    }
}

TEST (MenuControl, ListHeightAndPlacement)
{
    MenuControl menu;
    menu.setItems ({ item ("", MenuItem::kindSeparator, "") });
    // Content height is the rows plus 8 pixels above and below, so a lone separator gives 12 + 16
    // = 28 and 15 action rows give 15 × 42 + 16 = 646. The box height stays within 220 and 620.
    EXPECT_EQ (menu.getContentHeight(), 28);
    EXPECT_EQ (menu.getPopupBounds().getHeight(), 220);

    menu.setItems (std::vector<MenuItem> (15, item ("a", MenuItem::kindAction, "Row")));
    EXPECT_EQ (menu.getContentHeight(), 646);
    EXPECT_EQ (menu.getPopupBounds().getHeight(), 620);

    // The box is 320 wide, right-aligned with the button and 8 pixels below it. A button at y 14
    // that is 32 high gives y 54, and its right edge at 778 gives x 458. The box keeps 12 pixels
    // from the host's left and bottom edges, moving up when it would overrun. A 12-row list, 12 ×
    // 42 + 16 = 520 high, can't fit in the 500 high host, so it stays below the button at y 140.
    struct Case
    {
        const char* name;
        juce::Rectangle<int> button;
        int rows;
        juce::Rectangle<int> expectedBox;
    };
    // Host 800 x 500; one action row gives the minimum height 220.
    const Case cases[] {
        { "below the button, right edges aligned", { 740, 14, 38, 32 }, 1, { 778 - 320, 54, 320, 220 } },
        { "near the left edge: 12 from it", { 10, 14, 38, 32 }, 1, { 12, 54, 320, 220 } },
        { "near the bottom: moved up to end 12 above it", { 740, 300, 38, 32 }, 1, { 458, 500 - 12 - 220, 320, 220 } },
        { "too tall to move up: stays below the button", { 740, 100, 38, 32 }, 12, { 458, 140, 320, 520 } },
    };
    for (const auto& c : cases)
    {
        // With no named host and no enclosing editor, this top-level component hosts the list and
        // bounds its placement.
        juce::Component host;
        host.setBounds (0, 0, 800, 500);
        MenuControl placed;
        placed.setBounds (c.button);
        host.addAndMakeVisible (placed);
        placed.setItems (std::vector<MenuItem> (static_cast<size_t> (c.rows), item ("a", MenuItem::kindAction, "Row")));
        EXPECT_EQ (placed.getPopupBounds(), c.expectedBox) << c.name;
    }
}

TEST (MenuControl, ClicksOnRows)
{
    MenuInEditor ui;
    juce::StringArray chosen;
    bool keepOpen = true;
    // The callback's return value decides whether the list stays open after a choice.
    ui.menu.onItemChosen = [&] (const MenuItem& m) { chosen.add (m.id); return keepOpen; };

    clickAt (ui.menu, { 19.0f, 16.0f });
    ASSERT_TRUE (ui.menu.isPopupOpen());
    auto* popup = ui.menu.getPopup();
    EXPECT_EQ (popup->getParentComponent(), &ui.content) << "laid over the named host, inside its scale transform";
    // The list covers the whole host, so a click anywhere outside the box reaches it and can close
    // it.
    EXPECT_EQ (popup->getBounds(), ui.content.getLocalBounds());
    // The box is 320 wide in content coordinates, so measuring it in the wrapper gives 640.
    EXPECT_EQ (ui.wrapper.getLocalArea (popup, ui.menu.getPopupBounds()).getWidth(), 640) << "drawn at the content's scale";

    struct Case
    {
        int row;
        const char* expectedChoice;
    };
    // Header, separator, blank-payload link and disabled action rows call nothing. Selectable rows
    // pass their item to onItemChosen.
    const Case rows[] { { 0, "" }, { 1, "reset" }, { 3, "" }, { 5, "site" }, { 6, "" }, { 7, "" }, { 8, "about" } };
    for (const auto& c : rows)
    {
        clickAt (*popup, ui.rowCentre (c.row));
        EXPECT_EQ (chosen.joinIntoString (","), c.expectedChoice) << "row " << c.row;
        EXPECT_TRUE (ui.menu.isPopupOpen()) << "row " << c.row;
        chosen.clear();
    }

    // Hovering then choosing with a true answer keeps the list open with the row still highlighted.
    moveTo (*popup, ui.rowCentre (2));
    EXPECT_EQ (popup->getHoveredRow(), 2);
    saveRender ("menu-list-open", renderComponent (ui.content).getClippedImage (ui.menu.getPopupBounds().expanded (4)).rescaled ((320 + 8) * 2, (ui.menu.getPopupBounds().getHeight() + 8) * 2));
    // selectById chooses an item as a click would and returns whether an item with that id was
    // found. The hovered row is left as it was.
    EXPECT_TRUE (ui.menu.selectById ("tips"));
    EXPECT_EQ (chosen.joinIntoString (","), "tips");
    EXPECT_EQ (popup->getHoveredRow(), 2);
    chosen.clear();
    EXPECT_FALSE (ui.menu.selectById ("missing"));

    // With a false answer the choice closes the list and removes it from the host, leaving the
    // header as the content's only child.
    keepOpen = false;
    clickAt (*popup, ui.rowCentre (9));
    EXPECT_EQ (chosen.joinIntoString (","), "eula");
    EXPECT_FALSE (ui.menu.isPopupOpen());
    EXPECT_EQ (ui.content.getNumChildComponents(), 1);
}

TEST (MenuControl, OpeningAndClosing)
{
    MenuInEditor ui;
    juce::StringArray events;
    ui.menu.onPopupOpened = [&] { events.add ("opened"); };
    ui.menu.onPopupClosed = [&] { events.add ("closed"); };

    // Each way of closing fires onPopupClosed once after its matching onPopupOpened. The ways
    // tested are a click outside the box, an unmodified Escape that keyPressed reports as handled,
    // and replacing the items with an empty list. Shift+Escape and other keys are left unhandled
    // and keep the list open.
    ui.menu.openPopup();
    clickAt (*ui.menu.getPopup(), { 5.0f, 5.0f }); // outside the box
    EXPECT_FALSE (ui.menu.isPopupOpen());

    ui.menu.togglePopup();
    EXPECT_TRUE (ui.menu.getPopup()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (ui.menu.isPopupOpen());

    ui.menu.openPopup();
    EXPECT_FALSE (ui.menu.getPopup()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (ui.menu.getPopup()->keyPressed (juce::KeyPress ('a')));
    ui.menu.setItems ({});
    EXPECT_FALSE (ui.menu.isPopupOpen()) << "an empty list closes";
    EXPECT_EQ (events.joinIntoString (","), "opened,closed,opened,closed,opened,closed");

    // Disabled: JUCE 7 still delivers the click, but the list stays shut.
    ui.menu.setItems (headerMenu());
    ui.menu.setEnabled (false);
    clickAt (ui.menu, { 19.0f, 16.0f });
    // While disabled, neither a click on the button nor openPopup opens the list.
    ui.menu.openPopup();
    EXPECT_FALSE (ui.menu.isPopupOpen());
    saveRender ("menu-button-disabled", renderComponent (ui.menu, 3.0f));
    ui.menu.setEnabled (true);
    saveRender ("menu-button", renderComponent (ui.menu, 3.0f));
    ui.menu.openPopup();
    saveRender ("menu-button-open", renderComponent (ui.menu, 3.0f));
}

TEST (MenuControl, ListHostIsTheNamedOneElseTheEditorElseTheTopLevelComponent)
{
    MenuInEditor ui;
    // Opens the list, records its parent and closes it again, so every check starts with the list
    // shut.
    const auto hostOfOpenList = [] (MenuControl& menu)
    {
        menu.openPopup();
        auto* host = menu.getPopup() != nullptr ? menu.getPopup()->getParentComponent() : nullptr;
        menu.closePopup();
        return host;
    };
    EXPECT_EQ (hostOfOpenList (ui.menu), &ui.content);

    auto gone = std::make_unique<juce::Component>();
    ui.editor.addAndMakeVisible (*gone);
    // The named host is deleted right after being set, so the control has to notice it is gone and
    // fall back to the enclosing editor.
    ui.menu.setPopupHost (gone.get());
    gone.reset();
    EXPECT_EQ (hostOfOpenList (ui.menu), &ui.editor) << "a deleted host counts as none: the enclosing plug-in editor";

    juce::Component window, bar;
    window.setBounds (0, 0, 800, 500);
    window.addAndMakeVisible (bar);
    MenuControl loose;
    bar.addAndMakeVisible (loose);
    loose.setItems (headerMenu());
    // The host is chosen in order: the named one, else the enclosing plug-in editor, else the
    // control's top-level component.
    EXPECT_EQ (hostOfOpenList (loose), &window) << "outside an editor: the top-level component";
}

TEST (MenuControl, OwnerMayRebuildOrDeleteFromItsCallbacks)
{
    MenuInEditor ui;
    // Replacing the items from inside the choice callback keeps the list open and shows the new
    // single item.
    ui.menu.onItemChosen = [&] (const MenuItem&) { ui.menu.setItems ({ item ("only", MenuItem::kindAction, "Only") }); return true; };
    ui.menu.openPopup();
    EXPECT_TRUE (ui.menu.selectById ("reset"));
    EXPECT_TRUE (ui.menu.isPopupOpen());
    EXPECT_EQ (ui.menu.getItems().size(), 1u);

    ui.menu.onItemChosen = [&] (const MenuItem&) { ui.menu.closePopup(); return true; };
    clickAt (*ui.menu.getPopup(), ui.rowCentre (0));
    EXPECT_FALSE (ui.menu.isPopupOpen());

    auto doomed = std::make_unique<MenuControl>();
    ui.header.addAndMakeVisible (*doomed);
    doomed->setPopupHost (&ui.content);
    doomed->setItems (headerMenu());
    // The control deletes itself from its own choice callback. selectById still returns true and
    // must not touch the control after the callback returns.
    doomed->onItemChosen = [&] (const MenuItem&) { doomed.reset(); return false; };
    doomed->openPopup();
    clickAt (*doomed->getPopup(), { 5.0f, 5.0f }); // outside the box: just closes
    doomed->openPopup();
    EXPECT_TRUE (doomed->selectById ("reset")); // under AddressSanitizer a touch of the freed control fails the run
    EXPECT_EQ (doomed, nullptr);
    // The deleted control's list is removed from the content too, so only the header remains.
    EXPECT_EQ (ui.content.getNumChildComponents(), 1);

    // Deleting a control with its list open frees the list and calls nothing.
    int closed = 0;
    auto open = std::make_unique<MenuControl>();
    ui.header.addAndMakeVisible (*open);
    open->setPopupHost (&ui.content);
    open->setItems (headerMenu());
    open->onPopupClosed = [&] { ++closed; };
    open->openPopup();
    // Two children while open: the header and the list laid over it.
    ASSERT_EQ (ui.content.getNumChildComponents(), 2);
    open.reset();
    EXPECT_EQ (closed, 0);
    EXPECT_EQ (ui.content.getNumChildComponents(), 1);
}

} // namespace
