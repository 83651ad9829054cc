/*
 * Checks that EngineModeController takes its mode from the shared EngineModeSettings singleton and
 * holds changes while the host plays. Each change is held, newest first, until
 * processTransportState sees a block that reports a stop. That block applies the held mode at
 * once, and the mode callbacks arrive later on the message thread, driven by a poll on the shared
 * MessageThreadPoller. Every test first resets the global mode to Production, because the
 * singleton carries its mode from one test to the next.
 */
#include "SettingsTestKit.h"

#include "settings/EngineModeController.h"
#include "settings/EngineModeSettings.h"
#include "settings/MessageThreadPoller.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pellingworth::ui::settings;
using namespace pellingworth::ui::settings::testing;

namespace
{
constexpr int kDeliveryTimeoutMs = 1000;
constexpr int kQuietMs = 150;

/** What a controller's owner hears, in order, and on which thread. */
struct CallbackLog
{
    // Call names in the order the callbacks ran, such as "first mix" or "state".
    std::vector<juce::String> calls;
    bool allOnMessageThread = true;

    void attach (EngineModeController& controller)
    {
        controller.firstModeCallback = [this] (EngineMode mode) { record ("first " + engineModeToToken (mode)); };
        controller.secondModeCallback = [this] (EngineMode mode) { record ("second " + engineModeToToken (mode)); };
        controller.stateCallback = [this] { record ("state"); };
    }

    void record (const juce::String& call)
    {
        // Becomes false, and stays false, if any callback runs off the message thread.
        allOnMessageThread = allOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        calls.push_back (call);
    }

    size_t countOf (const juce::String& call) const { return static_cast<size_t> (std::count (calls.begin(), calls.end(), call)); }
};

// Puts the shared singleton back to Production, so one test's mode does not carry into the next.
void resetGlobalMode()
{
    EngineModeSettings::getInstance().setMode (Production);
}
} // namespace

TEST (EngineModeController, ChangesWhilePlayingAreHeldAndTheLastIsAppliedOnceOnStop)
{
    resetGlobalMode();
    auto& global = EngineModeSettings::getInstance();
    FakePlayHead playHead;
    EngineModeController controller;
    CallbackLog log;
    log.attach (controller);

    EXPECT_EQ (controller.getMode(), Production);
    EXPECT_TRUE (controller.isFollowingGlobal());

    // Stopped: a global change applies at once.
    controller.processTransportState (&playHead);
    global.setMode (MixBus);
    EXPECT_EQ (controller.getMode(), MixBus);
    EXPECT_EQ (log.calls, (std::vector<juce::String> { "first mix", "second mix", "state" }));
    log.calls.clear();

    // Playing: changes are held, the newer replacing the older.
    playHead.playing = true;
    controller.processTransportState (&playHead);
    EXPECT_TRUE (controller.isHostPlaying());
    global.setMode (Live);
    global.setMode (Mastering);
    controller.processTransportState (&playHead);
    pumpMessages (kQuietMs);

    // While playing, the mode stays MixBus and only the last held request, Mastering, is pending.
    EXPECT_EQ (controller.getMode(), MixBus);
    EXPECT_EQ (controller.getPendingMode(), std::optional<EngineMode> (Mastering));
    // Each held change reports "state" only; the mode callbacks wait for the stop.
    EXPECT_EQ (log.calls, (std::vector<juce::String> { "state", "state" }));
    log.calls.clear();

    // The block that reports the stop applies it; the callbacks follow on the message thread, once.
    playHead.playing = false;
    controller.processTransportState (&playHead);
    EXPECT_EQ (controller.getMode(), Mastering);
    EXPECT_FALSE (controller.getPendingMode().has_value());
    // The mode is applied inside processTransportState, but nothing has been delivered yet.
    EXPECT_TRUE (log.calls.empty());

    ASSERT_TRUE (pumpUntil ([&] { return ! log.calls.empty(); }, kDeliveryTimeoutMs));
    // Another stopped block after delivery must not report the change again.
    controller.processTransportState (&playHead);
    pumpMessages (kQuietMs);
    EXPECT_EQ (log.calls, (std::vector<juce::String> { "first master", "second master", "state" }));
    EXPECT_TRUE (log.allOnMessageThread);
}

