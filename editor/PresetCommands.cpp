/*
 * Carries out the preset selector's commands on the parameter state and the presets folder. rescan
 * builds the list as the factory bank followed by the scanned user files. A parallel rowFiles list
 * holds each row's file, empty for factory rows. Rows are numbered by position, so commands that
 * change the folder end in rescan, which finds the current and selected rows again by file, or by
 * name when there is no file. publishRows hands the rows to the selector and records the current
 * preset in the window memory. Commands that prompt finish in callbacks guarded by a weak
 * reference.
 */
#include "editor/PresetCommands.h"

#include "editor/FactoryBank.h"
#include "editor/presets/ParametersElement.h"
#include "editor/presets/PresetFileName.h"
#include "editor/presets/PresetLoader.h"
#include "editor/presets/UntrustedXml.h"

#include <algorithm>

namespace pellingworth::quorvelle
{
namespace
{
using ui::presets::Preset;
using Entry = ui_pro::controls::PresetSelector::Entry;

// kNoPresetName is shown as the current name when no row is current. kNewPresetName is the Save As
// prompt's default text.
constexpr const char* kNoPresetName = "-";
constexpr const char* kNewPresetName = "My Preset";
constexpr const char* kCopySuffix = " Copy";

// The failure alert's titles, one per command that writes a file.
constexpr const char* kNotSavedTitle = "Preset Not Saved";
constexpr const char* kNotRenamedTitle = "Preset Not Renamed";
constexpr const char* kNotDuplicatedTitle = "Preset Not Duplicated";
constexpr const char* kNotImportedTitle = "Preset Not Imported";
constexpr const char* kNotExportedTitle = "Preset Not Exported";
constexpr const char* kNotDeletedTitle = "Preset Not Deleted";
constexpr const char* kLikelyCauses = "The file may be read-only, the disk full or the folder missing.";
constexpr const char* kLikelyDeleteCauses = "The file or its folder may be read-only.";

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

// Builds the body of a write-failure alert: the thing named, the full path, then the shared line
// of likely causes.
juce::String notWrittenMessage (const juce::String& what, const juce::File& file)
{
    return what + " could not be written to " + file.getFullPathName() + ".\n" + kLikelyCauses;
}

// Preset text is held as UTF-8 in std::string. Decoding it with its byte count keeps non-ASCII
// names intact.
juce::String utf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.c_str(), static_cast<int> (text.size()));
}

// A factory row carries only a name, a description and the factory kind. Its sound comes from the
// bank when it is applied, not from stored state.
Preset factoryRow (const FactoryPreset& preset)
{
    Preset row;
    row.name = preset.name.toStdString();
    row.description = preset.description.toStdString();
    row.kind = Preset::kFactory;
    return row;
}

// The entry id is the entry's position among the published rows, so selector ids and row numbers
// are used interchangeably here. The third visible preset, for example, has id 2.
Entry makeEntry (int id, const Preset& preset, bool current)
{
    const bool factory = preset.kind == Preset::kFactory;
    Entry entry;
    entry.id = id;
    entry.name = utf8 (preset.name);
    entry.source = factory ? Preset::kFactory : Preset::kUser;
    entry.current = current;
    entry.favourite = preset.favourite;
    entry.category = factory ? "Factory" : "User";
    entry.author = PresetCommands::kAuthor;
    entry.mode = factory ? "Stereo" : "User";
    entry.description = utf8 (preset.description);
    return entry;
}

// The parameters stored in a preset file, or an invalid tree.
juce::ValueTree storedParameters (const juce::File& presetFile)
{
    // A missing document or a missing parameters element gives an invalid tree. Callers test that
    // tree with isValid.
    const auto document = UntrustedXml::readFile (presetFile);
    const auto parameters = document != nullptr ? extractParametersElement (*document) : nullptr;
    return parameters != nullptr ? juce::ValueTree::fromXml (*parameters) : juce::ValueTree();
}
} // namespace

