#pragma once

#include "editor/FailureAlert.h"
#include "editor/PresetNamePrompt.h"
#include "editor/WindowMemory.h"
#include "editor/presets/PresetFiles.h"
#include "engine/core/QuorvelleCore.h"
#include "platform/FileDialogs.h"
#include "ui/presets/PresetListModel.h"
#include "ui/presets/PresetSelector.h"

#include <functional>
#include <vector>

namespace pellingworth::quorvelle
{
/** The window's preset list and the preset selector's commands: the factory bank followed by the user preset
    files, load, previous and next with wrap, save, save as, rename, duplicate, delete, import and export.

    Rows are numbered by their position in the list. A user row remembers the file it was scanned from, and
    every command on a row acts on that file, never on another preset that merely shares its name or stem.
    Which preset is current is kept in the instance's window memory, so a window opened later names it again.
    A write or delete that fails (a read-only file or folder, a full disk, a folder gone) is told in the
    failure alert and leaves the current preset, the A/B slots' presets and the list as they were. A deleted
    file is forgotten by the A/B slots. Dialog answers arrive later, write the values of the click, and are
    dropped once this object is gone. Message thread only. */
class PresetCommands
{
public:
    static constexpr const char* kAuthor = "Pellingworth";
    static constexpr const char* kImportPatterns = "*.quorvellepreset;*.xml;*.preset";
    static constexpr const char* kExportPattern = "*.quorvellepreset";

    struct Seams
    {
        platform::FileDialogs& fileDialogs;
        PresetNamePrompt& namePrompt;
        FailureAlert& failureAlert;
    };

    /** @param presetsFolder  the user presets' folder (see getPresetsFolder)
        @param exportFolder   where the export dialog starts (the user's home)
        @param memory         keeps the current preset for the next window; must outlive this object */
    PresetCommands (QuorvelleCore& core, ui_pro::controls::PresetSelector& selector, juce::File presetsFolder,
                    juce::File exportFolder, Seams seams, WindowMemory& memory);
    ~PresetCommands();

    /** The window's reset of every parameter to its default as one undo step; "Init" and the selector's INIT
        run it. The window then calls markInitCurrent. */
    std::function<void()> resetToInit;

    /** Runs a step that changes many parameters at once (a preset being applied); the window holds its own
        reactions to single changes meanwhile. The step runs directly when this is not set. */
    std::function<void (const std::function<void()>&)> whileChangingParameters;

    /** After a factory preset changed the parameters as one undo step: the window lets that undo restore
        the routing and refreshes. */
    std::function<void()> onFactoryPresetApplied;

    /** After a user preset replaced the whole parameter tree (the undo history is empty then). */
    std::function<void()> onStateReplaced;

    /** The current preset's name ("-" when none), for the header. */
    std::function<void (const juce::String&)> onCurrentNameChanged;

    /** Sets every selector callback to its command. */
    void connectSelector();

    /** Refills the list from the factory bank and the presets folder and rebuilds the rows. The current and
        the selector's selected row stay on their presets; with no current preset, "Init" becomes current. */
    void setupPresets();
    /** Fills the list for a new window: the preset the memory holds is current again (none, shown as "-", when
        it no longer exists or the memory holds none). */
    void restoreRememberedPreset();
    void rebuildPresetList();

    /** The first row of that name (case counts), or -1. */
    int indexOfVisiblePreset (const juce::String& name) const;

    /** "Init" becomes the current row; the parameters are the caller's business. */
    void markInitCurrent();
    /** No preset is current (shown as "-"): what plays came from elsewhere, a host's restore. */
    void makeNoPresetCurrent();
    /** After the A/B comparison left one slot for the other: the slot left keeps the current preset, the
        preset the entered slot holds becomes current. */
    void followABSwitch (ui_pro::controls::ABSlot left, ui_pro::controls::ABSlot entered);

    void loadVisiblePreset (int row);
    void stepPreset (int delta);
    void saveCurrentPreset();
    void savePresetAs();
    void renamePreset (int row);
    void duplicatePreset (int row);
    void deletePreset (int row);
    void importPreset();
    void exportPreset (int row);

    int getCurrentPresetIndex() const noexcept { return currentPresetIndex; }
    int getNumRows() const;
    /** The file a user row was scanned from; empty for a factory row or no row. */
    juce::File getRowFile (int row) const;

private:
    /** What a row stands for across a rescan: a user preset's file, or a factory preset's name. */
    using RowIdentity = WindowMemory::PresetIdentity;

    /** A row's values as they were when the user clicked, for a dialog that answers later (an A/B switch, a
        step or a host restore may come in between): the sound that played for the loaded row, else the row's
        own stored sound (a user row's file, a factory row's bank values). Invalid when the file gave none. */
    struct RowSound
    {
        bool loaded;
        juce::ValueTree parameters;
    };

    RowIdentity identityOf (int row) const;
    RowSound soundOf (int row);
    int rowOf (const RowIdentity& identity) const;
    const ui::presets::Preset* presetAt (int row) const;
    bool isUserRow (int row) const;
    juce::String rowName (int row) const;
    int indexOfFile (const juce::File& file) const;
    void applyRow (int row);
    /** Rescans, then makes the row of that file current (or -1 when the file is not listed). */
    void refreshWithCurrentFile (const juce::File& file);
    /** Writes the current parameters into a user row's own file, keeping its name and description; says so
        when that fails. */
    void overwriteRow (int row);
    /** Tells the user that a file was not written or deleted; nothing else changes. */
    void tellFailure (const char* title, const juce::String& message) const;
    /** The user row of exactly that name, the current row first; -1 when none. */
    int userRowNamed (const juce::String& name) const;
    /** Refills the list; the current and the selected row are found again by what they stand for (-1 when
        gone; the selector then selects nothing). */
    void rescan (const RowIdentity& current, const RowIdentity& selected);
    /** Hands the rows to the selector, telling it which row the selected preset is now. */
    void publishRows (int selectedRow);
    juce::ValueTree currentParameters() const;
    void changeParameters (const std::function<void()>& change);

    QuorvelleCore& core;
    ui_pro::controls::PresetSelector& selector;
    PresetFiles files;
    juce::File exportFolder;
    Seams seams;
    WindowMemory& memory;
    ui::presets::PresetListModel model;
    std::vector<juce::File> rowFiles; // per row: the user preset's own file, empty for a factory row
    int currentPresetIndex = -1;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetCommands)
    JUCE_DECLARE_NON_COPYABLE (PresetCommands)
};
} // namespace pellingworth::quorvelle
