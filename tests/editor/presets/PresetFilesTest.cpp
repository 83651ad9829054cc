/*
 * Exercises the preset folder store end to end: writing a processor's state as a preset document,
 * scanning the folder into named entries, and renaming, removing, importing and exporting files.
 * Each test starts on the fixture's freshly emptied folder and its PresetFiles object.
 * Table-driven tests rebuild the folder contents at the top of every iteration, so no case sees
 * another's files. Outcomes are judged against byte snapshots of the folder, and loads go through
 * PresetLoader into a fresh processor, so plainValues comparisons show every parameter round-trips
 * and loading leaves no undo step.
 */
#include "PresetFilesTestKit.h"

#include "editor/presets/PresetDocument.h"
#include "editor/presets/PresetLoader.h"
#include "support/FileSizeLimit.h"
#include "support/ProcessorHarness.h"
#include "ui/presets/PresetLimits.h"

#include <algorithm>

namespace
{
using namespace pellingworth::quorvelle;
using quorvelle_presets_test::PresetsFolderTest;
using quorvelle_presets_test::plainValues;
using quorvelle_presets_test::presetText;
using quorvelle_presets_test::setDistinctValues;
using quorvelle_presets_test::readBytes;
using quorvelle_presets_test::utf8;

using PresetFolder = PresetsFolderTest;

// The expected path is the home folder's .config directory, not a platform application-data
// location, and getPresetsFolder must create it again when it is missing.
TEST_F (PresetFolder, LivesUnderTheRoamingApplicationDataFolder)
{
    const auto expected = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                              .getChildFile (".config/Pellingworth/Quorvelle/presets");
    // Deleting first makes the isDirectory check prove that getPresetsFolder creates the folder
    // rather than finding the one SetUp left.
    folder.deleteRecursively();
    EXPECT_EQ (getPresetsFolder(), expected);
    EXPECT_TRUE (expected.isDirectory());
}

TEST_F (PresetFolder, WrittenPresetsScanAndLoadEveryValueExactly)
{
    // Runs once unlinked and once linked, so lane values round-trip under both routing states.
    for (const bool link : { false, true })
    {
        folder.deleteRecursively(); // a new preset never replaces the last round's
        folder.createDirectory();
        QuorvelleAudioProcessor source;
        // Offset 0 here and 0.37 for the target give every parameter a different normalised value
        // in the two processors, which the ASSERT_NE below confirms before loading.
        setDistinctValues (source, link, 0.0f);
        const auto saved = plainValues (source);
        // The non-ASCII name must reach the file name unchanged, with only the extension added.
        const auto file = files.write (utf8 (u8"Snapshot Ω"), "all values", source.getValueTreeState().copyState());
        ASSERT_EQ (file, folder.getChildFile (utf8 (u8"Snapshot Ω.quorvellepreset")));

        // The target starts from the other routing with both lanes different.
        QuorvelleAudioProcessor target;
        setDistinctValues (target, ! link, 0.37f);
        ASSERT_NE (plainValues (target), saved);

        const auto scanned = files.scan();
        ASSERT_EQ (scanned.size(), 1u);
        EXPECT_EQ (scanned[0].preset.name, u8"Snapshot Ω");
        EXPECT_EQ (scanned[0].preset.description, "all values");
        EXPECT_EQ (scanned[0].preset.kind, 2);
        EXPECT_EQ (scanned[0].file, file);

        ASSERT_TRUE (PresetLoader::loadState (scanned[0].preset.state, target.getCore())) << "link " << link;
        EXPECT_EQ (plainValues (target), saved) << "link " << link;
        // Loading a preset must not leave an undo step behind.
        EXPECT_FALSE (target.getUndoManager().canUndo());
    }
}

TEST_F (PresetFolder, DocumentHasTheFileFormatsShape)
{
    QuorvelleAudioProcessor processor;
    const auto file = files.write ("Shape", "", processor.getValueTreeState().copyState());
    const auto text = file.loadFileAsString();

    // The writer emits the XML declaration, a CRLF and a blank line, then the root with name
    // before description.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QuorvellePreset name=\"Shape\" description=\"\"")) << text;
    // Once every CRLF is removed no newline remains, so no line ends in a bare LF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    // The first PARAM follows the Parameters opening tag after exactly one CRLF and four spaces of
    // indent.
    EXPECT_EQ (text.indexOf ("<PARAM"), text.indexOf ("<Parameters>") + juce::String ("<Parameters>\r\n    ").length());

    const auto created = juce::parseXML (text)->getStringAttribute ("created");
    // The created attribute must parse as ISO 8601 and lie after the epoch.
    EXPECT_TRUE (juce::Time::fromISO8601 (created).toMilliseconds() > 0) << created;
    // juce::Time counts months from zero, so month argument 2 is written as month 03. The final
    // false selects UTC, so the stamp keeps the given clock time with a Z suffix.
    EXPECT_EQ (PresetDocument::createdStamp (juce::Time (2026, 2, 1, 14, 5, 9, 250, false)),
               "2026-03-01T14:05:09.250Z");
}

TEST_F (PresetFolder, ScanListsReadableFilesInCaseInsensitiveOrder)
{
    writeRaw ("C.quorvellepreset", presetText ("C", -1.0f));
    writeRaw ("b.quorvellepreset", presetText ("b", -2.0f));
    // With the name attribute removed, the preset is listed under its file stem, "x".
    writeRaw ("x.quorvellepreset", presetText ("", -3.0f).replace (" name=\"\"", ""));
    writeRaw ("empty.quorvellepreset", presetText ("", -4.0f));
    // The extension in other letter case and a lower-case root tag are both still listed.
    writeRaw ("lower.QuorvellePreset", presetText ("lower root", -5.0f, "quorvellepreset"));
    // The next four entries must not be listed: a foreign extension, a hidden temporary-style
    // name, a directory with the preset extension, and a file whose root is not a preset.
    writeRaw ("other.xml", presetText ("not ours by extension", -6.0f));
    writeRaw (".hidden_temp1234.quorvellepreset", presetText ("leftover", -7.0f));
    folder.getChildFile ("folder.quorvellepreset").createDirectory();
    writeRaw ("svg.quorvellepreset", "<svg><rect/></svg>");

    // Order follows the file names case-insensitively (b, C, empty, lower, x), so the preset with
    // an empty name sorts by its file "empty".
    EXPECT_EQ (scannedNames(), (std::vector<std::string> { "b", "C", "", "lower root", "x" }));
}

TEST_F (PresetFolder, ScanRemembersEachPresetsOwnFile)
{
    // A preset whose name folds to this file name, beside one in a hand-named file: scan must
    // report the file each preset actually came from, not one derived from its name.
    const auto a = writeRaw ("A_.quorvellepreset", presetText ("A?", -1.0f));
    const auto b = writeRaw ("copied by hand.quorvellepreset", presetText ("A!", -2.0f));
    const auto scanned = files.scan();

    ASSERT_EQ (scanned.size(), 2u);
    EXPECT_EQ (scanned[0].preset.name, "A?");
    EXPECT_EQ (scanned[0].file, a);
    EXPECT_EQ (scanned[1].preset.name, "A!");
    EXPECT_EQ (scanned[1].file, b);
}

TEST_F (PresetFolder, NewPresetsFollowTheFileNameRule)
{
    QuorvelleAudioProcessor processor;
    const auto tree = processor.getValueTreeState().copyState();

    EXPECT_EQ (files.write ("My Preset", "", tree).getFileName(), "My Preset.quorvellepreset");
    // Each '?' becomes '_' in the file name.
    EXPECT_EQ (files.write ("??", "", tree).getFileName(), "__.quorvellepreset");
    // A name of only spaces falls back to the stem "preset".
    EXPECT_EQ (files.write ("   ", "", tree).getFileName(), "preset.quorvellepreset");
}

TEST_F (PresetFolder, ANewPresetNeverReplacesAnother)
{
    // Names that fold to one stem, the same name again, and a name taken in another letter case: the new
    // preset takes the first free "Name 2", "Name 3"… and every stored preset keeps its file and its sound.
    struct Case
    {
        const char* name;
        float humLevel1;
        const char* storedName;
        const char* fileName;
    };
    // Trace: "A?" and "A!" both fold to stem "A_". The second write finds A_ taken and becomes "A!
    // 2" in A_ 2. The third finds A_ and A_ 2 taken and becomes "A? 3". The suffix goes into the
    // stored name as well as the file name.
    const Case cases[] = {
        { "A?", -1.0f, "A?", "A_.quorvellepreset" },
        { "A!", -2.0f, "A! 2", "A_ 2.quorvellepreset" },
        { "A?", -3.0f, "A? 3", "A_ 3.quorvellepreset" },
        { "A!", -4.0f, "A! 4", "A_ 4.quorvellepreset" },
    };

    QuorvelleAudioProcessor processor;
    for (const auto& c : cases)
    {
        // Each case has its own humLevel1, so loading every file later proves none was
        // overwritten.
        ProcessorHarness::setPlain (processor, "humLevel1", c.humLevel1);
        const auto file = files.write (c.name, "", processor.getValueTreeState().copyState());
        EXPECT_EQ (file, folder.getChildFile (c.fileName)) << c.name;
    }

    const auto scanned = files.scan();
    ASSERT_EQ (scanned.size(), std::size (cases));
    for (const auto& c : cases)
    {
        // Entries are found by stored name because scan order follows file names, not the order of
        // writing.
        const auto found = std::find_if (scanned.begin(), scanned.end(), [&c] (const auto& entry) { return entry.preset.name == c.storedName; });
        ASSERT_NE (found, scanned.end()) << c.storedName;
        EXPECT_EQ (found->file.getFileName(), c.fileName);
        QuorvelleAudioProcessor loaded;
        ASSERT_TRUE (PresetLoader::loadState (found->preset.state, loaded.getCore()));
        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (loaded, "humLevel1"), c.humLevel1) << c.storedName;
    }
}

