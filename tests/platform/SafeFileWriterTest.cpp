#include "platform/SafeFileWriter.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedTemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

using pellingworth::platform::SafeFileWriter;

namespace
{
namespace fs = std::filesystem;

const juce::String kOldText { "<old/>" };
const juce::String kNewText { "<new/>" };

class SafeFileWriterTest : public ::testing::Test
{
protected:
    quorvelle_test::ScopedTemporaryFolder root { "safe-file-writer" };
    const juce::File folder = root.getFile();
    const juce::File file = folder.getChildFile ("preset.xml");

    void SetUp() override { ASSERT_TRUE (file.replaceWithText (kOldText)); }

    fs::path path (const juce::File& f) const { return fs::u8path (f.getFullPathName().toRawUTF8()); }

    // Folder entries other than the ones a case made on purpose (a temporary file left behind, say).
    int numberOfEntries() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"); }
};

TEST_F (SafeFileWriterTest, WritesThroughSymbolicLinksToTheFileTheyName)
{
    const auto synced = folder.getChildFile ("synced");
    ASSERT_TRUE (synced.createDirectory());
    const auto original = synced.getChildFile ("original.xml");
    ASSERT_TRUE (original.replaceWithText (kOldText));
    const auto absoluteLink = folder.getChildFile ("absolute.xml");
    const auto relativeLink = folder.getChildFile ("relative.xml");
    const auto chainedLink = folder.getChildFile ("chained.xml");
    fs::create_symlink (path (original), path (absoluteLink));
    fs::create_symlink ("synced/original.xml", path (relativeLink));
    fs::create_symlink ("relative.xml", path (chainedLink));

    for (const auto& link : { absoluteLink, relativeLink, chainedLink })
    {
        ASSERT_TRUE (original.replaceWithText (kOldText));
        ASSERT_TRUE (SafeFileWriter::replaceWithText (link, kNewText)) << link.getFileName();
        EXPECT_TRUE (fs::is_symlink (fs::symlink_status (path (link)))) << link.getFileName();
        EXPECT_EQ (original.loadFileAsString(), kNewText) << link.getFileName();
    }

    EXPECT_EQ (synced.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (SafeFileWriterTest, RefusesAndKeepsWhatItMayNotReplace)
{
    const auto readOnly = folder.getChildFile ("read-only.xml");
    ASSERT_TRUE (readOnly.replaceWithText (kOldText));
    fs::permissions (path (readOnly), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto loopA = folder.getChildFile ("loop-a.xml");
    const auto loopB = folder.getChildFile ("loop-b.xml");
    fs::create_symlink ("loop-b.xml", path (loopA));
    fs::create_symlink ("loop-a.xml", path (loopB));
    const auto entries = numberOfEntries();

    EXPECT_FALSE (SafeFileWriter::replaceWithText (readOnly, kNewText));
    EXPECT_EQ (readOnly.loadFileAsString(), kOldText);
    EXPECT_FALSE (SafeFileWriter::replaceWithText (loopA, kNewText));
    EXPECT_FALSE (SafeFileWriter::replaceWithText (folder, kNewText));

    {
        const quorvelle_test::FileSizeLimit fullDisk (3);
        EXPECT_FALSE (SafeFileWriter::replaceWithText (file, kNewText));
    }

    EXPECT_EQ (file.loadFileAsString(), kOldText);
    EXPECT_EQ (numberOfEntries(), entries);
}

TEST_F (SafeFileWriterTest, PermissionsOfTheReplacedFileSurvive)
{
    const auto privateMode = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions (path (file), privateMode);

    ASSERT_TRUE (SafeFileWriter::replaceWithText (file, kNewText));
    EXPECT_EQ (fs::status (path (file)).permissions(), privateMode);
}

// A reader in another process opens the file by name at any moment: the name must never be missing, so the
// replace may not delete the old file before the new one takes its place.
TEST_F (SafeFileWriterTest, TheFileNameNeverLeavesItsFolderWhileItIsReplaced)
{
    const int watcher = inotify_init1 (IN_NONBLOCK);
    ASSERT_GE (watcher, 0);
    ASSERT_GE (inotify_add_watch (watcher, folder.getFullPathName().toRawUTF8(), IN_DELETE | IN_MOVED_FROM), 0);

    ASSERT_TRUE (SafeFileWriter::replaceWithText (file, kNewText));
    EXPECT_EQ (file.loadFileAsString(), kNewText);

    alignas (inotify_event) char events[4096];
    const auto length = read (watcher, events, sizeof (events));
    close (watcher);

    for (auto offset = decltype (length) { 0 }; offset < length;)
    {
        const auto* event = reinterpret_cast<const inotify_event*> (events + offset);
        EXPECT_NE (juce::String (event->len > 0 ? event->name : ""), file.getFileName())
            << "the target was deleted or moved away during the replace";
        offset += static_cast<decltype (length)> (sizeof (inotify_event) + event->len);
    }
}
} // namespace
