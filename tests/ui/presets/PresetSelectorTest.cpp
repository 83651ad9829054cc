/*
 * Drives the preset selector strip and its browser popup through direct mouse events, setters and
 * callbacks. CallbackLog turns the strip and browser callbacks into one comma-separated trace, so
 * a test can see which fired and in what order. The tests cover the numbered display text, the
 * strip's click zones, the defaults given to blank rows, which row stays flagged current, how the
 * selection is kept or moved when rows are replaced, opening and closing the browser, where the
 * browser is parented and placed, and the painted strip.
 */
#include "PresetSelectorTestRows.h"

#include <gtest/gtest.h>

using namespace quorvelle_ui_test;

namespace
{

// Wires every strip and browser-state callback to one log, so a test sees what fired and in which order.
struct CallbackLog
{
    // Every callback captures this, so a CallbackLog must stay alive and unmoved for as long as
    // the selector may still fire them.
    explicit CallbackLog (PresetSelector& selector)
    {
        selector.onInit = [this] { add ("init"); };
        selector.onPrevious = [this] { add ("previous"); };
        selector.onNext = [this] { add ("next"); };
        selector.onBrowserOpened = [this] { add ("opened"); };
        selector.onBrowserShown = [this] { add ("shown"); };
        selector.onBrowserClosed = [this] { add ("closed"); };
    }

    // Joins entries with commas and no leading comma, giving traces such as "opened,shown".
    void add (const juce::String& what) { text += (text.isEmpty() ? "" : ",") + what; }

