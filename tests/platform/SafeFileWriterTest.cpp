#include "platform/SafeFileWriter.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedTemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// The presets folder is a link to a synced folder whose presets link up and out of it. Each link is followed
// as the file system follows it: a relative target is taken from the folder the link really lies in, not from
// the path it was reached by. Beside each such path lies a decoy folder (present or not) where the path as
// written would lead; nothing may be written there.
TEST_F (SafeFileWriterTest, FollowsLinksThroughLinkedFoldersAsTheFileSystemDoes)
{
    struct Case
    {
        const char* name;
        const char* written;  // a name in the linked presets folder
        bool writes;          // false: the real target cannot be written, so nothing may be
    };

    const Case cases[] = {
        { "relative link going up", "Bass.preset", true },
        { "chain of links", "Chained.preset", true },
        { "up into a linked folder and up again", "Hop.preset", true },
        { "read-only target", "Locked.preset", false },
        { "target's folder missing", "Gone.preset", false },
        { "loop through the real folders", "Loop.preset", false },
    };

    // Every entry under a folder, links not followed, with whether it is a link.
    const auto entries = [this] (const juce::File& top)
    {
        std::set<std::pair<std::string, bool>> found;
        for (const auto& entry : fs::recursive_directory_iterator (path (top)))
            found.emplace (entry.path().lexically_relative (path (top)).string(), entry.is_symlink());
        return found;
    };

    for (const bool decoys : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (decoys ? ", decoy folders present" : ", no decoy folders"));
            const quorvelle_test::ScopedTemporaryFolder scratch { "linked-presets" };
            const auto top = scratch.getFile();
            const auto sync = top.getChildFile ("sync");
            const auto real = sync.getChildFile ("Shared/Bass.preset");
            const auto locked = sync.getChildFile ("Shared/Locked.preset");
            const auto deep = top.getChildFile ("other/deep");
            const auto home = top.getChildFile ("home");

            for (const auto& made : { sync.getChildFile ("presets"), real.getParentDirectory(), deep, home })
                ASSERT_TRUE (made.createDirectory());

            ASSERT_TRUE (real.replaceWithText (kOldText));
            ASSERT_TRUE (locked.replaceWithText (kOldText));
            fs::permissions (path (locked), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

            const std::pair<const char*, const char*> links[] = {
                { "sync/presets/Bass.preset", "../Shared/Bass.preset" },
                { "sync/presets/Chained.preset", "Bass.preset" },
                { "sync/presets/Hop.preset", "../Elsewhere/Bass.preset" },
                { "sync/Elsewhere", "../other/deep" },
                { "other/deep/Bass.preset", "../../sync/Shared/Bass.preset" },
                { "sync/presets/Locked.preset", "../Shared/Locked.preset" },
                { "sync/presets/Gone.preset", "../Missing/Bass.preset" },
                { "sync/presets/Loop.preset", "../Shared/Loop.preset" },
                { "sync/Shared/Loop.preset", "../presets/Loop.preset" },
            };

            for (const auto& [link, target] : links)
                fs::create_symlink (target, path (top.getChildFile (link)));

            fs::create_symlink (path (sync.getChildFile ("presets")), path (home.getChildFile ("presets")));

            // Where the written path leads when ".." is taken before the linked folder is followed.
            if (decoys)
            {
                for (const auto* decoy : { "Shared", "Elsewhere", "Missing" })
                    ASSERT_TRUE (home.getChildFile (decoy).createDirectory());
            }

            const auto before = entries (top);
            const auto written = home.getChildFile ("presets").getChildFile (c.written);

            EXPECT_EQ (SafeFileWriter::replaceWithText (written, kNewText), c.writes);
            EXPECT_EQ (real.loadFileAsString(), c.writes ? kNewText : kOldText);
            EXPECT_EQ (locked.loadFileAsString(), kOldText);
            const auto after = entries (top);
            std::vector<std::pair<std::string, bool>> madeOrLost;
            std::set_symmetric_difference (before.begin(), before.end(), after.begin(), after.end(),
                                           std::back_inserter (madeOrLost));
            EXPECT_EQ (madeOrLost, decltype (madeOrLost) {});
        }
    }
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
