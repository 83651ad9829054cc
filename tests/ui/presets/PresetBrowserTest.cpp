/*
 * Tests for the preset browser popup of PresetSelector, driven through BrowserRig: a host content
 * component holds the selector, the selector opens its browser into that content, and each owner
 * callback appends a word to one comma-separated event string. Tests click at browser coordinates
 * and then check the selector's sort order, filters, collection, selection, fired events and
 * whether the browser stays open. Pixel checks compare rendered points against the panel palette
 * within a small tolerance. Rows come from makeRow and numberedRows of the included header, or
 * from catalogueRows for a varied catalogue.
 */
#include "PresetSelectorTestRows.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quorvelle_ui_test;

namespace
{

// Panel palette that the pixel checks compare against.
const juce::Colour kPanel (0xff151b20);
const juce::Colour kSunken (0xff07090b);
const juce::Colour kBorder (0xff252d34);
const juce::Colour kAccent (0xfff67f2d);

// Centre of a list row and of an action button, in browser coordinates.
juce::Point<float> listRow (int index) { return { 400.0f, 104.0f + 34.0f * static_cast<float> (index) + 17.0f }; }

// Returns the centre of the action whose reported label matches; an unknown label fails the test
// and returns the origin, so the click that follows lands away from any action.
juce::Point<float> button (const char* reported)
{
    for (const auto& action : pellingworth::ui_pro::controls::preset_browser_layout::kActions)
        if (juce::String (action.reported) == reported)
            return action.bounds.toFloat().getCentre();
    ADD_FAILURE() << reported;
    return {};
}

// An editor-like host: the scaled content holds the strip and, while open, the browser.
struct BrowserRig
{
    // Presets are set and every callback installed before openBrowser, so the popup opens on a
    // full list. The browser host is the content, so the popup is placed inside it rather than
    // inside the small strip.
    explicit BrowserRig (std::vector<PresetSelector::Entry> rows)
    {
        content.setSize (1672, 868);
        content.addAndMakeVisible (selector);
        selector.setBounds (640, 18, 392, 32);
        selector.setBrowserHost (&content);
        selector.setPresets (std::move (rows));
        selector.onLoad = [this] (int id) { log ("load " + juce::String (id)); };
        selector.onSaveAs = [this] { log ("saveAs"); };
        selector.onRename = [this] (int id) { log ("rename " + juce::String (id)); };
        selector.onDuplicate = [this] (int id) { log ("duplicate " + juce::String (id)); };
        selector.onDelete = [this] (int id) { log ("delete " + juce::String (id)); };
        selector.onImport = [this] { log ("import"); };
        selector.onExport = [this] (int id) { log ("export " + juce::String (id)); };
        selector.onBrowserClosed = [this] { log ("closed"); };
        selector.openBrowser();
    }

    PresetSelector::BrowserPopup& browser()
    {
        auto* popup = selector.getBrowser();
        EXPECT_NE (popup, nullptr);
        return *popup;
    }

    // at is in browser coordinates, which the row and button helpers also use; e.g. listRow(4) is
    // at y 104 + 34*4 + 17 = 257.
    void clickBrowser (juce::Point<float> at) { click (browser(), at.x, at.y); }

    // Inserts a comma only between entries, so one event reads "saveAs" and two read "load
    // 4,closed".
    void log (const juce::String& what) { events += (events.isEmpty() ? "" : ",") + what; }