PresetCommands::PresetCommands (QuorvelleCore& coreToUse, ui_pro::controls::PresetSelector& selectorToFill,
                                juce::File presetsFolder, juce::File exportStartFolder, Seams seamsToUse,
                                WindowMemory& memoryToUse)
    : core (coreToUse),
      selector (selectorToFill),
      files (std::move (presetsFolder)),
      exportFolder (std::move (exportStartFolder)),
      seams (seamsToUse),
      memory (memoryToUse)
{
}

PresetCommands::~PresetCommands() = default;

void PresetCommands::connectSelector()
{
    // Init goes through resetToInit, which the owner sets. Commands that take a row receive the
    // selector's id, which is the row index.
    selector.onInit = [this] {
        if (resetToInit != nullptr)
            resetToInit();
    };
    selector.onPrevious = [this] { stepPreset (-1); };
    selector.onNext = [this] { stepPreset (1); };
    selector.onLoad = [this] (int row) { loadVisiblePreset (row); };
    selector.onSave = [this] { saveCurrentPreset(); };
    selector.onSaveAs = [this] { savePresetAs(); };
    selector.onRename = [this] (int row) { renamePreset (row); };
    selector.onDuplicate = [this] (int row) { duplicatePreset (row); };
    selector.onDelete = [this] (int row) { deletePreset (row); };
    selector.onImport = [this] { importPreset(); };
    selector.onExport = [this] (int row) { exportPreset (row); };
}

void PresetCommands::setupPresets()
{
    // With no current preset, the current identity falls back to the Init row by name, so the
    // rebuilt list marks Init current.
    const auto current = currentPresetIndex < 0 ? RowIdentity { {}, kInitPresetName } : identityOf (currentPresetIndex);
    rescan (current, identityOf (selector.getSelectedId()));
}

void PresetCommands::restoreRememberedPreset()
{
    // A remembered preset that was deleted or renamed meanwhile is found nowhere: no preset is current.
    rescan (memory.currentPreset, identityOf (selector.getSelectedId()));
}

void PresetCommands::rescan (const RowIdentity& current, const RowIdentity& selected)
{
    std::vector<Preset> presets;
    std::vector<juce::File> ownFiles;

    // Each factory row gets an empty file, so rowFiles has one entry per preset in list order.
    for (const auto& preset : getFactoryPresets())
    {
        presets.push_back (factoryRow (preset));
        ownFiles.emplace_back();
    }

    for (auto& scanned : files.scan())
    {
        presets.push_back (std::move (scanned.preset));
        ownFiles.push_back (scanned.file);
    }

    rowFiles = std::move (ownFiles);
    // onChanged is cleared while the presets are replaced and set again below. This way no rows
    // are published before currentPresetIndex and the load handler match the new list.
    model.onChanged = nullptr;
    model.replacePresets (std::move (presets));

    // Rows are numbered by position, so the current and the selected row are found again by what they stand for.
    currentPresetIndex = rowOf (current);

    // The model hands back a preset pointer, and its position in the visible list is the row to
    // apply. A pointer that is not found applies nothing, yet the handler still returns true.
    model.loadHandler = [this] (const Preset& preset, juce::AudioProcessor&) {
        const auto visible = model.visiblePresets();
        const auto found = std::find (visible.begin(), visible.end(), &preset);

        if (found != visible.end())
            applyRow (static_cast<int> (std::distance (visible.begin(), found)));

        return true;
    };
    model.onChanged = [this] { rebuildPresetList(); };
    publishRows (rowOf (selected));
}

void PresetCommands::rebuildPresetList()
{
    publishRows (selector.getSelectedId());
}