TEST_F (PresetFolder, FoldersAndNamesWithNonAsciiLettersListRenameAndImport)
{
    // Where paths are wide, a file check through a narrow string refuses every such path; here the same
    // calls must still find, rename and import them.
    const auto home = folder.getParentDirectory().getChildFile (utf8 (u8"Zoë Ærø 東京"));
    home.deleteRecursively();
    // A second PresetFiles works on a presets folder beneath the non-ASCII directory.
    const PresetFiles wide (home.getChildFile ("presets"));
    ASSERT_TRUE (wide.getFolder().createDirectory());

    QuorvelleAudioProcessor processor;
    ProcessorHarness::setPlain (processor, "humLevel1", -17.0f);
    const auto cafe = wide.write (utf8 (u8"Café"), utf8 (u8"crème"), processor.getValueTreeState().copyState());
    ASSERT_EQ (cafe, wide.getFolder().getChildFile (utf8 (u8"Café.quorvellepreset")));

    auto scanned = wide.scan();
    ASSERT_EQ (scanned.size(), 1u);
    EXPECT_EQ (scanned[0].preset.name, u8"Café");
    EXPECT_EQ (scanned[0].preset.description, u8"crème");

    const auto renamed = wide.rename (cafe, utf8 (u8"Ölfeld Ω"));
    EXPECT_EQ (renamed, wide.getFolder().getChildFile (utf8 (u8"Ölfeld Ω.quorvellepreset")));
    EXPECT_FALSE (cafe.exists());

    const auto source = home.getChildFile (utf8 (u8"Überweg.xml"));
    ASSERT_TRUE (source.replaceWithText (presetText (utf8 (u8"Ölfeld Ω"), -9.0f)));
    // The import takes the renamed preset's name, which is already stored, so it comes back as
    // "Ölfeld Ω 2".
    EXPECT_EQ (wide.import (source), std::optional<juce::String> (utf8 (u8"Ölfeld Ω 2")));

    scanned = wide.scan(); // " 2" sorts before the extension's dot
    ASSERT_EQ (scanned.size(), 2u);
    EXPECT_EQ (scanned[0].preset.name, u8"Ölfeld Ω 2");
    EXPECT_EQ (scanned[1].preset.name, u8"Ölfeld Ω");
    QuorvelleAudioProcessor loaded;
    // scanned[1] is the renamed Café preset; its -17 shows that rename kept the parameters.
    ASSERT_TRUE (PresetLoader::loadState (scanned[1].preset.state, loaded.getCore()));
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (loaded, "humLevel1"), -17.0f);
    // Removed by hand because the fixture's TearDown deletes only the presets folder.
    home.deleteRecursively();
}