    juce::String text;
};

// The display text is the one-based index padded to two digits, two spaces, then the name; index 8
// of 12 gives "09". An index outside 0..count-1, or a count of zero or less, gives the placeholder
// instead, and the stored count is never negative.
TEST (PresetSelector, DisplayTextNumbersTheCurrentPreset)
{
    struct Case
    {
        int index, count;
        const char* expected;
    };
    const Case cases[] = {
        { 0, 4, "01  Warm Console" },
        { 8, 12, "09  Warm Console" },
        { 9, 12, "10  Warm Console" },
        { 4, 4, "--  No Preset" },
        { -1, 4, "--  No Preset" },
        { 0, 0, "--  No Preset" },
        { 0, -3, "--  No Preset" },
    };
    for (const auto& c : cases)
    {
        PresetSelector selector;
        selector.setCurrentPreset (c.index, c.count, "Warm Console");
        EXPECT_EQ (selector.getDisplayText(), juce::String (c.expected)) << c.index << " of " << c.count;
        EXPECT_GE (selector.getPresetCount(), 0);
    }
}

// On a 32-high strip, INIT covers x from 0 up to 56 and previous from 64 up to 98. The name zone
// runs from 98 up to width minus 34, and next takes the last 34 pixels. Right and bottom edges are
// outside, so at width 300 the name zone is 98 to 266.
TEST (PresetSelector, StripZonesByRealReleases)
{
    struct Case
    {
        int width;
        float x, y;
        const char* fired;
    };
    const Case cases[] = {
        { 300, 0.0f, 10.0f, "init" },
        { 300, 55.9f, 10.0f, "init" },
        { 300, 56.0f, 10.0f, "" },             // the gap between INIT and the body
        { 300, 63.9f, 10.0f, "" },
        { 300, 64.0f, 10.0f, "previous" },
        { 300, 97.9f, 10.0f, "previous" },
        { 300, 98.0f, 10.0f, "opened,shown" }, // name zone 98..266
        { 300, 265.9f, 10.0f, "opened,shown" },
        { 300, 266.0f, 10.0f, "next" },
        { 300, 299.9f, 31.9f, "next" },
        { 300, 300.0f, 10.0f, "" },            // right edge excluded
        { 300, 150.0f, 32.0f, "" },            // bottom edge excluded
        { 300, 150.0f, -1.0f, "" },
        // 100 wide: INIT 0..56, previous 64..98, next 66..100 under it (previous wins), no name zone.
        { 100, 55.0f, 10.0f, "init" },
        { 100, 70.0f, 10.0f, "previous" },
        { 100, 97.9f, 10.0f, "previous" },
        { 100, 98.0f, 10.0f, "next" },
        { 100, 99.9f, 10.0f, "next" },
    };
    for (const auto& c : cases)
    {
        // Without a named host, the opened browser goes into the selector's parent, so the
        // selector needs one.
        juce::Component parent;
        parent.setSize (1672, 400);
        PresetSelector selector;
        parent.addAndMakeVisible (selector);
        selector.setBounds (0, 0, c.width, 32);
        CallbackLog log (selector);
        click (selector, c.x, c.y);
        EXPECT_EQ (log.text, juce::String (c.fired)) << "width " << c.width << " at " << c.x << ", " << c.y;
        // The browser is open exactly when the trace starts with "opened", so no other zone opens
        // it as a side effect.
        EXPECT_EQ (selector.isBrowserOpen(), log.text.startsWith ("opened"));
        selector.closeBrowser(); // before the log goes
    }
}

// setPresets trims every text field. Blank fields get defaults, blank tags are dropped, and blank
// created or modified dates become a dash.
TEST (PresetSelector, RowsAreTrimmedAndGivenDefaults)
{
    PresetSelector selector;
    auto row = makeRow (0, "   ");
    row.category = " Bass ";
    row.tags = { "  ", " lo-fi ", "", "vintage" };
    auto plain = makeRow (1, "Clean");
    plain.created = "  ";
    selector.setPresets ({ row, plain });

    const auto& first = selector.getEntries()[0];
    EXPECT_EQ (first.name, "Untitled");
    EXPECT_EQ (first.category, "Bass");
    EXPECT_EQ (first.author, "Unknown");
    EXPECT_EQ (first.mode, "Default");
    EXPECT_EQ (first.description, "No description.");
    EXPECT_EQ (first.tags, juce::StringArray ({ "lo-fi", "vintage" }));
    EXPECT_EQ (selector.getEntries()[1].created, "-");
    EXPECT_EQ (selector.getEntries()[1].modified, "-");
}

// When several rows are flagged current, only the one with the smallest non-negative id keeps the
// flag; among equal ids, the earliest row keeps it. Rows with negative ids keep their flag but are
// never selected. The selection starts on the surviving current row. With no row flagged, it
// starts on the first row of the browser's sorted list, which is id 1 here because equal names are
// ordered by id.
TEST (PresetSelector, OneRowStaysFlaggedCurrent)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, bool>> rows; // id, current
        std::vector<bool> expected;
        int selected;
    };
    const Case cases[] = {
        { "smallest id wins", { { 5, true }, { 2, true }, { 9, false } }, { false, true, false }, 2 },
        { "first of equal ids", { { 2, true }, { 2, true }, { 7, false } }, { true, false, false }, 2 },
        { "negative ids are left alone", { { -1, true }, { 3, false } }, { true, false }, 3 },
        { "none flagged: first visible, equal names by id", { { 4, false }, { 1, false } }, { false, false }, 1 },
    };
    for (const auto& c : cases)
    {
        std::vector<PresetSelector::Entry> rows;
        for (const auto& [id, current] : c.rows)
        {
            rows.push_back (makeRow (id, "Row"));
            rows.back().current = current;
        }
        PresetSelector selector;
        selector.setPresets (rows);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (selector.getEntries()[i].current, c.expected[i]) << c.what << " row " << i;
        EXPECT_EQ (selector.getSelectedId(), c.selected) << c.what;
    }
}

TEST (PresetSelector, SelectionSurvivesReplacedRows)
{
    // The selection is kept while its id exists, even filtered out; otherwise the current row, else the
    // first row of the browser's sorted, filtered list, else none.
    PresetSelector selector;
    selector.setPresets (numberedRows (8));
    selector.selectEntry (6);
    ASSERT_EQ (selector.getSelectedId(), 6);
    selector.setCollection (PresetSelector::factory); // row 6 is a user row: filters move the selection
    // With no row flagged current, the first row of the factory view, id 0, takes the selection.
    EXPECT_EQ (selector.getSelectedId(), 0);
    selector.setCollection (PresetSelector::allPresets);
    selector.selectEntry (6);
    auto rows = numberedRows (8);
    rows[6].source = 1;
    selector.setPresets (rows);
    selector.setSearchText ("Preset 07");
    EXPECT_EQ (selector.getSelectedId(), 6);
    rows[6].name = "Renamed"; // no longer found by the search, but the id still exists
    selector.setPresets (rows);
    EXPECT_EQ (selector.getSelectedId(), 6);
    selector.setSearchText ("Preset 07"); // the same text again still tests the selection
    // Re-applying the search drops the unmatched selection. No row is current and the filtered
    // list is empty, so the result is -1.
    EXPECT_EQ (selector.getSelectedId(), -1);

    rows.resize (6); // the selected id vanished; row 4 is current
    rows[4].current = true;
    selector.setPresets (rows);
    EXPECT_EQ (selector.getSelectedId(), 4);

    rows[4].current = false;
    rows.resize (3);
    selector.setSearchText ("");
    // Sort mode 1 orders names from Z to A, so among Preset 01 to 03 the first row is Preset 03,
    // id 2.
    selector.setSortMode (1);
    selector.setPresets (rows);
    EXPECT_EQ (selector.getSelectedId(), 2) << "first of the Z to A list";

    // An empty list leaves nothing to select, which is reported as -1.
    selector.setPresets ({});
    EXPECT_EQ (selector.getSelectedId(), -1);
}

