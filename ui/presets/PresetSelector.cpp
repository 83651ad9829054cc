/*
 * Draws the header strip and turns clicks on its zones into the owner's callbacks, and holds the
 * rows, filters and selection that the browser popup reads. Rows arrive through setPresets, which
 * normalises their texts and keeps at most one current flag among rows with non-negative ids. The
 * selection is an id, tested again after each hand-over and filter change, so it names a visible
 * row or is -1. getVisibleEntries filters and sorts on every call. The browser is created on open,
 * added to the host or parent, and destroyed on close; callbacks that might delete the selector
 * are guarded by SafePointer.
 */
#include "ui/presets/PresetSelector.h"

#include "ui/presets/PresetBrowserLayout.h"
#include "ui/presets/PresetBrowserPopup.h"
#include "ui/style/Painters.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>
#include <array>

namespace pellingworth::ui_pro::controls
{
namespace
{
// Strip geometry: INIT box, the 8 px gap after it, and the two arrow zones at the ends of the body.
constexpr int kInitWidth = 56;
// The body starts after the INIT box and its 8 px gap: 56 + 8.
constexpr int kBodyLeft = 64;
constexpr int kArrowWidth = 34;
// 64 + 34 puts the previous arrow's right edge at 98; the display text starts 6 px beyond it.
constexpr int kDisplayLeft = 104;
constexpr int kDisplayRightMargin = 40; // the display text leaves the next arrow and a little air free
constexpr int kDividerInset = 2;

const juce::String kNoPresetText ("--  No Preset");

// Indexed by row of the collections column; rows 3 and 4 map to favourites (4) and recent (3), not
// to their own numbers.
constexpr std::array<int, preset_browser_layout::kCollectionRows> kCollectionOfRow {
    PresetSelector::allPresets, PresetSelector::factory, PresetSelector::user, PresetSelector::favourites, PresetSelector::recent
};

juce::String trimmedOr (const juce::String& text, const char* fallback)
{
    const auto trimmed = text.trim();
    return trimmed.isEmpty() ? juce::String (fallback) : trimmed;
}

// Fills empty texts with their defaults; tags run backwards so remove(i) never shifts a tag not
// yet visited, e.g. {" a", "", "b "} becomes {"a", "b"}.
void normaliseTexts (PresetSelector::Entry& entry)
{
    entry.name = trimmedOr (entry.name, "Untitled");
    entry.category = trimmedOr (entry.category, "Uncategorized");
    entry.author = trimmedOr (entry.author, "Unknown");
    entry.mode = trimmedOr (entry.mode, "Default");
    entry.description = trimmedOr (entry.description, "No description.");
    entry.created = trimmedOr (entry.created, "-");
    entry.modified = trimmedOr (entry.modified, "-");

    for (int i = entry.tags.size(); --i >= 0;)
    {
        const auto tag = entry.tags[i].trim();
        if (tag.isEmpty())
            entry.tags.remove (i);
        else
            entry.tags.set (i, tag);
    }
}

// Leaves the current flag only on the first row carrying the smallest non-negative current id; returns that
// id, or -1 when no row with a non-negative id is flagged.
int keepOneCurrent (std::vector<PresetSelector::Entry>& rows)
{
    // Example: current rows with ids 5, 2, 2 and -1 give smallest 2; the first id-2 row keeps its
    // flag and the others with ids 5 and 2 lose theirs, while the -1 row is skipped and keeps its
    // flag.
    int smallest = -1;
    for (const auto& row : rows)
        if (row.current && row.id >= 0 && (smallest < 0 || row.id < smallest))
            smallest = row.id;

    if (smallest < 0)
        return -1;

    bool flagged = false;
    for (auto& row : rows)
    {
        if (! row.current || row.id < 0)
            continue;
        row.current = ! flagged && row.id == smallest;
        flagged = flagged || row.current;
    }
    return smallest;
}

// Factory and user compare source with the enum value (1 or 2, as Entry::source uses); an unknown
// collection lets every row through.
bool inCollection (const PresetSelector::Entry& entry, int collection)
{
    switch (collection)
    {
        case PresetSelector::factory:
        case PresetSelector::user:
            return entry.source == collection;
        case PresetSelector::recent:
            return entry.recent;
        case PresetSelector::favourites:
            return entry.favourite;
        default:
            return true;
    }
}

// Empty or "All" passes everything; otherwise the whole value must match, ignoring case, not just
// contain the filter.
bool passesTextFilter (const juce::String& filter, const juce::String& value)
{
    return PresetSelector::isAllFilter (filter) || value.equalsIgnoreCase (filter);
}

bool containsSearch (const PresetSelector::Entry& entry, const juce::String& search)
{
    // A case-insensitive substring in any of the five texts or any tag is enough.
    for (const auto* text : { &entry.name, &entry.category, &entry.author, &entry.mode, &entry.description })
        if (text->containsIgnoreCase (search))
            return true;
    for (const auto& tag : entry.tags)
        if (tag.containsIgnoreCase (search))
            return true;
    return false;
}

// Keys that are equal are ordered by id in the comparator, so rows named alike keep a fixed order.
juce::String sortKey (const PresetSelector::Entry& entry)
{
    return entry.name.trim().toLowerCase();
}

void paintStripBox (juce::Graphics& g, juce::Rectangle<float> box)
{
    const auto& palette = style::paletteTokens();
    const auto radius = static_cast<float> (style::radiusTokens().presetSelector);
    const auto face = box.reduced (0.5f); // a crisp 1 px outline; never below zero size
    style::paintControlFace (g, face, palette.sunkenSurface, radius);
    g.setColour (palette.border);
    g.drawRoundedRectangle (face, radius, 1.0f);
}
} // namespace

// Horizontal ranges, in local pixels, of the four clickable zones of the strip.
struct PresetSelector::StripZones
{
    juce::Range<int> init, previous, next, name;
};

PresetSelector::PresetSelector() = default;

PresetSelector::~PresetSelector()
{
    // The browser may be a child of another component, so it is removed from it here, and
    // onBrowserClosed fires if it was open.
    closeBrowser();
}

int PresetSelector::takeRows (std::vector<Entry> rows)
{
    for (auto& row : rows)
        normaliseTexts (row);
    // Normalising runs first so keepOneCurrent sees the final rows; the id it returns is only used
    // by the one-argument setPresets.
    const int currentId = keepOneCurrent (rows);
    entries = std::move (rows);
    return currentId;
}

bool PresetSelector::hasRow (int id) const
{
    // Negative ids never count as present, so a selection of -1 never matches a row.
    return id >= 0 && std::any_of (entries.begin(), entries.end(), [id] (const Entry& e) { return e.id == id; });
}

void PresetSelector::setPresets (std::vector<Entry> rows)
{
    const int currentId = takeRows (std::move (rows));
    // An existing selected id is kept whenever its row is still there, without testing the
    // filters; next comes the row left flagged current, then the first visible row, then -1.
    if (! hasRow (selectedId))
    {
        selectedId = currentId;
        if (! hasRow (selectedId))
        {
            // Computed after entries were replaced, so it reflects the new rows under the current
            // filters.
            const auto visible = getVisibleIds();
            selectedId = visible.empty() ? -1 : visible.front();
        }
    }
    repaintBrowser();
}

void PresetSelector::setPresets (std::vector<Entry> rows, int idOfSelectedPreset)
{
    // With nothing selected the one-argument form chooses, using the current flag or the first
    // visible row.
    if (selectedId < 0)
    {
        setPresets (std::move (rows));
        return;
    }
    takeRows (std::move (rows));
    // The current flag kept by takeRows is not used here; only the owner's id decides.
    selectedId = hasRow (idOfSelectedPreset) ? idOfSelectedPreset : -1;
    repaintBrowser();
}

void PresetSelector::setCurrentPreset (int index, int count, juce::String name)
{
    // Clamped before the comparison, so a count of -3 after 0 counts as no change and skips both
    // repaints.
    count = std::max (0, count);
    if (index == currentIndex && count == presetCount && name == currentName)
        return;
    currentIndex = index;
    presetCount = count;
    currentName = std::move (name);
    repaint();
    repaintBrowser();
}

void PresetSelector::setBrowserHost (juce::Component* host)
{
    browserHost = host;
}

juce::Component* PresetSelector::chooseBrowserAncestor() const
{
    // The SafePointer reads null once the host is deleted, so the parent is used from then on.
    if (auto* host = browserHost.getComponent())
        return host;
    return getParentComponent();
}

juce::Rectangle<int> PresetSelector::getBrowserBounds() const
{
    const auto& tokens = style::presetSelectorTokens();
    // Without an ancestor the browser sits inside the selector and is placed against the design canvas.
    const auto* ancestor = chooseBrowserAncestor();
    // The strip is converted into the ancestor's coordinates so the panel lands under it.
    const auto strip = ancestor != nullptr ? ancestor->getLocalArea (this, getLocalBounds()) : getLocalBounds();
    const int ancestorWidth = ancestor != nullptr ? ancestor->getWidth() : style::canvasTokens().designWidth;

    // Centred under the strip, pulled left to fit at the right edge, then held at the left margin,
    // which wins when the ancestor is too narrow. For margin 8, panel 300, ancestor 500 and strip
    // centre 420: x = 270, rightmost = 192, so x = 192.
    int x = std::max (tokens.edgeMargin, strip.getCentreX() - tokens.panelWidth / 2);
    const int rightmost = ancestorWidth - (tokens.panelWidth + tokens.edgeMargin);
    if (ancestorWidth > 0 && rightmost < x)
        x = rightmost;
    x = std::max (x, tokens.edgeMargin);
    return { x, strip.getBottom() + tokens.gapUnderStrip, tokens.panelWidth, tokens.panelHeight };
}

void PresetSelector::openBrowser()
{
    if (browserOpen)
        return;
    // Set before any work, so a call made again from the callbacks below returns at once.
    browserOpen = true;

    if (browser == nullptr)
        browser = std::make_unique<BrowserPopup> (*this);

    auto* ancestor = chooseBrowserAncestor();
    (ancestor != nullptr ? ancestor : this)->addAndMakeVisible (browser.get());
    browser->setBounds (getBrowserBounds());
    browser->setAlwaysOnTop (true);
    browser->toFront (false);
    // Focus is only requested when the browser can actually be shown.
    if (browser->isShowing() || browser->isOnDesktop())
        browser->grabKeyboardFocus();

    // onBrowserOpened may delete the selector; onBrowserShown is then skipped rather than called
    // on a dead object.
    juce::Component::SafePointer<PresetSelector> self (this);
    if (onBrowserOpened)
        onBrowserOpened();
    if (self != nullptr && onBrowserShown)
        onBrowserShown();
}

void PresetSelector::closeBrowser()
{
    // Returns only when the browser is both marked closed and destroyed; either one left over is
    // cleaned up.
    if (! browserOpen && browser == nullptr)
        return;

    const bool wasOpen = browserOpen;
    browserOpen = false;
    if (browser != nullptr)
    {
        // Removed from whichever component it was added to: the host, the parent or the selector.
        if (auto* parent = browser->getParentComponent())
            parent->removeChildComponent (browser.get());
        browser.reset();
    }

    // Fires only for a real open-to-closed change, not for cleanup of a browser already marked
    // closed.
    if (wasOpen && onBrowserClosed)
        onBrowserClosed();
}

void PresetSelector::toggleBrowser()
{
    if (browserOpen)
        closeBrowser();
    else
        openBrowser();
}

void PresetSelector::setBrowserOpen (bool shouldBeOpen)
{
    if (shouldBeOpen)
        openBrowser();
    else
        closeBrowser();
}

void PresetSelector::setCollection (int newCollection)
{
    // Assigned even when unchanged, because applyFilterChange always tests the selection again.
    const bool changed = newCollection != collection;
    collection = newCollection;
    applyFilterChange (changed);
}

void PresetSelector::setCategoryFilter (juce::String filter)
{
    // Trimmed before the comparison, so spaces added around the same filter count as no change.
    filter = filter.trim();
    const bool changed = filter != categoryFilter;
    categoryFilter = std::move (filter);
    applyFilterChange (changed);
}

void PresetSelector::setAuthorFilter (juce::String filter)
{
    filter = filter.trim();
    const bool changed = filter != authorFilter;
    authorFilter = std::move (filter);
    applyFilterChange (changed);
}

void PresetSelector::setSearchText (juce::String text)
{
    // Not trimmed here: " pad" after "pad" counts as a change and repaints, although
    // matchesFilters trims it and shows the same rows.
    const bool changed = text != searchText;
    searchText = std::move (text);
    applyFilterChange (changed);
}

void PresetSelector::setSortMode (int mode)
{
    // The sort order does not change which rows pass, so the selection is left alone.
    if (mode == sortMode)
        return;
    sortMode = mode;
    repaintBrowser();
}

void PresetSelector::applyFilterChange (bool filterChanged)
{
    // The selection is tested again even when the filter did not change: rows handed over since may have
    // left a selection that the filters no longer pass.
    const int previous = selectedId;
    const auto* selected = getSelectedEntry();
    if (selected == nullptr || ! matchesFilters (*selected))
    {
        const auto visible = getVisibleIds();
        selectedId = visible.empty() ? -1 : visible.front();
    }
    // Repaints only when the filter or the selection actually changed.
    if (filterChanged || selectedId != previous)
        repaintBrowser();
}

void PresetSelector::selectEntry (int id)
{
    if (id < 0)
        return;
    const auto row = std::find_if (entries.begin(), entries.end(), [id] (const Entry& e) { return e.id == id; });
    // A hidden or unknown row cannot become selected, so the selection always names a visible row.
    if (row == entries.end() || ! matchesFilters (*row))
        return;
    selectedId = id;
    repaintBrowser();
}

const PresetSelector::Entry* PresetSelector::getSelectedEntry() const
{
    if (selectedId < 0)
        return nullptr;
    const auto row = std::find_if (entries.begin(), entries.end(), [this] (const Entry& e) { return e.id == selectedId; });
    return row == entries.end() ? nullptr : &*row;
}

void PresetSelector::loadEntry (int id)
{
    if (! hasRow (id))
        return;

    // onLoad may delete the selector or close the browser itself; closeBrowser runs only while the
    // selector lives and does nothing if the browser is already closed.
    juce::Component::SafePointer<PresetSelector> self (this);
    if (onLoad)
        onLoad (id);
    if (self != nullptr)
        closeBrowser();
}

bool PresetSelector::matchesFilters (const Entry& entry) const
{
    // Rows with negative ids fail every view, whatever the other filters say.
    if (entry.id < 0 || ! inCollection (entry, collection))
        return false;
    if (! passesTextFilter (categoryFilter, entry.category) || ! passesTextFilter (authorFilter, entry.author))
        return false;
    // Trimmed here rather than in setSearchText, so a search of only spaces shows every row.
    const auto search = searchText.trim();
    return search.isEmpty() || containsSearch (entry, search);
}

std::vector<const PresetSelector::Entry*> PresetSelector::getVisibleEntries() const
{
    std::vector<const Entry*> visible;
    for (const auto& entry : entries)
        if (matchesFilters (entry))
            visible.push_back (&entry);

    // Sort mode 0 is ascending by name and any other value descending; rows with equal keys stay
    // in ascending id order either way.
    const bool ascending = sortMode == 0;
    std::stable_sort (visible.begin(), visible.end(), [ascending] (const Entry* a, const Entry* b) {
        const int order = sortKey (*a).compare (sortKey (*b));
        if (order == 0)
            return a->id < b->id;
        return ascending ? order < 0 : order > 0;
    });
    return visible;
}

std::vector<int> PresetSelector::getVisibleIds() const
{
    std::vector<int> ids;
    for (const auto* entry : getVisibleEntries())
        ids.push_back (entry->id);
    return ids;
}

bool PresetSelector::isLoaded (const Entry& entry) const noexcept
{
    // The row's id is compared with the owner's current index, so either the flag or that match
    // shows it as loaded.
    return entry.current || entry.id == currentIndex;
}

int PresetSelector::countInCollection (int collectionToCount) const
{
    return static_cast<int> (std::count_if (entries.begin(), entries.end(), [collectionToCount] (const Entry& e) {
        return e.id >= 0 && inCollection (e, collectionToCount);
    }));
}

juce::String PresetSelector::getDisplayText() const
{
    // Example: index 4, count 12, name "Warm Pad" gives "05  Warm Pad"; index 120 gives "121",
    // since padding only fills up to two digits.
    if (currentIndex < 0 || currentIndex >= presetCount || presetCount <= 0)
        return kNoPresetText;
    return juce::String (currentIndex + 1).paddedLeft ('0', 2) + "  " + currentName;
}

juce::String PresetSelector::collectionName (int collectionValue)
{
    switch (collectionValue)
    {
        case factory: return "Factory";
        case user: return "User";
        case recent: return "Recent";
        case favourites: return "Favorites";
        default: return "All Presets";
    }
}

int PresetSelector::collectionForRow (int row)
{
    // Rows outside the column map to all presets.
    if (row < 0 || row >= static_cast<int> (kCollectionOfRow.size()))
        return allPresets;
    return kCollectionOfRow[static_cast<size_t> (row)];
}

bool PresetSelector::isAllFilter (const juce::String& filter)
{
    const auto trimmed = filter.trim();
    return trimmed.isEmpty() || trimmed.equalsIgnoreCase ("All");
}

juce::String PresetSelector::hitTestAction (juce::Point<float> position)
{
    // Takes a point in the browser's coordinates; the first action whose bounds hold it wins.
    for (const auto& action : preset_browser_layout::kActions)
        if (action.bounds.toFloat().contains (position))
            return action.reported;
    return {};
}

void PresetSelector::triggerInit() { if (onInit) onInit(); }
void PresetSelector::triggerPrevious() { if (onPrevious) onPrevious(); }
void PresetSelector::triggerNext() { if (onNext) onNext(); }
void PresetSelector::triggerSave() { if (onSave) onSave(); }
void PresetSelector::triggerSaveAs() { if (onSaveAs) onSaveAs(); }
void PresetSelector::triggerRename() { fireForSelected (onRename); }
void PresetSelector::triggerDuplicate() { fireForSelected (onDuplicate); }
void PresetSelector::triggerDelete() { fireForSelected (onDelete); }
void PresetSelector::triggerImport() { if (onImport) onImport(); }
void PresetSelector::triggerExport() { fireForSelected (onExport); }

void PresetSelector::fireForSelected (const std::function<void (int)>& callback)
{
    // Fires only when selectedId still names an existing row, never with -1.
    if (callback && getSelectedEntry() != nullptr)
        callback (selectedId);
}

void PresetSelector::repaintBrowser()
{
    if (browser != nullptr)
        browser->repaint();
}

PresetSelector::StripZones PresetSelector::getStripZones() const noexcept
{
    // Example: width 300 gives INIT 0–56, previous 64–98, next 266–300 and name 98–266; the 56–64
    // gap belongs to no zone. At width 80 the arrow shrinks to 16, previous and next both cover
    // 64–80, and the name zone is empty.
    const int w = getWidth();
    const int b = std::min (kBodyLeft, w);
    const int a = std::min (kArrowWidth, w - b);
    const int p = b + a;
    return { { 0, std::min (kInitWidth, w) }, { b, b + a }, { w - a, w }, { p, std::max (p, w - std::min (kArrowWidth, w - p)) } };
}

void PresetSelector::mouseUp (const juce::MouseEvent& event)
{
    const auto position = event.position;
    // A release dragged above or below the strip is ignored.
    if (position.y < 0.0f || position.y >= static_cast<float> (getHeight()))
        return;

    const auto zones = getStripZones();
    const auto inZone = [x = position.x] (juce::Range<int> zone) {
        return x >= static_cast<float> (zone.getStart()) && x < static_cast<float> (zone.getEnd());
    };

    // Zones are tested in this order, so where previous and next overlap on a narrow strip,
    // previous wins.
    if (inZone (zones.init))
        triggerInit();
    else if (inZone (zones.previous))
        triggerPrevious();
    else if (inZone (zones.next))
        triggerNext();
    else if (inZone (zones.name))
        toggleBrowser();
}

void PresetSelector::paint (juce::Graphics& g)
{
    const auto& palette = style::paletteTokens();
    const auto& typography = style::typographyTokens();
    const int w = getWidth();
    const int h = getHeight();
    const auto zones = getStripZones();

    const juce::Rectangle<int> initBox (0, 0, zones.init.getEnd(), h);
    paintStripBox (g, initBox.toFloat());
    g.setColour (palette.accent);
    g.setFont (style::makeFont (typography.at (style::typoPresetList), style::FontStyle::bold));
    g.drawText ("INIT", initBox, juce::Justification::centred, true);

    // The body box runs from the previous arrow to the right edge, under both arrows and the name.
    const juce::Rectangle<int> body (zones.previous.getStart(), 0, w - zones.previous.getStart(), h);
    paintStripBox (g, body.toFloat());

    g.setColour (palette.border);
    // Dividers sit at the inner edges of the two arrow zones, inset from top and bottom.
    for (const int x : { zones.previous.getEnd(), zones.next.getStart() })
        g.fillRect (juce::Rectangle<int> (x, kDividerInset, 1, std::max (0, h - 2 * kDividerInset)));

    g.setColour (palette.secondaryText);
    g.setFont (style::makeFont (typography.at (style::typoPresetList)));
    g.drawText ("<", juce::Rectangle<int> (zones.previous.getStart(), 0, zones.previous.getLength(), h), juce::Justification::centred, true);
    g.drawText (">", juce::Rectangle<int> (zones.next.getStart(), 0, zones.next.getLength(), h), juce::Justification::centred, true);

    g.setColour (palette.primaryText);
    g.setFont (style::makeFont (typography.at (style::typoPresetDisplay)));
    // The text is centred between x 104 and 40 px before the right edge, apart from the zones: at
    // width 300 that is 104 to 260.
    g.drawText (getDisplayText(), juce::Rectangle<int> (kDisplayLeft, 0, std::max (w - kDisplayLeft - kDisplayRightMargin, 0), h),
                juce::Justification::centred, true);
}

} // namespace pellingworth::ui_pro::controls