TEST (EngineModeController, EveryModeAppliedAtAStopIsReportedInOrder)
{
    resetGlobalMode();
    FakePlayHead playHead;
    EngineModeController controller;
    CallbackLog log;
    log.attach (controller);

    // Two stops, each applying its own held mode, before the message thread gets a turn.
    for (const auto mode : { Live, Mastering })
    {
        playHead.playing = true;
        controller.processTransportState (&playHead);
        controller.setMode (mode);
        playHead.playing = false;
        controller.processTransportState (&playHead);
        EXPECT_EQ (controller.getMode(), mode);
    }

    EXPECT_EQ (log.calls, (std::vector<juce::String> { "state", "state" }));
    // Eight calls: the two "state" calls for the held changes plus three for each of the two
    // stops.
    ASSERT_TRUE (pumpUntil ([&] { return log.calls.size() >= 8; }, kDeliveryTimeoutMs));
    pumpMessages (kQuietMs);
    EXPECT_EQ (log.calls, (std::vector<juce::String> { "state", "state", "first live", "second live", "state",
                                                       "first master", "second master", "state" }));
}

TEST (EngineModeController, ManyHeldRequestsShareOnePoll)
{
    resetGlobalMode();
    auto& poller = MessageThreadPoller::getInstance();
    const auto before = poller.getNumPolls();
    FakePlayHead playHead;
    EngineModeController controller;

    playHead.playing = true;
    controller.processTransportState (&playHead);

    for (int i = 0; i < 20; ++i)
        controller.setMode (i % 2 == 0 ? Live : MixBus);

    // All twenty requests share one poll, and it stays registered until the stop.
    EXPECT_EQ (poller.getNumPolls(), before + 1);
    pumpMessages (kQuietMs);
    EXPECT_EQ (poller.getNumPolls(), before + 1) << "the poll waits for the stop";

    playHead.playing = false;
    controller.processTransportState (&playHead);
    ASSERT_TRUE (pumpUntil ([&] { return poller.getNumPolls() == before; }, kDeliveryTimeoutMs));
    // The last request, i = 19, is odd, so it asks for MixBus.
    EXPECT_EQ (controller.getMode(), MixBus);
}

TEST (EngineModeController, HostsWithoutTransportKeepChangesHeld)
{
    resetGlobalMode();
    FakePlayHead noPosition;
    noPosition.hasPosition = false;

    // Both a null play head and one with no position are treated as playing, so changes stay held.
    for (const auto* playHead : { static_cast<const juce::AudioPlayHead*> (nullptr), static_cast<const juce::AudioPlayHead*> (&noPosition) })
    {
        EngineModeController controller;
        controller.processTransportState (playHead);
        EXPECT_TRUE (controller.isHostPlaying());

        EngineModeSettings::getInstance().setMode (MixBus);
        controller.processTransportState (playHead);
        pumpMessages (kQuietMs);

        EXPECT_EQ (controller.getMode(), Production);
        EXPECT_EQ (controller.getPendingMode(), std::optional<EngineMode> (MixBus));
        resetGlobalMode();
    }
}

TEST (EngineModeController, LocalModeIgnoresGlobalChangesUntilFollowingAgain)
{
    resetGlobalMode();
    auto& global = EngineModeSettings::getInstance();
    EngineModeController controller;

    // Once it stops following the global mode, global changes no longer reach the controller until
    // following is turned on again.
    controller.setFollowGlobal (false);
    global.setMode (Mastering);
    EXPECT_EQ (controller.getMode(), Production);

    controller.setFollowGlobal (true);
    EXPECT_EQ (controller.getMode(), Mastering);
}

TEST (EngineModeController, DestroyedBeforeTheDeliveryRunsIsSafe)
{
    resetGlobalMode();
    FakePlayHead playHead;
    // Shared, so the callback can still reach the counter if it runs after the controller is gone.
    auto heard = std::make_shared<int> (0);

    {
        EngineModeController controller;
        controller.firstModeCallback = [heard] (EngineMode) { ++*heard; };

        playHead.playing = true;
        controller.processTransportState (&playHead);
        EngineModeSettings::getInstance().setMode (Mastering);

        playHead.playing = false;
        controller.processTransportState (&playHead); // applied; the report is waiting for the message thread
    }

    pumpMessages (kQuietMs);
    // The report that was waiting is never delivered once the controller has been destroyed.
    EXPECT_EQ (*heard, 0);
}