struct RenameCase
{
    const char* what;
    const char* source;  // file name in the folder
    const char* newName;
    const char* expectedFile; // "" when nothing may change
};

TEST_F (PresetFolder, RenameActsOnTheOwnFileAndNeverReplacesAnother)
{
    // "same file by case" keeps the file bass.quorvellepreset and changes only the name attribute.
    // "onto a file named by hand" collides with the file name even though that preset's name is
    // "Copied". An unparsable source is refused even towards a free name.
    const RenameCase cases[] {
        { "plain rename", "Alpha.quorvellepreset", "Beta", "Beta.quorvellepreset" },
        { "file named by hand", "copied by hand.quorvellepreset", "Delta", "Delta.quorvellepreset" },
        { "same file by case", "bass.quorvellepreset", "Bass", "bass.quorvellepreset" },
        { "onto another preset", "Alpha.quorvellepreset", "Gamma", "" },
        { "onto a file named by hand", "Alpha.quorvellepreset", "copied by hand", "" },
        { "missing source", "Missing.quorvellepreset", "Zeta", "" },
        { "folder as source", "folder.quorvellepreset", "Zeta", "" },
        { "unparsable source", "broken.quorvellepreset", "Alpha", "" },
        { "unparsable source to a free name", "broken.quorvellepreset", "Fresh", "" },
    };

    for (const auto& c : cases)
    {
        folder.deleteRecursively();
        folder.createDirectory();
        writeRaw ("Alpha.quorvellepreset", presetText ("Alpha", -1.0f));
        writeRaw ("Gamma.quorvellepreset", presetText ("Gamma", -3.0f));
        writeRaw ("bass.quorvellepreset", presetText ("bass", -4.0f));
        writeRaw ("copied by hand.quorvellepreset", presetText ("Copied", -5.0f));
        writeRaw ("broken.quorvellepreset", "<QuorvellePreset name=\"broken\"><Parameters>");
        folder.getChildFile ("folder.quorvellepreset").createDirectory();

        auto before = snapshot();
        const auto source = folder.getChildFile (c.source);
        // The source's bytes before the rename; empty when the source is absent from the snapshot,
        // and "<folder>" for the directory case.
        const auto sourceValue = before.count (c.source) > 0 ? before.at (c.source) : std::string();
        const auto result = files.rename (source, c.newName);
        auto after = snapshot();

        // Every refused rename must return an empty File and leave the folder byte for byte
        // unchanged.
        if (juce::String (c.expectedFile).isEmpty())
        {
            EXPECT_EQ (result, juce::File()) << c.what;
            EXPECT_EQ (after, before) << c.what;
            continue;
        }

        ASSERT_EQ (result, folder.getChildFile (c.expectedFile)) << c.what;
        const auto renamed = juce::parseXML (result);
        ASSERT_NE (renamed, nullptr) << c.what;
        EXPECT_EQ (renamed->getStringAttribute ("name"), c.newName) << c.what;

        // Parsing the old bytes lets the Parameters be compared as XML rather than as text, since
        // the rename rewrites the document.
        const auto original = juce::parseXML (juce::String::fromUTF8 (sourceValue.data(), static_cast<int> (sourceValue.size())));
        // With false as the second argument, attribute order counts too.
        EXPECT_TRUE (renamed->getChildByName ("Parameters")->isEquivalentTo (original->getChildByName ("Parameters"), false)) << c.what;

        // Only the source file changed or went away; every other file is byte for byte as it was.
        before.erase (c.source);
        // For the case rename, source and target share one name, so both erases remove the same
        // entry.
        after.erase (c.expectedFile);
        EXPECT_EQ (after, before) << c.what;
    }
}

