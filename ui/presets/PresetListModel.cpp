/*
 * Keeps the preset list as heap-held records, so the pointers that visiblePresets hands out and
 * toggleFavourite takes back keep their addresses until the list is actually replaced. Each
 * mutator first checks for a real change and only then calls notifyChanged, which runs onChanged
 * when it is set. passesView combines the kind or favourite filter with a case-insensitive search
 * over name and description. loadPreset either defers to loadHandler or decodes the stored state
 * text with JuceBase64 and hands the bytes to the processor.
 */
#include "ui/presets/PresetListModel.h"

#include "ui/presets/JuceBase64.h"

namespace pellingworth::ui::presets
{
void PresetListModel::replacePresets (std::vector<Preset>&& newPresets)
{
    // Equal records keep the old unique_ptrs, so earlier visiblePresets pointers stay valid and no
    // notification fires.
    if (equalsList (newPresets))
        return;

    std::vector<std::unique_ptr<Preset>> entries;
    entries.reserve (newPresets.size());

    for (auto& preset : newPresets)
        entries.push_back (std::make_unique<Preset> (std::move (preset)));

    // The old records are destroyed by the clear below, after presets already holds the new list.
    presets.swap (entries);
    entries.clear();
    notifyChanged();
}

void PresetListModel::replacePresets (const std::vector<Preset>& newPresets)
{
    // The copy is needed because the rvalue overload moves out of every record it is given.
    auto copy = newPresets;
    replacePresets (std::move (copy));
}

bool PresetListModel::equalsList (const std::vector<Preset>& other) const
{
    if (presets.size() != other.size())
        return false;

    // Order counts: the same records in another order are a change, and a null entry never
    // compares equal.
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i] == nullptr || *presets[i] != other[i])
            return false;

    return true;
}

std::vector<const Preset*> PresetListModel::visiblePresets() const
{
    std::vector<const Preset*> visible;

    for (const auto& entry : presets)
        if (entry != nullptr && passesView (*entry))
            visible.push_back (entry.get());

    return visible;
}

bool PresetListModel::passesView (const Preset& preset) const
{
    // Filters 1 and 2 equal Preset::kFactory and kUser, so they compare straight against kind; 0
    // and unknown values pass here.
    if ((filter == kFilterFactory || filter == kFilterUser) && preset.kind != filter)
        return false;

    if (filter == kFilterFavourites && ! preset.favourite)
        return false;

    if (searchText.isEmpty())
        return true;

    // searchText is already trimmed and lower case, so only the haystack is lowered; the joining
    // space lets "pad warm" match name "Big pad" with description "warm".
    const auto haystack = juce::String::fromUTF8 (preset.name.c_str()) + " "
                        + juce::String::fromUTF8 (preset.description.c_str());
    return haystack.toLowerCase().contains (searchText);
}

void PresetListModel::setSearchText (const juce::String& text)
{
    const auto normalised = text.trim().toLowerCase();

    // Compared after normalising, so "  Bass " following "bass" does not notify.
    if (normalised == searchText)
        return;

    searchText = normalised;
    notifyChanged();
}

void PresetListModel::setFilter (int32_t newFilter)
{
    if (newFilter == filter)
        return;

    filter = newFilter;
    notifyChanged();
}

bool PresetListModel::toggleFavourite (const Preset* entry)
{
    if (entry == nullptr)
        return false;

    for (auto& own : presets)
    {
        // Matched by address only: a pointer from visiblePresets works, a separate Preset with
        // equal contents does not.
        if (own.get() == entry)
        {
            own->favourite = ! own->favourite;
            notifyChanged();
            return true;
        }
    }

    return false;
}

bool PresetListModel::loadPreset (const Preset& preset, juce::AudioProcessor& processor)
{
    if (loadHandler)
        return loadHandler (preset, processor);

    // An empty state returns false without touching the processor.
    if (preset.state.empty())
        return false;

    const auto bytes = JuceBase64::decode (juce::String::fromUTF8 (preset.state.c_str()));

    if (! bytes.has_value())
        return false;

    processor.setStateInformation (bytes->getData(), static_cast<int> (bytes->getSize()));
    return true;
}

void PresetListModel::addPresetFromState (const juce::String& name, juce::AudioProcessor& processor)
{
    const auto trimmed = name.trim();

    if (trimmed.isEmpty())
        return;

    const std::string utf8Name = trimmed.toStdString();

    // Names are compared exactly and case-sensitively, against every entry, whatever the view
    // shows.
    for (const auto& entry : presets)
        if (entry != nullptr && entry->name == utf8Name)
            return;

    auto entry = std::make_unique<Preset>();
    entry->name = utf8Name;
    entry->kind = Preset::kUser;

    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // An empty processor state leaves the entry's state empty, so loadPreset later returns false
    // for it unless loadHandler is set.
    if (! state.isEmpty())
        entry->state = state.toBase64Encoding().toStdString();

    presets.push_back (std::move (entry));
    notifyChanged();
}

void PresetListModel::notifyChanged()
{
    if (onChanged)
        onChanged();
}
} // namespace pellingworth::ui::presets