TEST (PresetSelector, SelectionFollowsThePresetTheOwnerNames)
{
    // The owner renumbers its rows after a change and names where the selected preset went.
    PresetSelector selector;
    auto rows = numberedRows (8);
    rows[1].current = true;
    selector.setPresets (rows);
    ASSERT_EQ (selector.getSelectedId(), 1) << "nothing was selected: the current row";
    selector.selectEntry (5);

    // The second argument is the id the selected preset now carries. It overrides the kept
    // selection even though id 5 still exists.
    selector.setPresets (rows, 7); // moved to the end of the list
    EXPECT_EQ (selector.getSelectedId(), 7);

    selector.setPresets (rows, -1); // gone: nothing is selected, not the current row nor the row in its place
    EXPECT_EQ (selector.getSelectedId(), -1);
    EXPECT_EQ (selector.getSelectedEntry(), nullptr);

    selector.setPresets (rows, -1); // with nothing selected the rows are taken as setPresets takes them
    EXPECT_EQ (selector.getSelectedId(), 1);

    selector.selectEntry (3);
    selector.setPresets (numberedRows (3), 6); // an id no row carries
    EXPECT_EQ (selector.getSelectedId(), -1);
}

// A name click opens the browser and fires "opened" then "shown"; a second click closes it with
// "closed". Repeated open or close calls are ignored. The open browser stays on top, wants
// keyboard focus, and closes on Escape through its own keyPressed.
TEST (PresetSelector, NameClickOpensAndClosesWithOneNotificationEach)
{
    juce::Component content;
    content.setSize (1672, 868);
    PresetSelector selector;
    content.addAndMakeVisible (selector);
    selector.setBounds (400, 18, 400, 32);
    CallbackLog log (selector);

    click (selector, 200.0f, 16.0f);
    EXPECT_EQ (log.text, "opened,shown");
    ASSERT_NE (selector.getBrowser(), nullptr);
    EXPECT_TRUE (selector.getBrowser()->isAlwaysOnTop());
    EXPECT_TRUE (selector.getBrowser()->getWantsKeyboardFocus());
    selector.openBrowser();
    EXPECT_EQ (log.text, "opened,shown") << "opening an open browser does nothing";

    click (selector, 200.0f, 16.0f);
    EXPECT_EQ (log.text, "opened,shown,closed");
    EXPECT_EQ (selector.getBrowser(), nullptr);
    // Only the selector remains, so closing removes the browser from its parent rather than just
    // hiding it.
    EXPECT_EQ (content.getNumChildComponents(), 1);
    selector.closeBrowser();
    EXPECT_EQ (log.text, "opened,shown,closed") << "closing a closed browser does nothing";

    // setBrowserOpen(true) fires both open notifications, just like a name click.
    selector.setBrowserOpen (true);
    ASSERT_NE (selector.getBrowser(), nullptr);
    EXPECT_TRUE (selector.getBrowser()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (log.text, "opened,shown,closed,opened,shown,closed");
    EXPECT_FALSE (selector.isBrowserOpen());
}

// Destroying the selector with the browser open fires onBrowserClosed and removes the browser from
// its host. With the selector gone too, the host is left with no children.
TEST (PresetSelector, DestroyingWithTheBrowserOpenRemovesIt)
{
    juce::Component content;
    content.setSize (1672, 868);
    juce::String log;
    {
        PresetSelector selector;
        content.addAndMakeVisible (selector);
        selector.setBounds (400, 18, 400, 32);
        selector.setBrowserHost (&content);
        selector.onBrowserClosed = [&log] { log += "closed"; };
        selector.openBrowser();
        EXPECT_EQ (content.getNumChildComponents(), 2);
    }
    EXPECT_EQ (log, "closed");
    EXPECT_EQ (content.getNumChildComponents(), 0);
}

// The 1052 by 660 browser goes into the named host, in that host's own coordinates. Its top is the
// strip's bottom plus 8 (10 + 8 + 32 + 8 = 58). Its x is centred under the strip and then clamped
// to 12 px inside each side, with the left margin winning when the browser does not fit. For host
// 1200 and centre 1100, the centred x of 574 would end at 1626, so it is pulled back to 1200 - 12
// - 1052 = 136.
TEST (PresetSelector, BrowserGoesIntoTheNamedHostAtItsLocalCoordinates)
{
    // The editor's top-level component is unscaled; its scaled content holds the header with the strip.
    struct Case
    {
        int hostWidth, selectorCentreX;
        int expectedX;
    };
    const Case cases[] = {
        { 1200, 1100, 136 }, // pushed left so it ends 12 px inside the host
        { 1000, 1100, 12 },  // too wide for the host: held at the left margin
        { 1672, 836, 310 },  // centred under the strip
        { 1672, 200, 12 },
    };
    for (const auto& c : cases)
    {
        juce::Component topLevel, content, header;
        topLevel.setSize (836, 434);
        topLevel.addAndMakeVisible (content);
        content.setBounds (0, 0, c.hostWidth, 868);
        content.setTransform (juce::AffineTransform::scale (0.5f));
        content.addAndMakeVisible (header);
        header.setBounds (0, 10, c.hostWidth, 60);
        PresetSelector selector;
        header.addAndMakeVisible (selector);
        selector.setBounds (c.selectorCentreX - 150, 8, 300, 32);
        selector.setBrowserHost (&content);

        selector.openBrowser();
        auto* browser = selector.getBrowser();
        ASSERT_NE (browser, nullptr);
        EXPECT_EQ (browser->getParentComponent(), &content) << c.hostWidth;
        EXPECT_EQ (browser->getBounds(), juce::Rectangle<int> (c.expectedX, 10 + 8 + 32 + 8, 1052, 660)) << c.hostWidth;
        EXPECT_EQ (topLevel.getNumChildComponents(), 1) << "never a child of the top-level component";
        selector.closeBrowser();
    }
}

// Without setBrowserHost, the browser becomes a child of the header and is clamped the same way.
// Centre 1100 in a 1200-wide header gives x 136.
TEST (PresetSelector, WithoutANamedHostTheBrowserGoesToTheSelectorsParent)
{
    juce::Component topLevel, header;
    topLevel.setSize (1672, 868);
    topLevel.addAndMakeVisible (header);
    header.setBounds (0, 0, 1200, 60);
    PresetSelector selector;
    header.addAndMakeVisible (selector);
    selector.setBounds (950, 14, 300, 32);
    selector.openBrowser();
    ASSERT_NE (selector.getBrowser(), nullptr);
    EXPECT_EQ (selector.getBrowser()->getParentComponent(), &header);
    EXPECT_EQ (selector.getBrowser()->getX(), 136);
    selector.closeBrowser();
}

// Probes rendered pixels: the gap at x 60 stays transparent, and the dividers at 98 and 366 (width
// minus 34) are within 4 per channel of the border colour. The INIT box holds accent-coloured
// pixels and the name area holds primary-coloured ones. A second render at double scale goes to
// saveRender.
TEST (PresetSelector, StripPaintsItsBoxesAndTexts)
{
    juce::Component content;
    content.setSize (400, 32);
    PresetSelector selector;
    content.addAndMakeVisible (selector);
    selector.setBounds (0, 0, 400, 32);
    selector.setCurrentPreset (2, 12, "Warm Console");
    const auto image = renderComponent (selector);
    saveRender ("preset-selector-strip", renderComponent (selector, 2.0f));

    const juce::Colour accent (0xfff67f2d), border (0xff252d34), primary (0xfff2f4f6);
    EXPECT_EQ (image.getPixelAt (60, 16).getAlpha(), 0) << "gap between INIT and the body stays empty";
    EXPECT_LE (channelDistance (image.getPixelAt (98, 16), border), 4) << "divider after the previous arrow";
    EXPECT_LE (channelDistance (image.getPixelAt (366, 16), border), 4) << "divider before the next arrow";
    const auto initBox = image.getClippedImage ({ 0, 0, 56, 32 });
    EXPECT_TRUE (containsColour (initBox, accent, 40)) << "INIT in the accent colour";
    const auto name = image.getClippedImage ({ 104, 0, 256, 32 });
    EXPECT_TRUE (containsColour (name, primary, 40));
}

} // namespace