TEST_F (PresetFolder, DeleteRemovesOnlyAPresetFileOfTheFolder)
{
    // A preset file beside the folder, to show that remove refuses paths outside it.
    const auto outside = folder.getParentDirectory().getChildFile ("outside.quorvellepreset");
    outside.replaceWithText (presetText ("outside", -1.0f));

    struct Case
    {
        const char* what;
        juce::File file;
        bool deleted;
    };

    const Case cases[] {
        { "own file", folder.getChildFile ("Alpha.quorvellepreset"), true },
        { "file named by hand", folder.getChildFile ("copied by hand.quorvellepreset"), true },
        { "missing", folder.getChildFile ("Missing.quorvellepreset"), false },
        { "folder", folder.getChildFile ("folder.quorvellepreset"), false },
        { "outside the folder", outside, false },
        { "another extension", folder.getChildFile ("notes.txt"), false },
        { "empty path", juce::File(), false },
    };

    for (const auto& c : cases)
    {
        folder.deleteRecursively();
        folder.createDirectory();
        writeRaw ("Alpha.quorvellepreset", presetText ("Alpha", -1.0f));
        writeRaw ("copied by hand.quorvellepreset", presetText ("Copied", -5.0f));
        writeRaw ("notes.txt", "notes");
        folder.getChildFile ("folder.quorvellepreset").createDirectory();

        auto before = snapshot();
        EXPECT_EQ (files.remove (c.file), c.deleted) << c.what;
        auto after = snapshot();

        if (c.deleted)
            before.erase (c.file.getFileName());

        EXPECT_EQ (after, before) << c.what;
    }

    // The outside file survived all seven cases.
    EXPECT_TRUE (outside.existsAsFile());
    outside.deleteFile();
}