void PresetCommands::publishRows (int selectedRow)
{
    // When nothing is current, the selector gets position 0 and the kNoPresetName name. For
    // example, currentPresetIndex -1 with 10 rows gives setCurrentPreset (0, 10, "-").
    const auto visible = model.visiblePresets();
    std::vector<Entry> rows;
    rows.reserve (visible.size());

    for (const auto* preset : visible)
        if (preset != nullptr)
            rows.push_back (makeEntry (static_cast<int> (rows.size()), *preset, static_cast<int> (rows.size()) == currentPresetIndex));

    const auto count = static_cast<int> (rows.size());
    const auto currentName = currentPresetIndex >= 0 && currentPresetIndex < count ? rows[static_cast<size_t> (currentPresetIndex)].name
                                                                                    : juce::String (kNoPresetName);
    selector.setPresets (std::move (rows), selectedRow);
    selector.setCurrentPreset (juce::jmax (currentPresetIndex, 0), count, currentName);

    // Every change of the current preset ends here: the instance remembers it for the next window.
    memory.currentPreset = identityOf (currentPresetIndex);

    // This runs last, after the window memory already holds the new identity.
    if (onCurrentNameChanged != nullptr)
        onCurrentNameChanged (currentName);
}

int PresetCommands::getNumRows() const
{
    return static_cast<int> (model.visiblePresets().size());
}

const Preset* PresetCommands::presetAt (int row) const
{
    const auto visible = model.visiblePresets();
    return row >= 0 && row < static_cast<int> (visible.size()) ? visible[static_cast<size_t> (row)] : nullptr;
}

juce::File PresetCommands::getRowFile (int row) const
{
    // An out-of-range row, such as -1 for no current preset, gives the empty file, which callers
    // read as having no file.
    return row >= 0 && row < static_cast<int> (rowFiles.size()) ? rowFiles[static_cast<size_t> (row)] : juce::File();
}

bool PresetCommands::isUserRow (int row) const
{
    const auto* preset = presetAt (row);
    // A user row needs both a non-factory kind and a file. Save, Rename and Delete act only on
    // such rows.
    return preset != nullptr && preset->kind != Preset::kFactory && getRowFile (row) != juce::File();
}

juce::String PresetCommands::rowName (int row) const
{
    const auto* preset = presetAt (row);
    return preset != nullptr ? utf8 (preset->name) : juce::String();
}

// This returns the first visible row whose name matches exactly, or -1. With duplicate names the
// earlier row wins, which is why applyRow keeps the row itself for user presets.
int PresetCommands::indexOfVisiblePreset (const juce::String& name) const
{
    const auto visible = model.visiblePresets();

    for (size_t i = 0; i < visible.size(); ++i)
        if (visible[i] != nullptr && utf8 (visible[i]->name) == name)
            return static_cast<int> (i);

    return -1;
}

int PresetCommands::indexOfFile (const juce::File& file) const
{
    // The empty file never matches, so factory rows, whose files are all empty, are never found by
    // file.
    if (file == juce::File())
        return -1;

    for (size_t i = 0; i < rowFiles.size(); ++i)
        if (rowFiles[i] == file)
            return static_cast<int> (i);

    return -1;
}

PresetCommands::RowIdentity PresetCommands::identityOf (int row) const
{
    return { getRowFile (row), rowName (row) };
}

int PresetCommands::rowOf (const RowIdentity& identity) const
{
    // A file decides the row; only without a file does the name decide, and an empty name means no
    // row. For example, {empty, "Init"} finds Init by name, while a deleted file gives -1 even if
    // a row of that name remains.
    if (identity.file != juce::File())
        return indexOfFile (identity.file);

    return identity.name.isEmpty() ? -1 : indexOfVisiblePreset (identity.name);
}

void PresetCommands::markInitCurrent()
{
    // This gives -1 when no visible row is named Init.
    currentPresetIndex = indexOfVisiblePreset (kInitPresetName);
    rebuildPresetList();
}

void PresetCommands::makeNoPresetCurrent()
{
    currentPresetIndex = -1;
    rebuildPresetList();
}

void PresetCommands::followABSwitch (ui_pro::controls::ABSlot left, ui_pro::controls::ABSlot entered)
{
    // The current preset is stored in the slot being left, then whatever the entered slot held
    // becomes current. An empty or vanished identity gives -1, so no preset is current.
    memory.abPresets[static_cast<size_t> (left)] = identityOf (currentPresetIndex);
    currentPresetIndex = rowOf (memory.abPresets[static_cast<size_t> (entered)]);
    rebuildPresetList();
}

