#include "SettingsTestKit.h"

#include "platform/UntrustedInput.h"
#include "settings/EngineModeSettings.h"

#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace pellingworth::ui::settings;
using namespace pellingworth::ui::settings::testing;

namespace
{
constexpr int kFewPollsMs = 350; // three or more 100 ms polls
constexpr int kNoticeTimeoutMs = 2000;

/** A store of its own on a fresh file, with every notification recorded. */
class EngineModeFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ({});
        ASSERT_TRUE (folder.createDirectory());
        file = folder.getChildFile (".corvadyn").getChildFile ("corvadyn-enginemode.json");
    }

    void TearDown() override
    {
        store.reset();
        folder.deleteRecursively();
    }

    EngineModeSettings& openStore()
    {
        store = std::make_unique<EngineModeSettings> (file);
        store->addListener ([this] (EngineMode mode) { heard.push_back (mode); });
        return *store;
    }

    juce::File folder, file;
    std::unique_ptr<EngineModeSettings> store;
    std::vector<EngineMode> heard;
};

juce::var parseJson (const juce::String& text)
{
    return juce::JSON::parse (text);
}
} // namespace

TEST (EngineModeTexts, EachModeHasItsLabelsAndToken)
{
    struct Row
    {
        int mode;
        const char* shortLabel;
        const char* displayName;
        const char* factor;
        const char* token;
    };

    const Row rows[] = {
        { 0, "LIVE", "Live", "1\xc3\x97", "live" },
        { 1, "DESIGN", "Production", "2\xc3\x97", "prod" },
        { 2, "MIX", "Mix Bus", "4\xc3\x97", "mix" },
        { 3, "MASTER", "Mastering", "8\xc3\x97", "master" },
        { -1, "LIVE", "Live", "1\xc3\x97", "live" }, // out of range: the texts of Live
        { 9, "LIVE", "Live", "1\xc3\x97", "live" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.mode);
        EXPECT_EQ (engineModeShortLabel (row.mode), juce::String::fromUTF8 (row.shortLabel));
        EXPECT_EQ (engineModeDisplayName (row.mode), juce::String::fromUTF8 (row.displayName));
        EXPECT_EQ (factorLabel (row.mode), juce::String::fromUTF8 (row.factor));
        EXPECT_EQ (engineModeToToken (row.mode), juce::String (row.token));

        if (row.mode >= 0 && row.mode <= 3)
        {
            EXPECT_EQ (engineModeFromToken (row.token), row.mode);
        }
    }

    for (const auto* foreign : { "", "Mix", "MASTER", " live", "production", "2" })
        EXPECT_EQ (engineModeFromToken (foreign), Live) << foreign;
}