TEST_F (PresetFolder, ImportStoresUnderAFreeNameAndChangesNothingElse)
{
    // Import sources live outside the presets folder, so the folder snapshot covers only the
    // store.
    const auto sources = folder.getParentDirectory().getChildFile ("import-sources");
    sources.deleteRecursively();
    sources.createDirectory();
    const auto source = [&sources] (const char* fileName, const juce::String& text)
    {
        const auto file = sources.getChildFile (fileName);
        file.replaceWithText (text);
        return file;
    };

    struct Case
    {
        const char* what;
        juce::File file;
        const char* storedName; // "" when nothing is imported
        const char* description;
    };

    // A state document has no name attribute, so the case below expects its stored name from the
    // file stem "session".
    const auto stateXml = "<QuorvelleState stateVersion=\"1\"><Parameters><PARAM id=\"humLevel1\" value=\"-9\"/></Parameters></QuorvelleState>";
    // "Alpha? 2" arises because the stem Alpha_ is already taken by the Alpha! file. The
    // lower-case parameters case shows the Parameters element name is matched with its letter
    // case.
    const Case cases[] {
        { "preset document", source ("any.xml", presetText ("Imported", -2.0f).replace ("description=\"\"", "description=\"warm\"")), "Imported", "warm" },
        { "a name already in the folder", source ("again.quorvellepreset", presetText ("Alpha", -2.0f)), "Alpha 2", "" },
        { "a name whose stem is taken", source ("stem.quorvellepreset", presetText ("Alpha?", -2.0f)), "Alpha? 2", "" },
        { "state document named after its file", source ("session.xml", stateXml), "session", "" },
        { "bare parameters", source ("bare.preset", "<Parameters><PARAM id=\"link\" value=\"1\"/></Parameters>"), "bare", "" },
        { "missing", sources.getChildFile ("missing.xml"), "", "" },
        { "folder", sources, "", "" },
        { "not xml", source ("text.xml", "just text"), "", "" },
        { "foreign root", source ("image.svg", "<svg><rect/></svg>"), "", "" },
        { "lower-case parameters", source ("lower.xml", "<parameters><PARAM id=\"link\" value=\"1\"/></parameters>"), "", "" },
        { "empty path", juce::File(), "", "" },
    };

    for (const auto& c : cases)
    {
        folder.deleteRecursively();
        folder.createDirectory();
        writeRaw ("Alpha.quorvellepreset", presetText ("Alpha", -1.0f));
        writeRaw ("Alpha_.quorvellepreset", presetText ("Alpha!", -1.5f));

        // The source is read before and after the import, to show the import only reads it.
        const auto sourceBefore = readBytes (c.file);
        auto before = snapshot();
        const auto stored = files.import (c.file);
        auto after = snapshot();

        EXPECT_EQ (readBytes (c.file), sourceBefore) << c.what << ": the source is not changed";

        if (juce::String (c.storedName).isEmpty())
        {
            EXPECT_FALSE (stored.has_value()) << c.what;
            EXPECT_EQ (after, before) << c.what;
            continue;
        }

        ASSERT_TRUE (stored.has_value()) << c.what;
        EXPECT_EQ (*stored, c.storedName) << c.what;
        // fileForName maps the returned stored name back to the folder file that must now exist.
        const auto newFile = files.fileForName (*stored);
        ASSERT_TRUE (newFile.existsAsFile()) << c.what;
        const auto document = juce::parseXML (newFile);
        EXPECT_EQ (document->getStringAttribute ("name"), c.storedName) << c.what;
        EXPECT_EQ (document->getStringAttribute ("description"), c.description) << c.what;

        // Apart from the new file, the folder must match its earlier snapshot.
        after.erase (newFile.getFileName());
        EXPECT_EQ (after, before) << c.what << ": no other preset file changed";
    }

    sources.deleteRecursively();
}

