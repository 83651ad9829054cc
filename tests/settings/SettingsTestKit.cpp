/*
 * Supplies the settings tests with a private HOME, created once before main runs. It also provides
 * a message pump built on JUCE's one-message dispatch, and file writes that imitate another
 * program. pumpUntil drives the loop that the stores' timers and notifications need.
 * writeAsAnotherProgram and touchAsAnotherProgram share one counter, so each outside change gets a
 * later modification time than the one before.
 */
#include "SettingsTestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace juce
{
// JUCE's own one-message step; runDispatchLoopUntil is compiled out along with modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace pellingworth::ui::settings::testing
{
namespace
{
class TemporaryHomeEnvironment final : public ::testing::Environment
{
public:
    void TearDown() override { temporaryHome().deleteRecursively(); }
};

juce::File makeTemporaryHome()
{
    char pattern[] = "/tmp/quorvelle-settings-home-XXXXXX";
    const auto* folder = mkdtemp (pattern);

    // Without a private HOME the stores would use the real user's files, so the program stops
    // instead.
    if (folder == nullptr)
        std::abort();

    setenv ("HOME", folder, 1);
    // Cleared so the config folder comes from HOME alone.
    unsetenv ("XDG_CONFIG_HOME");
    return juce::File (folder);
}

// Runs before main, so before any store reads the home folder.
[[maybe_unused]] const auto* const registeredHome = [] {
    temporaryHome();
    return ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment()); // gtest owns it
}();

juce::Time nextExternalModificationTime()
{
    static int step = 0;
    // Each call lands two seconds later than the last (now + 2 s, then now + 4 s), so even a
    // coarse timestamp resolution registers the change.
    return juce::Time::getCurrentTime() + juce::RelativeTime::seconds (2.0 * ++step);
}
} // namespace

juce::File temporaryHome()
{
    static const juce::File home = makeTemporaryHome();
    return home;
}

void pumpMessages (int milliseconds)
{
    pumpUntil ([] { return false; }, milliseconds);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMilliseconds);

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        // When the queue is empty, sleeps a millisecond instead of spinning.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

void writeAsAnotherProgram (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();

    {
        // The bytes exactly as given, an empty file included.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition (0));
        ASSERT_TRUE (out.truncate().wasOk());
        ASSERT_TRUE (out.write (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    touchAsAnotherProgram (file);
}

void touchAsAnotherProgram (const juce::File& file)
{
    ASSERT_TRUE (file.setLastModificationTime (nextExternalModificationTime()));
}
} // namespace pellingworth::ui::settings::testing