void PresetCommands::tellFailure (const char* title, const juce::String& message) const
{
    seams.failureAlert.show (title, message);
}

juce::ValueTree PresetCommands::currentParameters() const
{
    return core.getValueTreeState().copyState();
}

void PresetCommands::changeParameters (const std::function<void()>& change)
{
    // When whileChangingParameters is set, it receives the change and decides how to run it.
    // Otherwise the change runs directly.
    if (whileChangingParameters != nullptr)
        whileChangingParameters (change);
    else
        change();
}

void PresetCommands::applyRow (int row)
{
    const auto* preset = presetAt (row);

    if (preset == nullptr)
        return;

    if (preset->kind == Preset::kFactory)
    {
        const auto name = utf8 (preset->name);

        // Init is reset through resetToInit, and its success is not checked. Any other factory row
        // is applied by name and reported through onFactoryPresetApplied only when the apply
        // succeeded.
        if (name == kInitPresetName)
        {
            if (resetToInit != nullptr)
                resetToInit();
        }
        else
        {
            bool applied = false;
            changeParameters ([this, &applied, &name] { applied = applyFactoryPreset (core.getValueTreeState(), core.getUndoManager(), name); });

            if (applied && onFactoryPresetApplied != nullptr)
                onFactoryPresetApplied();
        }

        // A factory row becomes current by its name, whatever happened above, looked up again
        // rather than taken from row.
        currentPresetIndex = indexOfVisiblePreset (name);
    }
    else
    {
        bool loaded = false;
        changeParameters ([this, &loaded, preset] { loaded = PresetLoader::loadState (utf8 (preset->state), core); });

        // A user preset that fails to load leaves the current preset and the list as they were.
        if (! loaded)
            return;

        if (onStateReplaced != nullptr)
            onStateReplaced();

        // The row itself, not the first of its name: Save must write to the file this sound came from.
        currentPresetIndex = row;
    }

    rebuildPresetList();
}

void PresetCommands::loadVisiblePreset (int row)
{
    applyRow (row);
}

void PresetCommands::stepPreset (int delta)
{
    const auto count = getNumRows();

    if (count == 0)
        return;

    // Stepping wraps both ways. With 5 rows, current 0 and delta -1, ((0-1)%5+5)%5 = 4. With no
    // current preset, either direction starts at row 0.
    const auto target = currentPresetIndex < 0 ? 0 : ((currentPresetIndex + delta) % count + count) % count;
    applyRow (target);
}

void PresetCommands::refreshWithCurrentFile (const juce::File& file)
{
    // The current row is given by file alone, so after the rescan it is whichever row now holds
    // that file.
    rescan ({ file, {} }, identityOf (selector.getSelectedId()));
}

void PresetCommands::saveCurrentPreset()
{
    // Only a current user row is overwritten. For a factory row or no row, this runs the
    // selector's onSaveAs, which is Save As once connectSelector has run.
    if (! isUserRow (currentPresetIndex))
    {
        if (selector.onSaveAs != nullptr)
            selector.onSaveAs();
        return;
    }

    overwriteRow (currentPresetIndex);
}

void PresetCommands::overwriteRow (int row)
{
    const auto* preset = presetAt (row);
    const auto name = utf8 (preset->name);
    const auto file = getRowFile (row);

    // The row's name and description are kept and the live parameters are written. The rescan
    // afterwards makes the written file current.
    if (! PresetFiles::writeTo (file, name, utf8 (preset->description), currentParameters()))
    {
        tellFailure (kNotSavedTitle, notWrittenMessage ("The preset " + quoted (name), file));
        return;
    }

    refreshWithCurrentFile (file);
}

int PresetCommands::userRowNamed (const juce::String& name) const
{
    // The current row comes first, so when two user presets share a name, Save As updates the one
    // that is playing.
    if (isUserRow (currentPresetIndex) && rowName (currentPresetIndex) == name)
        return currentPresetIndex;

    for (int row = 0; row < getNumRows(); ++row)
        if (isUserRow (row) && rowName (row) == name)
            return row;

    return -1;
}