TEST_F (PresetFolder, ExportWritesTheDocumentToTheChosenFileOnly)
{
    QuorvelleAudioProcessor processor;
    ProcessorHarness::setPlain (processor, "humLevel1", -11.0f);
    const auto tree = processor.getValueTreeState().copyState();
    const auto outside = folder.getParentDirectory().getChildFile ("exports");
    outside.deleteRecursively();
    outside.createDirectory();
    // A file with other contents lets one case show that writeTo replaces an existing file.
    outside.getChildFile ("existing.quorvellepreset").replaceWithText ("old");

    struct Case
    {
        const char* what;
        juce::File target;
        bool written;
    };

    const Case cases[] {
        { "new file", outside.getChildFile ("PSU Buzz.quorvellepreset"), true },
        { "the user chose to replace a file", outside.getChildFile ("existing.quorvellepreset"), true },
        { "empty path (dialog cancelled)", juce::File(), false },
        { "a folder", outside, false },
        { "a folder that does not exist", outside.getChildFile ("missing/x.quorvellepreset"), false },
    };

    for (const auto& c : cases)
    {
        // writeTo is static and writes exactly to the target, without the folder's naming rules;
        // it reports false for an empty path, a directory, or a missing parent.
        EXPECT_EQ (PresetFiles::writeTo (c.target, "PSU Buzz", "Switch-mode whine", tree), c.written) << c.what;

        if (c.written)
        {
            const auto document = juce::parseXML (c.target);
            ASSERT_NE (document, nullptr) << c.what;
            EXPECT_EQ (document->getStringAttribute ("name"), "PSU Buzz");
            EXPECT_EQ (document->getStringAttribute ("description"), "Switch-mode whine");

            QuorvelleAudioProcessor target;
            ASSERT_TRUE (PresetLoader::loadElement (*document, target.getCore())) << c.what;
            EXPECT_EQ (ProcessorHarness::getPlain (target, "humLevel1"), -11.0f);
        }
    }

    // Only existing and PSU Buzz are visible in the exports folder, so failed cases created
    // nothing there.
    EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 2);
    // Export never touches the presets folder.
    EXPECT_TRUE (snapshot().empty());
    outside.deleteRecursively();
}

