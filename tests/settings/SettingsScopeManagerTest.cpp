/*
 * Exercises the scope manager against its properties file in the temporary home. A fixture deletes
 * the singleton and the folder around each test, and openManager builds a fresh instance whose
 * listener counts notifications. Tests write the file as another program would, pump the message
 * loop so polls and deferred saves run, then check the scope read, the notification count and the
 * file's bytes. Helpers build JUCE binary, compressed and hand-forged files to show which contents
 * read as shared (0) and that an explicit save replaces them. Other tests cover candidate options
 * per scope, option overrides, and saves that fail or must merge.
 */
#include "SettingsTestKit.h"

#include "settings/SettingsScopeManager.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pellingworth::ui::settings;
using namespace pellingworth::ui::settings::testing;

namespace
{
constexpr int kNoticeTimeoutMs = 2500;
constexpr int kMorePollsMs = 1100; // two or more 500 ms polls
constexpr juce::uint32 kEarliestSaveMs = 350; // JUCE's timer thread may fire up to 100 ms early after a start

// The value is inserted verbatim, so tests can store negative, out-of-range or non-numeric text as
// the scope.
juce::String propertiesFileWithScope (const juce::String& value)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"settings_scope\" val=\"" + value
         + "\"/>\n</PROPERTIES>\n";
}

/** A scope file as another of the maker's plug-ins leaves it: the scope and a key of its own. */
juce::String propertiesFileWithScopeAndTheme (const juce::String& scope, const juce::String& theme)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"settings_scope\" val=\"" + scope
         + "\"/>\n  <VALUE name=\"theme\" val=\"" + theme + "\"/>\n</PROPERTIES>\n";
}

/** A fresh manager per test on the shared scope file, counting notifications. */
class SettingsScopeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The instance goes first, so anything it writes on destruction lands before the folder is
        // wiped.
        SettingsScopeManager::deleteInstance();
        scopeFile().getParentDirectory().deleteRecursively();
    }

    void TearDown() override
    {
        SettingsScopeManager::deleteInstance();
        scopeFile().getParentDirectory().deleteRecursively();
    }

    SettingsScopeManager& openManager()
    {
        // The old instance is deleted so getInstance builds one that reads the file as it now
        // stands; the counter resets because the listener belongs to the new instance.
        SettingsScopeManager::deleteInstance();
        auto& manager = *SettingsScopeManager::getInstance();
        notifications = 0;
        manager.addListener ([this] { ++notifications; });
        return manager;
    }

    static juce::File scopeFile()
    {
        // Must equal where the manager puts its file, given HOME from temporaryHome and the
        // default options; the first test checks this.
        return temporaryHome().getChildFile (".config").getChildFile (".corvadyn").getChildFile ("Corvadyn.corvadyn-scope");
    }

    static juce::String storedScope()
    {
        // Reads through JUCE with the manager's default options, apart from the manager's own
        // in-memory copy.
        juce::PropertiesFile stored (scopeFile(), SettingsScopeManager::defaultOptions());
        return stored.getValue ("settings_scope");
    }

    int notifications = 0;
};
} // namespace

TEST_F (SettingsScopeTest, NoFileReadsSharedAndIsCreatedOnlyBySetScopeHalfASecondLater)
{
    auto& manager = openManager();
    EXPECT_EQ (manager.getScope(), 0);
    EXPECT_EQ (manager.getScopeFile(), scopeFile()); // the roaming folder: ~/.config on Linux

    // Several polls pass with no file and none of them creates one.
    pumpMessages (kMorePollsMs);
    EXPECT_FALSE (scopeFile().exists());

    // Changes within the half second fold into one save, of the last value.
    const auto start = juce::Time::getMillisecondCounter();
    manager.setScope (1);
    manager.setScope (0);
    manager.setScope (1);
    // Each setScope notifies at once, although the save is deferred and folded.
    EXPECT_EQ (notifications, 3);
    EXPECT_FALSE (scopeFile().exists());

    ASSERT_TRUE (pumpUntil ([] { return scopeFile().existsAsFile(); }, kNoticeTimeoutMs));
    // The save comes no sooner than kEarliestSaveMs after the first change.
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, kEarliestSaveMs);
    const auto saved = scopeFile().getLastModificationTime();
    EXPECT_EQ (storedScope(), "1");

    pumpMessages (kMorePollsMs);
    EXPECT_EQ (scopeFile().getLastModificationTime(), saved); // saved once
    EXPECT_EQ (notifications, 3); // our own save is not news
}