void PresetCommands::savePresetAs()
{
    // The answer arrives later. The weak reference drops it when this object has been deleted
    // meanwhile.
    seams.namePrompt.ask ("Save Preset As", kNewPresetName, [self = juce::WeakReference<PresetCommands> (this)] (const juce::String& name) {
        if (self == nullptr)
            return;

        // Exactly a user preset's name updates that preset, as Save does; any other name gets a file of its own.
        if (const auto existing = self->userRowNamed (name); existing >= 0)
        {
            self->overwriteRow (existing);
            return;
        }

        // The new file gets an empty description. An empty result means nothing was written, and
        // the alert shows the path that fileForName gives for that name.
        const auto written = self->files.write (name, {}, self->currentParameters());

        if (written == juce::File())
            self->tellFailure (kNotSavedTitle, notWrittenMessage ("The preset " + quoted (name), self->files.fileForName (name)));
        else
            self->refreshWithCurrentFile (written);
    });
}

void PresetCommands::renamePreset (int row)
{
    if (! isUserRow (row))
        return;

    const auto oldName = rowName (row);
    const auto file = getRowFile (row);

    seams.namePrompt.ask ("Rename Preset", oldName, [self = juce::WeakReference<PresetCommands> (this), oldName, file] (const juce::String& newName) {
        // An unchanged name does nothing.
        if (self == nullptr || newName == oldName)
            return;

        // The identities are taken when the answer arrives, not when the prompt opened, since the
        // list may have been rescanned in between.
        auto current = self->identityOf (self->currentPresetIndex);
        auto selected = self->identityOf (self->selector.getSelectedId());
        const auto renamed = self->files.rename (file, newName);

        if (renamed == juce::File())
        {
            self->tellFailure (kNotRenamedTitle, "The preset " + quoted (oldName) + " could not be renamed to " + quoted (newName)
                                                     + ": " + self->files.fileForName (newName).getFullPathName()
                                                     + " exists or could not be written.\n" + kLikelyCauses);
            return;
        }

        // The renamed preset stays current, selected and held by its A/B slots under its new file.
        for (auto* identity : { &current, &selected, &self->memory.abPresets[0], &self->memory.abPresets[1] })
            if (identity->file == file)
                identity->file = renamed;

        self->rescan (current, selected);
    });
}

PresetCommands::RowSound PresetCommands::soundOf (int row)
{
    // The current row's sound is the live state, since it may have been edited since it was
    // loaded; loaded is true only here. The other rows give what applying them would set: a
    // factory tree built from a copy of the current state, or a user file's stored parameters.
    if (row == currentPresetIndex)
        return { true, currentParameters() };

    if (! isUserRow (row))
        return { false, factoryPresetParameters (core.getValueTreeState(), rowName (row)) };

    return { false, storedParameters (getRowFile (row)) };
}

void PresetCommands::duplicatePreset (int row)
{
    if (presetAt (row) == nullptr)
        return;

    // The sound is captured when the prompt opens, so edits made while the prompt is open do not
    // reach the copy.
    seams.namePrompt.ask ("Duplicate Preset", rowName (row) + kCopySuffix,
                          [self = juce::WeakReference<PresetCommands> (this), sound = soundOf (row), clicked = identityOf (row)] (
                              const juce::String& name) {
                              if (self == nullptr)
                                  return;

                              // An invalid sound, such as from an unreadable file, is reported as
                              // a failed write.
                              const auto copy = sound.parameters.isValid() ? self->files.write (name, {}, sound.parameters) : juce::File();

                              if (copy == juce::File())
                              {
                                  self->tellFailure (kNotDuplicatedTitle,
                                                     notWrittenMessage ("The copy " + quoted (name), self->files.fileForName (name)));
                                  return;
                              }

                              // A copy of what plays becomes current; a copy of another row, or of a preset that a
                              // host restore replaced meanwhile, leaves the current preset as it is. The copy is
                              // selected either way.
                              const auto playing = sound.loaded && self->currentPresetIndex >= 0
                                                && self->rowOf (clicked) == self->currentPresetIndex;
                              const auto current = playing ? RowIdentity { copy, {} } : self->identityOf (self->currentPresetIndex);
                              self->rescan (current, { copy, {} });
                          });
}