// What a store makes of the file it finds: good files give their mode and revision, anything
// unreadable leaves the defaults (Production, 0), and reading never writes the file.
TEST_F (EngineModeFileTest, ReadsEachFileAtCreationWithoutWritingOrNotifying)
{
    struct Row
    {
        const char* name;
        std::optional<const char*> content; // none: no file at all
        int mode;
        int revision;
    };

    const Row rows[] = {
        { "mix file", R"({"engineMode":"mix","revision":7})", MixBus, 7 },
        { "tokens are case-sensitive", R"({"engineMode":"Mix","revision":3})", Live, 3 },
        { "no revision reads as 0", R"({"engineMode":"master"})", Mastering, 0 },
        { "no mode reads as Live", R"({"revision":4})", Live, 4 },
        { "revision as an integral number", R"({"engineMode":"mix","revision":7.0})", MixBus, 7 },
        { "revision in exponent form", R"({"engineMode":"prod","revision":1e1})", Production, 10 },
        { "missing", std::nullopt, Production, 0 },
        { "empty", "", Production, 0 },
        { "blank", " \r\n", Production, 0 },
        { "truncated", R"({"engineMode":"mix","revis)", Production, 0 },
        { "not JSON", "engineMode=mix", Production, 0 },
        { "array", R"(["mix",7])", Production, 0 },
        { "bare text", R"("mix")", Production, 0 },
        { "mode as number", R"({"engineMode":2,"revision":7})", Production, 0 },
        { "mode as object", R"({"engineMode":{"mix":1},"revision":7})", Production, 0 },
        { "revision as text", R"({"engineMode":"mix","revision":"7"})", Production, 0 },
        { "revision as fraction", R"({"engineMode":"mix","revision":7.5})", Production, 0 },
        { "revision beyond 32 bits", R"({"engineMode":"mix","revision":99999999999})", Production, 0 },
        { "revision as boolean", R"({"engineMode":"mix","revision":true})", Production, 0 },
        // Refused before JUCE's parser sees them: it would assert, overflow or recurse without end.
        { "sign without digits", R"({"engineMode":"mix","revision":-x})", Production, 0 },
        { "empty property name", R"({"":1,"engineMode":"mix"})", Production, 0 },
        { "integer beyond 64 bits", R"({"engineMode":"mix","revision":99999999999999999999})", Production, 0 },
        { "exponent beyond 32 bits", R"({"engineMode":"mix","revision":1e99999999999})", Production, 0 },
        { "huge exponent", R"({"engineMode":"mix","revision":999999E9999})", Production, 0 },
        { "escaped NUL", R"({"engineMode":"mi\u0000x"})", Production, 0 },
        { "lone surrogate", R"({"engineMode":"mix","x":"\ud800"})", Production, 0 },
        { "text after the object", R"({"engineMode":"mix"} trailing)", Production, 0 },
        { "nested too deep", R"({"engineMode":"mix","x":[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]})", Production, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        file.getParentDirectory().deleteRecursively();

        if (row.content.has_value())
            writeAsAnotherProgram (file, *row.content);

        heard.clear();
        auto& settings = openStore();
        EXPECT_EQ (settings.getMode(), row.mode);
        EXPECT_EQ (settings.getRevision(), row.revision);

        pumpMessages (kFewPollsMs);
        EXPECT_TRUE (heard.empty());

        const auto leftAlone = row.content.has_value() ? file.loadFileAsString() == juce::String (*row.content)
                                                       : ! file.getParentDirectory().exists();
        EXPECT_TRUE (leftAlone);
    }
}

// Bad input written over a good file while a store runs changes nothing and is left as it is.
TEST_F (EngineModeFileTest, BadRewriteLeavesTheModeAndTheFileAlone)
{
    writeAsAnotherProgram (file, R"({"engineMode":"master","revision":5})");
    auto& settings = openStore();

    for (const auto* bad : { "", "{", R"({"engineMode":"mix","revision":"6"})", "[1,2]", "\x01\x02garbage" })
    {
        SCOPED_TRACE (bad);
        writeAsAnotherProgram (file, bad);
        pumpMessages (kFewPollsMs);

        EXPECT_EQ (settings.getMode(), Mastering);
        EXPECT_EQ (settings.getRevision(), 5);
        EXPECT_EQ (file.loadFileAsString(), juce::String (bad));
    }

    EXPECT_TRUE (heard.empty());
}

TEST_F (EngineModeFileTest, OutsideRewriteNotifiesOnceAndATouchDoesNot)
{
    writeAsAnotherProgram (file, R"({"engineMode":"mix","revision":7})");
    auto& settings = openStore();

    writeAsAnotherProgram (file, "{\r\n  \"engineMode\": \"master\",\r\n  \"revision\": 8\r\n}");
    ASSERT_TRUE (pumpUntil ([this] { return ! heard.empty(); }, kNoticeTimeoutMs));
    pumpMessages (kFewPollsMs);

    EXPECT_EQ (heard, std::vector<EngineMode> { Mastering });
    EXPECT_EQ (settings.getMode(), Mastering);
    EXPECT_EQ (settings.getRevision(), 8);

    touchAsAnotherProgram (file);
    pumpMessages (kFewPollsMs);
    EXPECT_EQ (heard.size(), 1u);
}

TEST_F (EngineModeFileTest, SetModeWritesOneCrLfFileWithTheNextRevision)
{
    writeAsAnotherProgram (file, R"({"engineMode":"mix","revision":7})");
    auto& settings = openStore();

    settings.setMode (Mastering);
    settings.setMode (Mastering); // no change: no write, no revision, no notification

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1); // every line ends in CR LF
    EXPECT_FALSE (text.startsWith (juce::String::fromUTF8 ("\xef\xbb\xbf")));
    EXPECT_EQ (parseJson (text)["engineMode"].toString(), "master");
    EXPECT_TRUE (parseJson (text)["revision"].isInt());
    EXPECT_EQ (static_cast<int> (parseJson (text)["revision"]), 8);
    EXPECT_TRUE (text.indexOf ("engineMode") < text.indexOf ("revision"));
    EXPECT_EQ (settings.getRevision(), 8);

    // Only the file itself is left: the temporary sibling was moved over it.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // Our own write is not taken for an outside change.
    pumpMessages (kFewPollsMs);
    EXPECT_EQ (heard, std::vector<EngineMode> { Mastering });

    // A value outside 0..3 is stored as given, written and reported as Production.
    settings.setMode (9);
    EXPECT_EQ (parseJson (file.loadFileAsString())["engineMode"].toString(), "prod");
    EXPECT_EQ (settings.getMode(), Production);
    EXPECT_EQ (heard.back(), Production);
}