TEST_F (SettingsScopeTest, OutsideWritesNotifyOnChangeAndForeignValuesReadAsShared)
{
    auto& manager = openManager();

    struct Step
    {
        const char* name;
        juce::String content;
        int scope;
    };

    // The values alternate, so every write is a real change that must notify exactly once.
    // Anything other than exactly 0 or 1, and any file that cannot be parsed, reads as 0.
    const Step steps[] = {
        { "another plug-in picks per-product", propertiesFileWithScope ("1"), 1 },
        { "2 is not a scope", propertiesFileWithScope ("2"), 0 },
        { "back to per-product", propertiesFileWithScope ("1"), 1 },
        { "text after the digit", propertiesFileWithScope ("1abc"), 0 },
        { "back to per-product again", propertiesFileWithScope ("1"), 1 },
        { "garbled", "\x01<PROPERTIES><VALUE name=", 0 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        const auto before = notifications;
        writeAsAnotherProgram (scopeFile(), step.content);

        // Waits for the poll to notice the write, then lets two more polls run to show that no
        // second notification follows.
        ASSERT_TRUE (pumpUntil ([&] { return notifications > before; }, kNoticeTimeoutMs));
        pumpMessages (kMorePollsMs);
        EXPECT_EQ (notifications, before + 1);
        EXPECT_EQ (manager.getScope(), step.scope);
        EXPECT_EQ (scopeFile().loadFileAsString(), step.content); // reading never writes
    }

    // Touched without a change: re-read silently.
    touchAsAnotherProgram (scopeFile());
    pumpMessages (kMorePollsMs);
    // One notification per step; the touch adds none because the contents did not change.
    EXPECT_EQ (notifications, static_cast<int> (std::size (steps)));
}

TEST_F (SettingsScopeTest, BadFileAtCreationReadsAsSharedAndIsLeftAlone)
{
    // Covers an empty file, non-XML, truncated XML, a wrong root element, and negative or
    // non-numeric scopes.
    const juce::String rows[] = {
        "",
        "not xml at all",
        "<PROPERTIES><VALUE name=\"settings_scope\" val=\"1\"",
        "<OTHER><VALUE name=\"settings_scope\" val=\"1\"/></OTHER>",
        propertiesFileWithScope ("-1"),
        propertiesFileWithScope ("one"),
    };

    for (const auto& content : rows)
    {
        SCOPED_TRACE (content);
        writeAsAnotherProgram (scopeFile(), content);
        auto& manager = openManager();

        EXPECT_EQ (manager.getScope(), 0);
        // Half the polling window is enough to show that neither a save nor a notification follows
        // a bad file found at creation.
        pumpMessages (kMorePollsMs / 2);
        EXPECT_EQ (scopeFile().loadFileAsString(), content);
        EXPECT_EQ (notifications, 0);
    }
}

namespace
{
// The file as JUCE writes it in one of its binary forms, with these keys and values.
juce::MemoryBlock binaryPropertiesFile (juce::PropertiesFile::StorageFormat format, const juce::StringPairArray& values)
{
    // The temporary file is deleted at scope exit, after its bytes have been copied out.
    const juce::TemporaryFile temporary;
    auto options = SettingsScopeManager::defaultOptions();
    options.storageFormat = format;
    juce::PropertiesFile written (temporary.getFile(), options);

    for (const auto& key : values.getAllKeys())
        written.setValue (key, values[key]);

    written.save();
    juce::MemoryBlock bytes;
    temporary.getFile().loadFileAsData (bytes);
    return bytes;
}

// Writes a PROP header, an entry count and one raw key and value. This lets callers forge counts,
// empty keys or invalid text that JUCE's writer never produces.
juce::MemoryBlock binaryWithRawEntry (int count, const char* key, std::size_t keyBytes, const char* value, std::size_t valueBytes)
{
    juce::MemoryOutputStream out;
    out.write ("PROP", 4);
    out.writeInt (count);
    out.write (key, keyBytes);
    out.write (value, valueBytes);
    return out.getMemoryBlock();
}

// Gzips numBytes of zeros after the CPRP header, giving a small file that inflates to numBytes.
juce::MemoryBlock compressedZeros (std::size_t numBytes)
{
    juce::MemoryOutputStream out;
    out.write ("CPRP", 4);
    {
        juce::GZIPCompressorOutputStream zipped (out, 9);
        const juce::HeapBlock<char> zeros (numBytes, true);
        zipped.write (zeros.get(), numBytes);
    }
    return out.getMemoryBlock();
}

juce::MemoryBlock textBytes (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}
} // namespace

// JUCE's own properties reader asserts on some files and follows a DOCTYPE's entities to other files,
// so such files are never handed to it: they read as shared, stay untouched, and a save replaces them.
TEST_F (SettingsScopeTest, FilesUnsafeForJucesReaderReadAsSharedAndASaveReplacesThem)
{
    juce::StringPairArray perProduct;
    perProduct.set ("settings_scope", "1");
    perProduct.set ("another_product", "kept");

    struct Row
    {
        const char* name;
        juce::MemoryBlock content;
        int scope;
    };

    // JUCE's own binary and compressed forms still read as 1. Every forged, oversized, DOCTYPE,
    // foreign-encoded, truncated or deeply nested file reads as 0.
    const Row rows[] = {
        { "binary, as JUCE writes it", binaryPropertiesFile (juce::PropertiesFile::storeAsBinary, perProduct), 1 },
        { "compressed, as JUCE writes it", binaryPropertiesFile (juce::PropertiesFile::storeAsCompressedBinary, perProduct), 1 },
        { "binary with an empty key", binaryWithRawEntry (1, "\0", 1, "1\0", 2), 0 },
        { "binary with a value that is not UTF-8", binaryWithRawEntry (1, "settings_scope\0", 15, "\xff\xfe\0", 3), 0 },
        { "binary with the lowest count", binaryWithRawEntry (std::numeric_limits<int>::min(), "", 0, "", 0), 0 },
        { "compressed past the size cap", compressedZeros (1024 * 1024), 0 },
        { "doctype naming a local file", textBytes ("<!DOCTYPE PROPERTIES SYSTEM \"/etc/hostname\">" + propertiesFileWithScope ("1")), 0 },
        { "foreign encoding", textBytes (propertiesFileWithScope ("1").replace ("UTF-8", "latin1")), 0 },
        { "XML cut off inside a UTF-8 sequence", []
          {
              auto bytes = textBytes (propertiesFileWithScope ("1") + "<a>");
              bytes.append ("\xe2\x98", 2);
              return bytes;
          }(), 0 },
        { "nested too deep", textBytes ("<PROPERTIES>" + juce::String::repeatedString ("<a>", 5000) + "</PROPERTIES>"), 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        scopeFile().getParentDirectory().createDirectory();
        // Written directly, because writeAsAnotherProgram takes a String and could not carry these
        // raw bytes.
        scopeFile().replaceWithData (row.content.getData(), row.content.getSize());
        auto& manager = openManager();
        EXPECT_EQ (manager.getScope(), row.scope);

        juce::MemoryBlock after;
        scopeFile().loadFileAsData (after);
        // The comparison is byte for byte: opening the file neither repairs nor rewrites it.
        EXPECT_EQ (after, row.content);

        // Flipping the scope makes a real change, so the explicit save must replace the unreadable
        // file with one JUCE reads back as the new value.
        manager.setScope (1 - row.scope);
        manager.save();
        EXPECT_EQ (storedScope(), juce::String (1 - row.scope));
    }
}

TEST_F (SettingsScopeTest, CandidateOptionsFollowScopeAndProduct)
{
    auto& manager = openManager();
    const auto base = SettingsScopeManager::defaultOptions();

    const auto namesFor = [&] {
        juce::StringArray names;

        for (const auto& options : manager.candidateOptions (base))
            names.add (options.applicationName);

        return names.joinIntoString (",");
    };

    EXPECT_EQ (namesFor(), "Corvadyn"); // no product yet

    manager.setProductName ("Quorvelle");
    manager.setProductName ("Quorvelle");
    // The same name twice notifies once, because a repeated name is not a change.
    EXPECT_EQ (notifications, 1);

    struct Row
    {
        int scope;
        const char* names;
        const char* resolved;
    };

    // Scope 0 lists the base name, then the product-suffixed one, and resolves to the base. Scope
    // 1 lists and resolves to the product-suffixed name only. Scope 5, not a valid scope, gives
    // just the base.
    for (const auto& row : { Row { 0, "Corvadyn,Corvadyn-Quorvelle", "Corvadyn" },
                             Row { 1, "Corvadyn-Quorvelle", "Corvadyn-Quorvelle" },
                             Row { 5, "Corvadyn", "Corvadyn" } })
    {
        SCOPED_TRACE (row.scope);
        manager.setScope (row.scope);
        EXPECT_EQ (namesFor(), row.names);
        EXPECT_EQ (manager.resolveOptions (base).applicationName, row.resolved);
    }
}

TEST_F (SettingsScopeTest, OptionsDepositedAfterCreationDoNotReachThatInstance)
{
    auto& manager = openManager();
    auto other = SettingsScopeManager::defaultOptions();
    other.applicationName = "Elsewhere";

    // An override set while an instance exists leaves that instance's file where it was.
    SettingsScopeManager::setOptionsOverride (other);
    EXPECT_EQ (manager.getScopeFile(), scopeFile());

    SettingsScopeManager::deleteInstance();
    // The next getInstance takes the override, so the file name follows its applicationName;
    // clearing it keeps later tests on the defaults.
    SettingsScopeManager::setOptionsOverride (other);
    EXPECT_EQ (SettingsScopeManager::getInstance()->getScopeFile().getFileName(), "Elsewhere.corvadyn-scope");
    SettingsScopeManager::clearOptionsOverride();
}

TEST_F (SettingsScopeTest, ACopyThatFailedToSaveNeverOverwritesANewerFile)
{
    // Kept below the file's length, so a save made under the guard cannot write the whole file.
    constexpr rlim_t kRoomOnDisk = 16; // bytes: less than the file

    const auto first = propertiesFileWithScopeAndTheme ("0", "dark");
    writeAsAnotherProgram (scopeFile(), first);
    auto& manager = openManager();

    manager.setScope (1);
    {
        const quorvelle_test::FileSizeLimit fullDisk (kRoomOnDisk);
        manager.save();
    }
    // The failed save leaves the earlier file as it was, not a partial one.
    EXPECT_EQ (scopeFile().loadFileAsString(), first);

    // Another plug-in writes its newer choice; neither re-reading nor closing may put the old copy back.
    const auto newer = propertiesFileWithScopeAndTheme ("0", "light");
    writeAsAnotherProgram (scopeFile(), newer);
    // reload takes the other program's file, so the unsaved scope 1 gives way to its 0 and nothing
    // is written.
    manager.reload();
    EXPECT_EQ (manager.getScope(), 0);
    EXPECT_EQ (scopeFile().loadFileAsString(), newer);

    pumpMessages (kMorePollsMs);
    // Polls and then the destructor run; neither may write the failed copy over the newer file.
    SettingsScopeManager::deleteInstance();
    EXPECT_EQ (scopeFile().loadFileAsString(), newer);
}

TEST_F (SettingsScopeTest, SaveKeepsWhatAnotherPlugInWroteSinceTheLastRead)
{
    writeAsAnotherProgram (scopeFile(), propertiesFileWithScopeAndTheme ("0", "dark"));
    auto& manager = openManager();

    // Written before the next poll has read it.
    writeAsAnotherProgram (scopeFile(), propertiesFileWithScopeAndTheme ("0", "light"));
    manager.setScope (1);
    manager.save();

    juce::PropertiesFile stored (scopeFile(), SettingsScopeManager::defaultOptions());
    EXPECT_EQ (stored.getValue ("settings_scope"), "1");
    EXPECT_EQ (stored.getValue ("theme"), "light");
}