TEST_F (PresetFolder, EveryWrittenPresetIsOneTheReaderLists)
{
    QuorvelleAudioProcessor processor;
    const auto tree = processor.getValueTreeState().copyState();
    // The size of a preset with an empty description is the baseline for the size bound below.
    const auto plainSize = files.write ("Plain", "", tree).getSize();
    const auto japanese = juce::String::repeatedString (utf8 (u8"日本のハム音、"), 5000); // 105 KB
    // kMaxPresetBytes / 3 three-byte characters make the description alone about the limit, so the
    // whole document with its markup exceeds it.
    const auto overLimit = juce::String::repeatedString (utf8 (u8"日"), static_cast<int> (pellingworth::ui::presets::kMaxPresetBytes / 3));

    struct Case
    {
        const char* what;
        juce::String description;
        bool written;
    };
    const Case cases[] = {
        { "a long Japanese description", japanese, true },
        { "text that must stay escaped", utf8 (u8"a & b < c > \"q\" 'x'\nnext\ttab \u0085 é 🔌 \ufffd"), true },
        { "a document past the reader's limit", overLimit, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Kept is rewritten each round, then overwritten in place through writeTo.
        const auto kept = writeRaw ("Kept.quorvellepreset", presetText ("Kept", -5.0f));
        const auto keptBytes = readBytes (kept);

        const auto file = files.write ("New", c.description, tree);
        const bool overwritten = PresetFiles::writeTo (kept, "Kept", c.description, tree);
        EXPECT_EQ (file != juce::File(), c.written);
        // Both write paths must agree: a write succeeds exactly when the reader will list the
        // result.
        EXPECT_EQ (overwritten, c.written);

        const auto scanned = files.scan();
        const auto listed = std::count_if (scanned.begin(), scanned.end(), [&c] (const auto& entry) {
            return entry.preset.description == c.description.toStdString();
        });
        // A successful round lists both New and Kept with the description; a refused one lists
        // neither, since Kept keeps its empty description.
        EXPECT_EQ (listed, c.written ? 2 : 0) << "every written file is listed with its description";

        if (c.written)
            EXPECT_LE (file.getSize(), plainSize + static_cast<juce::int64> (c.description.getNumBytesAsUTF8()) + 64);
        else
            EXPECT_TRUE (readBytes (kept) == keptBytes) << "the old file stays";

        file.deleteFile();
        kept.deleteFile();
    }

    // The same text imported from outside is stored in a file that is listed too.
    const auto source = folder.getParentDirectory().getChildFile ("japanese.xml");
    ASSERT_TRUE (source.replaceWithText (presetText ("Imported", -5.0f).replace ("description=\"\"", "description=\"" + japanese + "\"")));
    ASSERT_TRUE (files.import (source).has_value());
    source.deleteFile();
    const auto imported = files.scan();
    // Only Plain and the import are left; "Imported" sorts before "Plain".
    ASSERT_EQ (imported.size(), 2u);
    EXPECT_EQ (imported[0].preset.name, "Imported");
    EXPECT_TRUE (imported[0].preset.description == japanese.toStdString());
    folder.getChildFile ("Imported.quorvellepreset").deleteFile();

    // Files written with JUCE's character references still read.
    writeRaw ("Old.quorvellepreset", presetText ("Old", -5.0f).replace ("description=\"\"", "description=\"&#26085;&#26412;\""));
    ASSERT_EQ (files.scan().size(), 2u);
    // Old sorts before Plain, and its numeric character references decode to the listed text.
    EXPECT_EQ (files.scan()[0].preset.description, u8"日本");
}

using quorvelle_test::FileSizeLimit;

TEST_F (PresetFolder, AFailedWriteLeavesEveryFileIntact)
{
    QuorvelleAudioProcessor processor;
    ProcessorHarness::setPlain (processor, "humLevel1", -20.0f);
    const auto tree = processor.getValueTreeState().copyState();
    const auto alpha = files.write ("Alpha", "first", tree);
    const auto beta = files.write ("Beta", "second", tree);
    const auto importSource = folder.getParentDirectory().getChildFile ("to-import.xml");
    importSource.replaceWithText (presetText ("Imported", -2.0f));
    const auto exportTarget = folder.getParentDirectory().getChildFile ("exported.quorvellepreset");
    PresetFiles::writeTo (exportTarget, "Exported", "", tree);
    const auto exportedBefore = readBytes (exportTarget);
    const auto before = snapshot();

    {
        // While this object lives, every write, rename, import and export below is expected to
        // fail.
        const FileSizeLimit limit (256);
        EXPECT_EQ (files.write ("Alpha", "over", tree), juce::File());
        EXPECT_EQ (files.write ("Fresh", "", tree), juce::File());
        EXPECT_EQ (files.rename (beta, "Renamed"), juce::File());
        // A rename that only changes letter case also fails and keeps the file.
        EXPECT_EQ (files.rename (beta, "BETA"), juce::File());
        EXPECT_FALSE (files.import (importSource).has_value());
        EXPECT_FALSE (PresetFiles::writeTo (exportTarget, "Exported", "", tree));
    }

    // The snapshot includes hidden files, so equality also rules out temporary files left by the
    // failed writes.
    EXPECT_EQ (snapshot(), before) << "no preset changed and no temporary file is left";
    EXPECT_EQ (readBytes (exportTarget), exportedBefore);
    EXPECT_EQ (scannedNames(), (std::vector<std::string> { "Alpha", "Beta" }));

    importSource.deleteFile();
    exportTarget.deleteFile();
}
} // namespace
