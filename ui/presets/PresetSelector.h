#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace pellingworth::ui_pro::controls
{

// The header's preset strip: INIT box, previous arrow, number and name of the current preset, next arrow.
// A click on the name opens or closes the preset browser, which this selector owns. The selector never
// touches presets, files or parameters: its owner hands it the rows and the current preset and carries out
// the user's requests through the callbacks.
class PresetSelector : public juce::Component
{
public:
    // One row handed over by the owner. A negative id marks a row that is never shown, counted or selected.
    struct Entry
    {
        int id = -1;
        juce::String name;
        int source = 2; // 1 factory, 2 user
        bool current = false;
        bool favourite = false;
        bool recent = false;
        juce::String category;
        juce::String author;
        juce::String mode;
        juce::String description;
        juce::StringArray tags;
        juce::String created;
        juce::String modified;
    };

    enum Collection : int
    {
        allPresets = 0,
        factory = 1,
        user = 2,
        recent = 3,
        favourites = 4
    };

    class BrowserPopup;

    PresetSelector();
    ~PresetSelector() override;

    std::function<void()> onInit;
    std::function<void()> onPrevious;
    std::function<void()> onNext;
    std::function<void()> onBrowserOpened;
    std::function<void()> onBrowserShown;
    std::function<void()> onBrowserClosed;
    std::function<void (int id)> onLoad;
    std::function<void()> onSave;
    std::function<void()> onSaveAs;
    // The browser's row actions name the row they act on: the id of the selected row, which the detail pane
    // shows. They are not fired while no row is selected.
    std::function<void (int id)> onRename;
    std::function<void (int id)> onDuplicate;
    std::function<void (int id)> onDelete;
    std::function<void()> onImport;
    std::function<void (int id)> onExport;

    // Rows in the owner's order; texts are trimmed and empty ones get their defaults, at most one row stays
    // flagged current. Repaints the browser, not the strip.
    void setPresets (std::vector<Entry> rows);
    // As setPresets, after the owner's list changed and its rows were numbered anew: the owner names the id
    // that the selected preset carries now, or -1 when it is gone, so the selection follows the preset, not
    // its position. A preset that is gone leaves nothing selected; with nothing selected before, the rows are
    // taken as setPresets takes them.
    void setPresets (std::vector<Entry> rows, int idOfSelectedPreset);
    const std::vector<Entry>& getEntries() const noexcept { return entries; }

    // Index and count of the current preset in the owner's list; a negative count reads as 0.
    void setCurrentPreset (int index, int count, juce::String name);
    int getCurrentIndex() const noexcept { return currentIndex; }
    int getPresetCount() const noexcept { return presetCount; }
    const juce::String& getCurrentName() const noexcept { return currentName; }

    // The component the browser becomes a child of (the editor's scaled content). It must be the selector's
    // ancestor or share one with it, and outlive the open browser. Without one the browser goes to the
    // selector's parent.
    void setBrowserHost (juce::Component* host);

    void openBrowser();
    void closeBrowser();
    void toggleBrowser();
    void setBrowserOpen (bool shouldBeOpen);
    bool isBrowserOpen() const noexcept { return browserOpen; }
    BrowserPopup* getBrowser() const noexcept { return browser.get(); }
    // Where the browser goes, in the coordinates of the component it is added to.
    juce::Rectangle<int> getBrowserBounds() const;

    // Browser view settings. After each of the first four the selection stays while its row passes the
    // filters; otherwise the first visible row (or none) becomes selected.
    void setCollection (int newCollection);
    void setCategoryFilter (juce::String filter);
    void setAuthorFilter (juce::String filter);
    void setSearchText (juce::String text);
    void setSortMode (int mode);
    int getCollection() const noexcept { return collection; }
    const juce::String& getCategoryFilter() const noexcept { return categoryFilter; }
    const juce::String& getAuthorFilter() const noexcept { return authorFilter; }
    const juce::String& getSearchText() const noexcept { return searchText; }
    int getSortMode() const noexcept { return sortMode; }

    // Selects a row that exists (non-negative id) and passes the filters; anything else changes nothing.
    void selectEntry (int id);
    int getSelectedId() const noexcept { return selectedId; }
    const Entry* getSelectedEntry() const;
    // Fires onLoad with the id and closes the browser when such a row exists.
    void loadEntry (int id);

    bool matchesFilters (const Entry& entry) const;
    std::vector<const Entry*> getVisibleEntries() const;
    std::vector<int> getVisibleIds() const;
    // A row the browser shows as loaded: flagged current or at the current index.
    bool isLoaded (const Entry& entry) const noexcept;
    // Rows with a non-negative id in a collection, whatever the other filters say.
    int countInCollection (int collectionToCount) const;

    juce::String getDisplayText() const;

    static juce::String collectionName (int collectionValue);
    // The collections column lists All Presets, Factory, User, Favorites, Recent.
    static int collectionForRow (int row);
    static bool isAllFilter (const juce::String& filter);
    // Reported name of the browser's action button under a point of the browser, or an empty text.
    static juce::String hitTestAction (juce::Point<float> position);

    void triggerInit();
    void triggerPrevious();
    void triggerNext();
    void triggerSave();
    void triggerSaveAs();
    void triggerRename();
    void triggerDuplicate();
    void triggerDelete();
    void triggerImport();
    void triggerExport();

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    struct StripZones;
    StripZones getStripZones() const noexcept;
    juce::Component* chooseBrowserAncestor() const;
    void applyFilterChange (bool filterChanged);
    void fireForSelected (const std::function<void (int)>& callback);
    // Normalises and takes over the rows; gives the id of the row left flagged current, or -1.
    int takeRows (std::vector<Entry> rows);
    bool hasRow (int id) const;
    void repaintBrowser();

    int currentIndex = -1;
    int presetCount = 0;
    juce::String currentName;
    std::vector<Entry> entries;
    int collection = allPresets;
    juce::String categoryFilter;
    juce::String authorFilter;
    int sortMode = 0;
    int selectedId = -1;
    juce::String searchText;
    bool browserOpen = false;
    juce::Component::SafePointer<juce::Component> browserHost;
    std::unique_ptr<BrowserPopup> browser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSelector)
};

} // namespace pellingworth::ui_pro::controls
