/*
 * Keeps the user presets of one folder on disk. Names become files through sanitisePresetFileName,
 * and new or imported presets go under the first free name. Every write passes through writeText,
 * so a document the reader would refuse never replaces a file. scan reads each file through
 * UntrustedXml in an order that does not depend on the locale, and keeps only documents with a
 * parameters element. rename and remove act only on preset files directly inside the folder, and
 * rename writes and re-reads the new file before it deletes the old one.
 */
#include "editor/presets/PresetFiles.h"

#include "editor/presets/ParametersElement.h"
#include "editor/presets/PresetDocument.h"
#include "editor/presets/PresetFileName.h"
#include "platform/SafeFileWriter.h"
#include "editor/presets/UntrustedXml.h"
#include "platform/UserFolders.h"

#include <algorithm>

namespace pellingworth::quorvelle
{
namespace
{
    // "Name 2" up to "Name 1000": finding a free name asks the file system at most this often.
    constexpr int kMaxNameTries = 1000;

    // Lowers only A to Z and copies every other code point unchanged, so the sort key never
    // depends on the process locale: "Bass" becomes "bass", while "É" stays "É".
    juce::String foldAsciiCase (const juce::String& text)
    {
        juce::String folded;
        folded.preallocateBytes (text.getNumBytesAsUTF8());

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            auto c = p.getAndAdvance();
            folded += juce::String::charToString (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }

        return folded;
    }

    bool hasPresetExtension (const juce::File& file)
    {
        return equalsIgnoringAsciiCase (file.getFileExtension(), kPresetFileExtension);
    }

    // An invalid tree gives null, which makes writeTo return false without touching the target.
    std::unique_ptr<juce::XmlElement> parametersXml (const juce::ValueTree& parameters)
    {
        return parameters.isValid() ? parameters.createXml() : nullptr;
    }

    // A document the reader would refuse is not written, so the old file stays.
    bool writeText (const juce::File& target, const juce::String& text)
    {
        return PresetDocument::fitsReader (text) && platform::SafeFileWriter::replaceWithText (target, text);
    }

    bool writeDocument (const juce::File& target, const juce::String& name, const juce::String& description,
                        const juce::XmlElement& parameters)
    {
        // The document is built fresh from the name, description, parameters and the current time,
        // so every write stamps a new time.
        const auto document = PresetDocument::create (name, description, parameters, juce::Time::getCurrentTime());
        return writeText (target, PresetDocument::toText (*document));
    }

