#pragma once

#include "ui/presets/Preset.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace pellingworth::ui::presets
{
/** The plug-in's preset list as plain records, with a view filtered by kind, favourite flag and search text.
    It knows nothing of files or of the selector; its owner fills it and reads the view. Message thread only. */
class PresetListModel
{
public:
    static constexpr int32_t kFilterAll = 0;
    static constexpr int32_t kFilterFactory = Preset::kFactory;
    static constexpr int32_t kFilterUser = Preset::kUser;
    static constexpr int32_t kFilterFavourites = 3;

    /** Called after every change of the list or of the view settings. */
    std::function<void()> onChanged;

    /** When set, loadPreset delegates to it. */
    std::function<bool (const Preset&, juce::AudioProcessor&)> loadHandler;

    PresetListModel() = default;

    /** Replaces the whole list unless it already equals the new records; notifies only on a change. */
    void replacePresets (std::vector<Preset>&& newPresets);
    void replacePresets (const std::vector<Preset>& newPresets);

    /** The entries that pass the filter and the search text, in list order. Invalid after replacePresets. */
    std::vector<const Preset*> visiblePresets() const;

    /** Stores the text trimmed and in lower case; notifies when that changed it. */
    void setSearchText (const juce::String& text);

    /** 0 all, 1 factory, 2 user, 3 favourites; any other value filters nothing. Notifies on a change. */
    void setFilter (int32_t newFilter);

    /** Flips the favourite flag of one of the model's own entries (by address); false for anything else. */
    bool toggleFavourite (const Preset* entry);

    /** Through the load handler when set; else the state text decoded and handed to the processor. */
    bool loadPreset (const Preset& preset, juce::AudioProcessor& processor);

    /** Appends a user preset holding the processor's state, unless the trimmed name is empty or taken. */
    void addPresetFromState (const juce::String& name, juce::AudioProcessor& processor);

    void notifyChanged();

    const std::vector<std::unique_ptr<Preset>>& getPresets() const noexcept { return presets; }
    const juce::String& getSearchText() const noexcept { return searchText; }
    int32_t getFilter() const noexcept { return filter; }

private:
    bool equalsList (const std::vector<Preset>& other) const;
    bool passesView (const Preset& preset) const;

    std::vector<std::unique_ptr<Preset>> presets;
    juce::String searchText;
    int32_t filter = kFilterAll;

    JUCE_DECLARE_NON_COPYABLE (PresetListModel)
};
} // namespace pellingworth::ui::presets