TEST_F (EngineModeFileTest, ListenerThatSetsTheModeGetsExactlyOneMorePass)
{
    auto& settings = openStore();
    std::vector<EngineMode> first, second;

    const auto firstId = settings.addListener ([&] (EngineMode mode) {
        first.push_back (mode);

        if (mode == MixBus)
            settings.setMode (Mastering);
    });
    const auto secondId = settings.addListener ([&] (EngineMode mode) { second.push_back (mode); });

    EXPECT_EQ (firstId, 2u); // the fixture's own listener is 1
    EXPECT_EQ (secondId, 3u);
    EXPECT_EQ (settings.addListener ({}), 0u);

    settings.setMode (MixBus);

    // The running pass finishes with Mix Bus; one more delivers Mastering to everyone.
    EXPECT_EQ (first, (std::vector<EngineMode> { MixBus, Mastering }));
    EXPECT_EQ (second, (std::vector<EngineMode> { MixBus, Mastering }));

    settings.removeListener (0);
    settings.removeListener (firstId);
    settings.setMode (Live);
    EXPECT_EQ (first.size(), 2u);
    EXPECT_EQ (second.back(), Live);
}

TEST_F (EngineModeFileTest, PingPongListenerStopsAfterTenRepeats)
{
    auto& settings = openStore();
    int calls = 0;

    settings.addListener ([&] (EngineMode mode) {
        ++calls;
        settings.setMode (mode == MixBus ? Mastering : MixBus);
    });

    settings.setMode (MixBus);
    EXPECT_EQ (calls, 11);

    // The dropped request leaves nothing behind: the next change starts a fresh round.
    settings.setMode (Live);
    EXPECT_EQ (calls, 22);
}

// A FIFO in the file's place would block whoever opens it for reading until a writer comes.
TEST_F (EngineModeFileTest, FifoInPlaceOfTheFileIsNeverOpened)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    const auto path = file.getFullPathName();
    ASSERT_EQ (mkfifo (path.toRawUTF8(), 0600), 0);

    // Opening the writing end without blocking succeeds only while a reader holds the other end: then a
    // reader is stuck in there, and opening and closing lets it go with nothing to read.
    std::atomic<bool> stop { false };
    std::atomic<bool> readerWasBlocked { false };
    std::thread watchdog ([&] {
        while (! stop.load())
        {
            if (const auto fd = open (path.toRawUTF8(), O_WRONLY | O_NONBLOCK); fd >= 0)
            {
                readerWasBlocked = true;
                close (fd);
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    });

    auto& settings = openStore();
    settings.reload();
    pumpMessages (kFewPollsMs);
    EXPECT_EQ (settings.getMode(), Production);

    store.reset();
    stop = true;
    watchdog.join();
    EXPECT_FALSE (readerWasBlocked.load());
    EXPECT_TRUE (heard.empty());
}

TEST_F (EngineModeFileTest, WriteOnAFullDiskKeepsTheStoredModeInTheFile)
{
    constexpr rlim_t kRoomOnDisk = 10; // bytes: less than the file

    const juce::String stored (R"({"engineMode":"mix","revision":7})");
    writeAsAnotherProgram (file, stored);
    auto& settings = openStore();

    {
        const quorvelle_test::FileSizeLimit fullDisk (kRoomOnDisk);
        settings.setMode (Mastering);
    }

    EXPECT_EQ (file.loadFileAsString(), stored);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // The change stands in memory, as for any failed write.
    EXPECT_EQ (settings.getMode(), Mastering);
    EXPECT_EQ (heard, std::vector<EngineMode> { Mastering });
}

// Two plug-ins (each with its own store) change the mode in turn while a third reads the file: every
// read finds one of the complete texts, never no file, an empty one or part of one.
TEST_F (EngineModeFileTest, ReadersNeverSeeTheFileMissingOrPartWrittenWhileOthersWrite)
{
    constexpr int kChangesPerWriter = 150;
    constexpr std::size_t kMaxReadBytes = 4096;

    EngineModeSettings first (file);
    EngineModeSettings second (file);
    first.setMode (Live);

    std::atomic<int> writersLeft { 2 };
    const auto writeInTurn = [&writersLeft] (EngineModeSettings& settings, int modeA, int modeB)
    {
        for (int i = 0; i < kChangesPerWriter; ++i)
            settings.setMode (i % 2 == 0 ? modeA : modeB);

        --writersLeft;
    };

    std::thread writerA (writeInTurn, std::ref (first), Mastering, Live);
    std::thread writerB (writeInTurn, std::ref (second), MixBus, Production);

    int reads = 0;
    juce::StringArray damaged;

    while (writersLeft.load() > 0)
    {
        // Read to the end of what was opened, as the plug-ins' reader does (JUCE's loadFileAsString stops
        // at the size the name has now, which may be another file's).
        ++reads;
        const auto bytes = pellingworth::platform::UntrustedInput::readBoundedFile (file, kMaxReadBytes);
        const auto text = bytes.has_value() ? bytes->toString() : juce::String();
        const auto parsed = parseJson (text);

        if (! parsed.hasProperty ("engineMode") || ! parsed.hasProperty ("revision"))
            damaged.add (text.isEmpty() ? juce::String ("<missing or empty>") : text);
    }

    writerA.join();
    writerB.join();

    EXPECT_GT (reads, 0);
    EXPECT_TRUE (damaged.isEmpty()) << damaged.size() << " of " << reads << " reads, first: " << damaged[0];
}