void PresetCommands::deletePreset (int row)
{
    if (! isUserRow (row))
        return;

    const auto file = getRowFile (row);

    // A file that is gone already is what the user asked for; one still there is told, and nothing changes.
    if (! files.remove (file) && file.existsAsFile())
    {
        tellFailure (kNotDeletedTitle, "The preset " + quoted (rowName (row)) + " could not be deleted; its file stays at "
                                           + file.getFullPathName() + ".\n" + kLikelyDeleteCauses);
        return;
    }

    // A slot that held the deleted file holds no preset now, even once another preset is saved at that path.
    for (auto& slotPreset : memory.abPresets)
        if (slotPreset.file == file)
            slotPreset = {};

    // Deleting the current preset leaves the sound as it is and marks "Init" current. The selection stays on
    // its preset; when that was the deleted one, nothing is selected.
    const auto current = row == currentPresetIndex ? RowIdentity { {}, kInitPresetName } : identityOf (currentPresetIndex);
    // The selection is found again by identity after the rescan. An identity of the deleted file
    // finds no row.
    const auto selected = identityOf (selector.getSelectedId());
    rescan (current, selected);
}

void PresetCommands::importPreset()
{
    platform::FileDialogs::Request request;
    request.title = "Import Quorvelle preset";
    request.patterns = kImportPatterns;
    request.mode = platform::FileDialogs::Mode::open;

    seams.fileDialogs.choose (request, [self = juce::WeakReference<PresetCommands> (this)] (const juce::File& source) {
        // An empty file from the dialog is treated as no choice.
        if (self == nullptr || source == juce::File())
            return;

        // import returns the stored name, or no value when the source was not stored.
        const auto storedName = self->files.import (source);

        if (! storedName.has_value())
        {
            // A file that is no preset is passed over quietly; one that is, yet was not stored, is told.
            if (storedParameters (source).isValid())
                self->tellFailure (kNotImportedTitle, quoted (source.getFileName()) + " could not be copied into "
                                                          + self->files.getFolder().getFullPathName() + ".\n" + kLikelyCauses);
            return;
        }

        // The imported preset is applied as well as listed, so the row marked current holds this sound and a
        // later Save cannot write other values into its file.
        self->setupPresets();
        // setupPresets rescans, so the new file has a row that indexOfFile can find. If it finds
        // none, the -1 makes applyRow do nothing.
        self->applyRow (self->indexOfFile (self->files.fileForName (*storedName)));
    });
}

void PresetCommands::exportPreset (int row)
{
    const auto* preset = presetAt (row);

    if (preset == nullptr)
        return;

    const auto name = utf8 (preset->name);
    const auto description = utf8 (preset->description);

    platform::FileDialogs::Request request;
    request.title = "Export Quorvelle preset";
    request.initialFile = exportFolder.getChildFile (sanitisePresetFileName (name) + kPresetFileExtension);
    request.patterns = kExportPattern;
    request.mode = platform::FileDialogs::Mode::save;

    // The row's sound is captured before the dialog opens. The exported file holds that sound, not
    // edits made while the dialog is open.
    seams.fileDialogs.choose (request, [self = juce::WeakReference<PresetCommands> (this), sound = soundOf (row), name, description] (
                                           const juce::File& target) {
        if (self == nullptr || target == juce::File())
            return;

        // An invalid sound is reported just like a failed write.
        if (! sound.parameters.isValid() || ! PresetFiles::writeTo (target, name, description, sound.parameters))
        {
            self->tellFailure (kNotExportedTitle, notWrittenMessage ("The preset " + quoted (name), target));
            return;
        }

        // A preset file replaced in the presets folder is listed anew, so its row shows and loads what it now
        // holds; the current preset stays as it is, none included.
        if (self->files.holds (target))
            self->rescan (self->identityOf (self->currentPresetIndex), self->identityOf (self->selector.getSelectedId()));
    });
}
} // namespace pellingworth::quorvelle