    juce::String events;     // outlives the selector, whose destructor reports the closing
    juce::Component content; // outlives the selector, as in the editor
    PresetSelector selector;
};

// Ids equal positions. Rows 0..3 use collection 1 and the rest collection 2; favourites are ids 1,
// 6, 11 and 16, recents are ids 0, 6, 12 and 18, and the 20 names repeat after index 19.
std::vector<PresetSelector::Entry> catalogueRows (int count)
{
    static const char* const names[] = { "Warm Console", "PSU Buzz", "Open Frame", "Basement Amp", "Tape Hiss", "Fluorescent",
                                         "Dimmer Pack", "Old Radio", "Ground Loop", "Studio B", "Lamp Flicker", "Guitar Rig",
                                         "Mixer Bleed", "Vinyl Hum", "Transformer", "Cable Fault", "Neon Sign", "Bench Supply",
                                         "Broadcast", "Attic Heater" };
    static const char* const categories[] = { "Console", "Buzz", "Ambient", "Amp" };
    std::vector<PresetSelector::Entry> rows;
    for (int i = 0; i < count; ++i)
    {
        auto row = makeRow (i, names[i % 20], i < 4 ? 1 : 2);
        row.category = categories[i % 4];
        row.author = i < 4 ? "Pellingworth" : "Me";
        row.mode = i % 3 == 0 ? "Linked" : "L/R";
        row.favourite = i % 5 == 1;
        row.recent = i % 6 == 0;
        row.description = "Mains hum with " + juce::String (i % 2 == 0 ? "50 Hz" : "60 Hz") + " harmonics, gentle drift and a touch of ripple.";
        row.tags = { "hum", i % 2 == 0 ? "europe" : "americas", "vintage" };
        row.created = "2026-11-0" + juce::String (1 + i % 9);
        row.modified = "2026-12-1" + juce::String (i % 10);
        rows.push_back (row);
    }
    return rows;
}

TEST (PresetBrowser, SortsByTrimmedLowerCaseNameThenId)
{
    // " Alpha" (3) and "alpha" (2) share the key "alpha", so the id breaks the tie and the order
    // is 2, 3, then beta (7).
    BrowserRig rig ({ makeRow (7, "beta"), makeRow (3, " Alpha"), makeRow (2, "alpha") });
    EXPECT_EQ (rig.selector.getVisibleIds(), (std::vector<int> { 2, 3, 7 }));
    // Sort mode 1 puts beta first but still keeps id 2 before id 3.
    rig.selector.setSortMode (1);
    EXPECT_EQ (rig.selector.getVisibleIds(), (std::vector<int> { 7, 2, 3 })) << "equal keys stay in ascending id order";

    // The drawn order is the sorted order: the second painted row is alpha (id 2).
    rig.clickBrowser (listRow (1));
    EXPECT_EQ (rig.selector.getSelectedId(), 2);
}

TEST (PresetBrowser, FiltersNarrowTheList)
{
    // Ghost has id -1, so it never appears; "hiss" in its name must not bring it back.
    auto deep = makeRow (0, "Deep Hum");
    deep.category = "bass";
    deep.author = "Ann";
    deep.tags = { "vintage" };
    auto bright = makeRow (1, "Bright");
    bright.category = "BASS";
    bright.author = "Bob";
    auto clean = makeRow (2, "Clean");
    clean.category = "Keys";
    clean.author = "ann";
    clean.tags = { "tape hiss" };
    auto ghost = makeRow (-1, "Ghost Hiss");
    ghost.category = "bass";

    struct Case
    {
        const char* what;
        const char *category, *author, *search;
        std::vector<int> visible;
    };
    const Case cases[] = {
        { "all in small letters with spaces is no filter", " all ", "", "", { 1, 2, 0 } },
        { "category in any letter case", "Bass", "", "", { 1, 0 } },
        { "author in any letter case", "", "ANN", "", { 2, 0 } },
        { "search found only in a tag", "", "", "hiss", { 2 } },
        { "search of spaces filters nothing", "", "", "   ", { 1, 2, 0 } },
        { "category and search together", "bass", "", "deep", { 0 } },
        { "unknown category", "Pads", "", "", {} },
    };
    for (const auto& c : cases)
    {
        BrowserRig rig ({ deep, bright, clean, ghost });
        rig.selector.setCategoryFilter (c.category);
        rig.selector.setAuthorFilter (c.author);
        rig.selector.setSearchText (c.search);
        EXPECT_EQ (rig.selector.getVisibleIds(), c.visible) << c.what;
        // After a filter the selection falls on the first visible id, or on -1 when the list is
        // empty.
        const int expectedSelection = c.visible.empty() ? -1 : rig.selector.getVisibleIds().front();
        EXPECT_EQ (rig.selector.getSelectedId(), expectedSelection) << c.what;
    }

    // " all " reads "Category: All" on its pill, exactly like no filter at all.
    BrowserRig noFilter ({ deep, bright });
    BrowserRig allFilter ({ deep, bright });
    allFilter.selector.setCategoryFilter (" all ");
    EXPECT_EQ (allFilter.selector.getCategoryFilter(), "all");
    // The filter is stored trimmed and in lower case, and the browser draws the same pixels as
    // with no filter; a real category must change the drawing.
    EXPECT_TRUE (imagesEqual (renderComponent (noFilter.browser()), renderComponent (allFilter.browser())));
    allFilter.selector.setCategoryFilter ("Bass");
    EXPECT_FALSE (imagesEqual (renderComponent (noFilter.browser()), renderComponent (allFilter.browser())));
}

TEST (PresetBrowser, NegativeIdRowIsNeverShownCountedSelectedOrLoaded)
{
    auto ghost = makeRow (-1, "Ghost", 1);
    ghost.current = ghost.favourite = ghost.recent = true;
    BrowserRig rig ({ ghost, makeRow (0, "Only", 2) });

    EXPECT_EQ (rig.selector.getVisibleIds(), std::vector<int> { 0 });
    // The ghost is current, favourite and recent, yet only the real row counts, in collections 0
    // and 2.
    for (const int collection : { 0, 1, 2, 3, 4 })
        EXPECT_EQ (rig.selector.countInCollection (collection), collection == 0 || collection == 2 ? 1 : 0) << collection;
    // Selecting or loading id -1 leaves the selection on id 0, fires no event and keeps the
    // browser open.
    rig.selector.selectEntry (-1);
    EXPECT_EQ (rig.selector.getSelectedId(), 0);
    rig.selector.loadEntry (-1);
    EXPECT_EQ (rig.events, "");
    EXPECT_TRUE (rig.selector.isBrowserOpen());
}

TEST (PresetBrowser, CollectionRowsByRealReleases)
{
    struct Case
    {
        float x, y;
        int collection;
    };
    // Row limits from the table: x 223.9 is still inside and x 224 is outside; y 165.9 is still
    // factory while y 172 is user, and y 128 falls between rows. The rig starts in user, so any
    // miss leaves user in place.
    const Case cases[] = {
        { 16.0f, 132.0f, PresetSelector::factory },  { 223.9f, 165.9f, PresetSelector::factory },
        { 100.0f, 172.0f, PresetSelector::user },    { 100.0f, 212.0f, PresetSelector::favourites },
        { 100.0f, 252.0f, PresetSelector::recent },  { 100.0f, 92.0f, PresetSelector::allPresets },
        { 100.0f, 128.0f, -1 }, // between rows
        { 224.0f, 140.0f, -1 }, // right of the rows
        { 100.0f, 286.0f, -1 }, // below the last row
    };
    for (const auto& c : cases)
    {
        BrowserRig rig (numberedRows (6));
        rig.selector.setCollection (PresetSelector::user);
        rig.clickBrowser ({ c.x, c.y });
        EXPECT_EQ (rig.selector.getCollection(), c.collection < 0 ? PresetSelector::user : c.collection) << c.x << ", " << c.y;
    }

    // No row is recent: the Recent count is 0, and choosing it empties the list and the selection.
    BrowserRig rig (numberedRows (6));
    EXPECT_EQ (rig.selector.countInCollection (PresetSelector::recent), 0);
    // A collection with a count of 0 can still be chosen; the list and the selection then become
    // empty.
    rig.clickBrowser ({ 100.0f, 260.0f });
    EXPECT_EQ (rig.selector.getCollection(), PresetSelector::recent);
    EXPECT_TRUE (rig.selector.getVisibleIds().empty());
    EXPECT_EQ (rig.selector.getSelectedId(), -1);
}

TEST (PresetBrowser, OnlyFifteenRowsAreDrawnAndReachable)
{
    BrowserRig rig (catalogueRows (20));
    EXPECT_EQ (rig.selector.getVisibleIds().size(), 20u);
    EXPECT_EQ (PresetSelector::BrowserPopup::maxPaintedRows(), 15);
    const auto fifteenth = rig.selector.getVisibleIds()[14];
    const auto first = rig.selector.getSelectedId();

    // The fifteenth row spans 104 + 34*14 = 580 to 614, so a release at y 615 lies below every
    // painted row.
    rig.clickBrowser ({ 400.0f, 615.0f });
    EXPECT_EQ (rig.selector.getSelectedId(), first) << "a release below the fifteenth row selects nothing";
    rig.clickBrowser (listRow (14));
    EXPECT_EQ (rig.selector.getSelectedId(), fifteenth);

    // Pixels: the selected (fifteenth) row is drawn in the accent, another row in the plain row fill.
    const auto image = renderComponent (rig.browser());
    // The selected row is the panel with 22% accent laid over it, and other rows the panel with
    // 20% sunken; x 245 lies inside the list.
    const auto selectedFill = kPanel.overlaidWith (kAccent.withAlpha (0.22f));
    const auto otherFill = kPanel.overlaidWith (kSunken.withAlpha (0.2f));
    EXPECT_LE (channelDistance (image.getPixelAt (245, juce::roundToInt (listRow (14).y)), selectedFill), 3);
    EXPECT_LE (channelDistance (image.getPixelAt (245, juce::roundToInt (listRow (3).y)), otherFill), 3);
    EXPECT_LE (channelDistance (image.getPixelAt (245, 616), kPanel), 3) << "nothing drawn below the fifteenth row";
}

TEST (PresetBrowser, TagChipsFitBeforeTheRightEdge)
{
    namespace layout = pellingworth::ui_pro::controls::preset_browser_layout;
    // Chip widths grow with tag length but stay capped: 20 letters give only 92.
    EXPECT_EQ (layout::chipWidth (3), 42);
    EXPECT_EQ (layout::chipWidth (10), 88);
    EXPECT_EQ (layout::chipWidth (20), 92);

    auto row = makeRow (0, "Tagged");
    // Chips are laid left to right from x 834 with 6-pixel gaps, and a chip that would pass 1020
    // is not drawn. At y 346 the first two chips show their top border, while the third slot is
    // plain panel.
    row.tags = { "abc", "abcdefghij", "abcdefghijabcdefghij" }; // 834..876, 882..970, then 976..1068 passes 1020
    BrowserRig rig ({ row });
    const auto image = renderComponent (rig.browser());
    EXPECT_LE (channelDistance (image.getPixelAt (850, 346), kBorder), 3) << "first chip's top edge";
    EXPECT_LE (channelDistance (image.getPixelAt (950, 346), kBorder), 3) << "second chip's top edge";
    EXPECT_LE (channelDistance (image.getPixelAt (990, 346), kPanel), 3) << "third chip not drawn";
    EXPECT_LE (channelDistance (image.getPixelAt (990, 357), kPanel), 3);
}

TEST (PresetBrowser, ActionsByRealReleases)
{
    // Preset 02 (id 1) is loaded; the user selects Preset 05 (id 4) in the list. Row actions name id 4.
    struct Case
    {
        juce::Point<float> at;
        const char* events;
        bool staysOpen;
    };
    const Case cases[] = {
        { button ("LOAD"), "load 4,closed", false },
        { button ("SAVE AS"), "saveAs", true },
        { button ("RENAME"), "rename 4", true },
        { button ("DUPLICATE"), "duplicate 4", true },
        { button ("DELETE"), "delete 4", true },
        { button ("IMPORT"), "import", true },
        { button ("EXPORT"), "export 4", true },
        { { 927.0f, 550.0f }, "", true },         // between DUPL. and DELETE
        { { 100.0f, 36.0f }, "", true },          // search field
        { { 700.0f, 36.0f }, "", true },          // sort pill
        { { 1008.0f, 20.0f }, "closed", false },  // X
        { { 1035.9f, 53.9f }, "closed", false },
        { { 1036.0f, 36.0f }, "", true },
    };
    for (const auto& c : cases)
    {
        BrowserRig rig (numberedRows (6));
        // Loads id 1 while the click below selects id 4, so each row action must report the
        // selection and not the loaded preset.
        rig.selector.setCurrentPreset (1, 6, "Preset 02");
        rig.clickBrowser (listRow (4));
        ASSERT_EQ (rig.selector.getSelectedId(), 4);
        rig.clickBrowser (c.at);
        EXPECT_EQ (rig.events, juce::String (c.events)) << c.at.toString();
        EXPECT_EQ (rig.selector.isBrowserOpen(), c.staysOpen) << c.at.toString();
    }
}

TEST (PresetBrowser, AnActionActsOncePerClick)
{
    // JUCE delivers a release for both clicks of a double click; only the first may act.
    const std::pair<const char*, const char*> cases[] = { { "SAVE AS", "saveAs" },       { "RENAME", "rename 4" },
                                                          { "DUPLICATE", "duplicate 4" }, { "DELETE", "delete 4" },
                                                          { "IMPORT", "import" },         { "EXPORT", "export 4" } };
    for (const auto& [action, events] : cases)
    {
        BrowserRig rig (numberedRows (6));
        rig.clickBrowser (listRow (4));
        const auto at = button (action);
        // doubleClick comes from the included header; after one double click each action must have
        // logged exactly once and the browser must still be open.
        doubleClick (rig.browser(), at.x, at.y);
        EXPECT_EQ (rig.events, juce::String (events)) << action;
        EXPECT_TRUE (rig.selector.isBrowserOpen()) << action;
    }
}

TEST (PresetBrowser, DeleteRemovesTheSelectedPresetNotTheLoadedOne)
{
    // An owner that keeps its list and renumbers the rows by position, as the editor does.
    juce::StringArray presets { "Warm Console", "PSU Buzz", "Open Frame", "Basement Amp", "Tape Hiss" };
    int loaded = 1;
    BrowserRig rig ({});
    // The owner renumbers ids by position on every publish, marks the loaded row current and tells
    // the selector which preset is loaded.
    const auto publish = [&] {
        std::vector<PresetSelector::Entry> rows;
        for (int i = 0; i < presets.size(); ++i)
            rows.push_back (makeRow (i, presets[i]));
        rows[static_cast<size_t> (loaded)].current = true;
        rig.selector.setPresets (rows);
        rig.selector.setCurrentPreset (loaded, presets.size(), presets[loaded]);
    };
    // This replaces the rig's logging handler, so deletes leave events empty. A delete of the
    // loaded id is refused; removing an earlier row moves the loaded index down by one.
    rig.selector.onDelete = [&] (int id) {
        if (id == loaded)
            return;
        presets.remove (id);
        loaded -= id < loaded ? 1 : 0;
        publish();
    };
    publish();

    // Row 4 is Warm Console, id 0. Deleting it removes index 0 and moves loaded from 1 to 0, where
    // PSU Buzz now sits.
    rig.clickBrowser (listRow (4)); // sorted: Basement Amp, Open Frame, PSU Buzz, Tape Hiss, Warm Console
    ASSERT_EQ (rig.selector.getSelectedEntry()->name, "Warm Console");
    rig.clickBrowser (button ("DELETE"));
    EXPECT_EQ (presets, juce::StringArray ({ "PSU Buzz", "Open Frame", "Basement Amp", "Tape Hiss" }));
    EXPECT_EQ (presets[loaded], "PSU Buzz") << "the loaded preset is still there and still loaded";
    EXPECT_TRUE (rig.selector.isBrowserOpen());

    // With nothing selected the row actions fire nothing.
    rig.selector.setSearchText ("no such preset");
    ASSERT_EQ (rig.selector.getSelectedId(), -1);
    for (const char* action : { "RENAME", "DUPLICATE", "DELETE", "EXPORT", "LOAD" })
        rig.clickBrowser (button (action));
    EXPECT_EQ (presets.size(), 4);
    EXPECT_EQ (rig.events, "");
    EXPECT_TRUE (rig.selector.isBrowserOpen());
}

TEST (PresetBrowser, DoubleClickSelectsAndLoads)
{
    BrowserRig rig (numberedRows (6));
    // listRow(2).y is 104 + 68 + 17 = 189; the double click selects id 2, loads it and closes the
    // browser, and the popup is then gone.
    doubleClick (rig.browser(), 400.0f, listRow (2).y);
    EXPECT_EQ (rig.events, "load 2,closed");
    EXPECT_EQ (rig.selector.getSelectedId(), 2);
    EXPECT_EQ (rig.selector.getBrowser(), nullptr);

    BrowserRig below (numberedRows (6));
    // listRow(7).y is 359, below the sixth and last row at 104 + 34*6 = 308, so nothing is
    // selected or loaded.
    doubleClick (below.browser(), 400.0f, listRow (7).y); // below the last of six rows
    EXPECT_EQ (below.events, "");
    EXPECT_TRUE (below.selector.isBrowserOpen());
}

TEST (PresetBrowser, EmptyListShowsNoPresetAndLoadDoesNothing)
{
    BrowserRig rig ({});
    // An empty list has no selected entry, so LOAD fires nothing and the browser stays open.
    EXPECT_EQ (rig.selector.getSelectedEntry(), nullptr);
    rig.clickBrowser (button ("LOAD"));
    EXPECT_EQ (rig.events, "");
    EXPECT_TRUE (rig.selector.isBrowserOpen());
    saveRender ("preset-browser-empty", renderComponent (rig.browser()));
}

TEST (PresetBrowser, RenderWithTwentyPresets)
{
    auto rows = catalogueRows (20);
    rows[2].current = true;
    BrowserRig rig (std::move (rows));
    // Row 2 is marked current and reported as loaded under its catalogue name, Open Frame, so the
    // render shows a loaded preset.
    rig.selector.setCurrentPreset (2, 20, "Open Frame");
    rig.selector.selectEntry (2);
    saveRender ("preset-browser-20-presets", renderComponent (rig.browser()));
    saveRender ("preset-browser-in-editor-content", renderComponent (rig.content, 0.5f));

    const auto image = renderComponent (rig.browser());
    // Landmarks of the layout: the collections divider at x 230, the list divider at x 808 and the
    // header rule at y 104, the same y where listRow starts.
    EXPECT_LE (channelDistance (image.getPixelAt (100, 640), kPanel), 2) << "panel face";
    EXPECT_LE (channelDistance (image.getPixelAt (230, 300), kBorder), 2) << "collections divider";
    EXPECT_LE (channelDistance (image.getPixelAt (808, 300), kBorder), 2) << "list divider";
    EXPECT_LE (channelDistance (image.getPixelAt (500, 104), kBorder), 2) << "header rule";
    // The chosen collection, All Presets by default, is the panel with 18% accent laid over it.
    const auto currentCollection = kPanel.overlaidWith (kAccent.withAlpha (0.18f));
    EXPECT_LE (channelDistance (image.getPixelAt (20, 109), currentCollection), 3) << "All Presets highlighted";
    // The clipped region holds the LOAD button, which must show the accent.
    EXPECT_TRUE (containsColour (image.getClippedImage ({ 834, 427, 186, 34 }), kAccent, 10)) << "LOAD in the accent";
}

} // namespace
