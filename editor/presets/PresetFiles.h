#pragma once

#include "ui/presets/Preset.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

namespace pellingworth::quorvelle
{
/** One user preset found by the scan, with the file it came from. The editor keeps the files beside the list
    so that save, rename and delete act on a preset's own file, even when that file's name is not its name's
    sanitised form (copied in by hand, or two names sharing one stem). */
struct UserPresetFile
{
    ui::presets::Preset preset;
    juce::File file;
};

/** The presets folder: Pellingworth/Quorvelle/presets in the roaming application-data folder, created when
    missing. An empty path when the system gives no such folder (never a path relative to the working folder). */
juce::File getPresetsFolder();

/** The user preset files of one folder. Nothing here reports an error to the user; every operation leaves
    the folder as it was when it cannot finish, and never replaces another preset's file. Message thread
    only. */
class PresetFiles
{
public:
    explicit PresetFiles (juce::File presetsFolder);

    const juce::File& getFolder() const noexcept { return folder; }

    /** The file a new preset of that name is written to: its sanitised name and the extension. */
    juce::File fileForName (const juce::String& name) const;

    /** Every readable preset file in the folder (not sub-folders), ordered by path without regard to ASCII
        case. Hidden and temporary files, folders, FIFOs, oversize files and anything that is not a preset
        document with a parameters element are skipped and left on disk. */
    std::vector<UserPresetFile> scan() const;

    /** Writes the parameter tree as a new preset file: the name's file, or, when a file of that name exists
        (another preset, or one whose name differs only where the file-name rule folds characters), the
        first free "Name 2", "Name 3"… with that name stored (a long name is shortened so its suffix reaches
        the file name). Never replaces a file, and gives up after a fixed number of names. Gives the file
        written, or an empty file when nothing was written. A document larger than the reader accepts is
        never written, here or by any other operation. */
    juce::File write (const juce::String& name, const juce::String& description, const juce::ValueTree& parameters) const;

    /** Writes the parameter tree as a preset document to the given file (a preset's own file, or an export
        target). False when nothing was written. */
    static bool writeTo (const juce::File& target, const juce::String& name, const juce::String& description,
                         const juce::ValueTree& parameters);

    /** Copies a preset, state or parameters document into the folder under its name (or the source file's),
        choosing "Name 2", "Name 3"… when that file exists. Gives the name stored, or nothing. */
    std::optional<juce::String> import (const juce::File& source) const;

    /** Gives the preset file a new name: the document is written to the new name's file, re-read, and only
        then the old file is deleted. When the two names only differ in case, or the new file is the same
        file, the name is rewritten in place. Does nothing when the source is missing or does not parse,
        or another file already has the new name. Gives the preset's file afterwards, or an empty file. */
    juce::File rename (const juce::File& presetFile, const juce::String& newName) const;

    /** Whether the file lies directly in this folder (the folder named by another path too). */
    bool holds (const juce::File& file) const;

    /** Deletes a preset file of this folder. */
    bool remove (const juce::File& presetFile) const;

private:
    bool isPresetFileOfFolder (const juce::File& file) const;
    /** The name itself, or "Name 2", "Name 3"…: the first whose file does not exist yet. */
    std::optional<juce::String> freeName (const juce::String& name) const;

    juce::File folder;
};
} // namespace pellingworth::quorvelle