    bool isSameFile (const juce::File& a, const juce::File& b)
    {
        // Names in the same folder that differ only in ASCII case count as one file even before
        // either exists; this is what lets rename treat "bass" to "Bass" as an in-place rewrite.
        if (a.getParentDirectory() == b.getParentDirectory() && equalsIgnoringAsciiCase (a.getFileName(), b.getFileName()))
            return true;

        // Otherwise both files must exist and share a file identifier; a zero identifier is
        // excluded, so two files whose identifiers cannot be read are never taken as the same.
        return a.exists() && b.exists() && a.getFileIdentifier() != 0 && a.getFileIdentifier() == b.getFileIdentifier();
    }
} // namespace

juce::File getPresetsFolder()
{
    const auto base = platform::UserFolders::roamingApplicationData();

    // With no application-data folder the result is an empty File, not a path resolved against the
    // working folder.
    if (base.getFullPathName().isEmpty())
        return {};

    const auto folder = base.getChildFile ("Pellingworth").getChildFile ("Quorvelle").getChildFile ("presets");

    // The result of createDirectory is not checked; scan tests isDirectory again and finds nothing
    // when the folder is still missing.
    if (! folder.isDirectory())
        folder.createDirectory();

    return folder;
}

PresetFiles::PresetFiles (juce::File presetsFolder) : folder (std::move (presetsFolder)) {}

juce::File PresetFiles::fileForName (const juce::String& name) const
{
    // An empty folder gives an empty File, which writeTo refuses.
    if (folder == juce::File())
        return {};

    return folder.getChildFile (sanitisePresetFileName (name) + kPresetFileExtension);
}

bool PresetFiles::isPresetFileOfFolder (const juce::File& file) const
{
    // The parent must equal the folder exactly, and a name starting with "." is treated as hidden
    // or temporary and left alone.
    return folder != juce::File() && file.getParentDirectory() == folder && hasPresetExtension (file)
        && ! file.getFileName().startsWithChar ('.');
}

std::vector<UserPresetFile> PresetFiles::scan() const
{
    std::vector<UserPresetFile> found;

    if (folder == juce::File() || ! folder.isDirectory())
        return found;

    auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
    files.removeIf ([this] (const juce::File& file) { return ! isPresetFileOfFolder (file); });

    std::vector<std::pair<juce::String, juce::File>> ordered;

    for (const auto& file : files)
        ordered.emplace_back (foldAsciiCase (file.getFullPathName()), file);

    // Sorting by the folded path puts "a" before "B"; the exact path breaks ties, so two files
    // that fold equal on a case-sensitive file system still come in a fixed order.
    std::sort (ordered.begin(), ordered.end(), [] (const auto& a, const auto& b)
               {
                   if (a.first != b.first)
                       return a.first < b.first;

                   return a.second.getFullPathName() < b.second.getFullPathName();
               });

    for (const auto& [key, file] : ordered)
    {
        const auto root = UntrustedXml::readFile (file);

        // Unreadable files, and roots whose tag is not the preset tag ignoring ASCII case, are
        // skipped and stay on disk.
        if (root == nullptr || ! equalsIgnoringAsciiCase (root->getTagName(), PresetDocument::rootTag.toString()))
            continue;

        const auto parameters = extractParametersElement (*root);

        if (parameters == nullptr)
            continue;

        UserPresetFile entry;
        entry.file = file;
        // A document without a name attribute takes the file's stem, so a file copied in by hand
        // still gets a name.
        entry.preset.name = (root->hasAttribute (PresetDocument::nameAttribute.toString())
                                 ? root->getStringAttribute (PresetDocument::nameAttribute)
                                 : file.getFileNameWithoutExtension())
                                .toStdString();
        entry.preset.description = root->getStringAttribute (PresetDocument::descriptionAttribute).toStdString();
        entry.preset.kind = ui::presets::Preset::kUser;
        // The state is kept as text, the form PresetLoader::loadState decodes.
        entry.preset.state = PresetDocument::stateText (*parameters).toStdString();
        found.push_back (std::move (entry));
    }

    return found;
}

std::optional<juce::String> PresetFiles::freeName (const juce::String& name) const
{
    if (! fileForName (name).exists())
        return name;

    // Example: with "Pad" and "Pad 2" taken, the loop returns "Pad 3". The plain name plus
    // suffixes 2 to 1000 means at most 1000 existence checks.
    for (int suffix = 2; suffix <= kMaxNameTries; ++suffix)
    {
        const auto candidate = presetNameWithSuffix (name, " " + juce::String (suffix));

        if (! fileForName (candidate).exists())
            return candidate;
    }

    return std::nullopt;
}

juce::File PresetFiles::write (const juce::String& name, const juce::String& description,
                               const juce::ValueTree& parameters) const
{
    const auto storedName = freeName (name);

    if (! storedName.has_value())
        return {};

    const auto target = fileForName (*storedName);
    // The stored name, not the requested one, is written into the document, so a preset saved as
    // "Pad 2" also shows that name.
    return writeTo (target, *storedName, description, parameters) ? target : juce::File();
}

bool PresetFiles::writeTo (const juce::File& target, const juce::String& name, const juce::String& description,
                           const juce::ValueTree& parameters)
{
    // Being static and free of folder checks, this can write an export target anywhere; an empty
    // File is the only target refused here.
    if (target == juce::File())
        return false;

    const auto xml = parametersXml (parameters);
    return xml != nullptr && writeDocument (target, name, description, *xml);
}

std::optional<juce::String> PresetFiles::import (const juce::File& source) const
{
    if (folder == juce::File())
        return std::nullopt;

    const auto root = UntrustedXml::readFile (source);

    if (root == nullptr)
        return std::nullopt;

    // The root tag is not checked here, unlike in scan, so a state or parameters element is
    // imported as well.
    const auto parameters = extractParametersElement (*root);

    if (parameters == nullptr)
        return std::nullopt;

    const auto name = root->hasAttribute (PresetDocument::nameAttribute.toString())
                          ? root->getStringAttribute (PresetDocument::nameAttribute)
                          : source.getFileNameWithoutExtension();
    const auto description = root->getStringAttribute (PresetDocument::descriptionAttribute);

    const auto storedName = freeName (name);

    // Only the name, description and parameters element reach the new document.
    if (! storedName.has_value() || ! writeDocument (fileForName (*storedName), *storedName, description, *parameters))
        return std::nullopt;

    return storedName;
}

juce::File PresetFiles::rename (const juce::File& presetFile, const juce::String& newName) const
{
    if (! isPresetFileOfFolder (presetFile) || ! presetFile.existsAsFile())
        return {};

    auto document = UntrustedXml::readFile (presetFile);

    if (document == nullptr || extractParametersElement (*document) == nullptr)
        return {};

    // The attribute is changed on the whole parsed document, so its other content is written back
    // as it was read.
    document->setAttribute (PresetDocument::nameAttribute, newName);
    const auto text = PresetDocument::toText (*document);
    const auto target = fileForName (newName);

    // "bass" to "Bass" on a case-insensitive file system is one file: rewrite its name, delete nothing.
    if (isSameFile (presetFile, target))
        return writeText (presetFile, text) ? presetFile : juce::File();

    // An existing target is never replaced, even when it is not a preset.
    if (target.exists() || ! writeText (target, text))
        return {};

    // The new file must read back with the new name and a parameters element before the old file
    // is deleted; otherwise the new file is removed and the original stays.
    const auto written = UntrustedXml::readFile (target);

    if (written == nullptr || written->getStringAttribute (PresetDocument::nameAttribute) != newName
        || extractParametersElement (*written) == nullptr)
    {
        target.deleteFile();
        return {};
    }

    presetFile.deleteFile();
    return target;
}

bool PresetFiles::holds (const juce::File& file) const
{
    // Comparing the parent folders with isSameFile also accepts another path that names this
    // folder.
    return folder != juce::File() && isSameFile (file.getParentDirectory(), folder);
}

bool PresetFiles::remove (const juce::File& presetFile) const
{
    // The conditions are checked in order, so a file outside the folder or a non-preset file is
    // never deleted.
    return isPresetFileOfFolder (presetFile) && presetFile.existsAsFile() && presetFile.deleteFile();
}
} // namespace pellingworth::quorvelle
