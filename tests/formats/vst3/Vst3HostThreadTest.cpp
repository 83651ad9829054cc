#include "ThreadCheckingVst3Host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <utility>
#include <sstream>
#include <thread>

namespace
{
// Many turns of the plug-in's own loop (it writes a partner within one) and of the host's.
constexpr int kSettleMs = 400;
constexpr double kMoved = 0.8;
constexpr double kSaved = 0.25;
constexpr double kTolerance = 1.0e-6;

std::string describe (const std::vector<ThreadCheckingVst3Host::HandlerCall>& calls)
{
    std::ostringstream text;

    for (const auto& call : calls)
        if (! call.onHostThread)
            text << call.what << " (" << call.id << ", " << call.value << ") ";

    return text.str();
}

/** Every call the plug-in made to the host came on the host's thread, and on each parameter every edit it
    began ended before the next began, with each value inside one. */
void expectOnlyTheHostsThread (const ThreadCheckingVst3Host& host)
{
    const auto calls = host.handlerCalls();
    std::map<Steinberg::Vst::ParamID, int> open;
    std::ostringstream outOfOrder;

    for (const auto& call : calls)
    {
        const std::string what = call.what;
        auto& depth = open[call.id];
        depth += what == "beginEdit" ? 1 : what == "endEdit" ? -1 : 0;

        if (depth < 0 || depth > 1 || (what == "performEdit" && depth != 1))
            outOfOrder << what << " (" << call.id << ") ";
    }

    EXPECT_EQ (describe (calls), "") << "calls from a thread the host never called the plug-in on";
    EXPECT_EQ (outOfOrder.str(), "") << "edits out of order";

    for (const auto& [id, count] : open)
        EXPECT_EQ (count, 0) << "edits begun and not ended on " << id;
}

bool toldOnTheHostsThread (const ThreadCheckingVst3Host& host, Steinberg::Vst::ParamID id, double value)
{
    for (const auto& call : host.handlerCalls())
        if (std::string (call.what) == "performEdit" && call.id == id && std::abs (call.value - value) <= kTolerance && call.onHostThread)
            return true;

    return false;
}

struct Pair
{
    const char* leader;
    const char* partner;
};

std::pair<Steinberg::Vst::ParamID, Steinberg::Vst::ParamID> idsOf (const ThreadCheckingVst3Host& host, const Pair& pair)
{
    return { host.idOf (pair.leader), host.idOf (pair.partner) };
}

/** Waits, without turning the host's loop, until the processor reported the value with a block. */
bool reportedWithABlock (const ThreadCheckingVst3Host& host, Steinberg::Vst::ParamID id, double value)
{
    for (int wait = 0; wait < 200; ++wait)
    {
        if (std::abs (host.hostValue (id) - value) <= kTolerance)
            return true;

        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    return false;
}
} // namespace

// With no window open the plug-in's own message thread is none of the host's: a partner the plug-in writes
// because the host moved its linked member reaches the host only on the host's own thread, or with a block. A
// change the host makes on its own thread has the partner told before the host's call returns, with no block.
TEST (Vst3HostThread, APartnerWrittenWithTheWindowClosedReachesTheHostOnlyFromItsOwnThreads)
{
    struct Row
    {
        const char* name;
        Pair pair;
        bool fromHostControl;
    };

    const Row rows[] {
        { "lane 1 automated", { "Hum Level 1", "Hum Level 2" }, false },
        { "lane 2 automated", { "Hum Level 2", "Hum Level 1" }, false },
        { "lane 1 from the host's control", { "Drift 1", "Drift 2" }, true },
        { "lane 2 from the host's control", { "Hum Level 2", "Hum Level 1" }, true },
        { "input gain automated", { "In Gain 1", "In Gain 2" }, false },
        { "output gain from the host's control", { "Out Gain 2", "Out Gain 1" }, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ThreadCheckingVst3Host host;
        ASSERT_TRUE (host.isReady());
        const auto [leader, partner] = idsOf (host, row.pair);

        if (row.fromHostControl)
        {
            host.setFromHostControl (leader, kMoved);
            EXPECT_TRUE (toldOnTheHostsThread (host, partner, kMoved)) << "told before the host's call returned";
        }
        else
        {
            host.automate (leader, kMoved);
        }

        host.runHostLoop (kSettleMs);

        expectOnlyTheHostsThread (host);
        EXPECT_TRUE (toldOnTheHostsThread (host, partner, kMoved)) << "its controls hear it, as they would from the window";
        EXPECT_NEAR (host.hostValue (partner), kMoved, kTolerance) << "the host heard that the partner followed";
        EXPECT_NEAR (host.controllerValue (partner), kMoved, kTolerance);
        EXPECT_NEAR (host.controllerValue (leader), kMoved, kTolerance);
    }
}

// A restore on the host's thread, right after automation moved a lane whose partner the plug-in writes: the
// restored values stand, and nothing reaches the host from another thread.
TEST (Vst3HostThread, ARestoreWithTheWindowClosedCallsTheHostOnlyFromItsThread)
{
    ThreadCheckingVst3Host host;
    ASSERT_TRUE (host.isReady());
    const auto first = host.idOf ("Hum Level 1");
    const auto second = host.idOf ("Hum Level 2");

    host.setFromHostControl (first, kSaved);
    host.runHostLoop (kSettleMs);
    const auto saved = host.saveState();

    host.automate (first, kMoved);
    host.runHostLoop (20);
    host.restoreState (saved);
    host.runHostLoop (kSettleMs);

    expectOnlyTheHostsThread (host);
    EXPECT_NEAR (host.controllerValue (first), kSaved, kTolerance);
    EXPECT_NEAR (host.controllerValue (second), kSaved, kTolerance);
}

// The host's automation moves one member of a linked pair on its audio thread and the plug-in writes the other;
// then the host, on its own thread, hands the controller its values as it does to read or draw, restores a state
// right after and draws again. The restored values stand in the controller, in the host's copy and in the next
// save, whether the plug-in's window was never opened, was opened and closed before, or is open, and whether the
// host's next block comes after the restore or wherever it falls.
TEST (Vst3HostThread, ARestoredStateStandsAfterThePlugInWroteAPartnerBeforeIt)
{
    enum class Window
    {
        never,
        openedAndClosed,
        open,
    };

    struct Row
    {
        const char* name;
        Pair pair;
        Window window;
        bool nextBlockAfterTheRestore;
    };

    const Row rows[] {
        { "lane pair, no window", { "Hum Level 1", "Hum Level 2" }, Window::never, true },
        { "gain pair, no window", { "Out Gain 1", "Out Gain 2" }, Window::never, true },
        { "lane pair, window opened and closed before", { "Hum Level 1", "Hum Level 2" }, Window::openedAndClosed, true },
        { "gain pair, window opened and closed before", { "In Gain 1", "In Gain 2" }, Window::openedAndClosed, true },
        { "lane pair, window open", { "Hum Level 1", "Hum Level 2" }, Window::open, true },
        { "gain pair, window open", { "Out Gain 1", "Out Gain 2" }, Window::open, true },
        { "lane pair, no window, blocks running", { "Hum Level 1", "Hum Level 2" }, Window::never, false },
        { "gain pair, window opened and closed before, blocks running", { "In Gain 1", "In Gain 2" }, Window::openedAndClosed, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ThreadCheckingVst3Host host;
        ASSERT_TRUE (host.isReady());
        const auto [leader, partner] = idsOf (host, row.pair);

        host.setFromHostControl (leader, kSaved);
        host.runHostLoop (kSettleMs);
        const auto saved = host.saveState();

        if (row.window != Window::never)
        {
            ASSERT_TRUE (host.openWindow());
            host.runHostLoop (kSettleMs);
        }

        if (row.window == Window::openedAndClosed)
        {
            host.closeWindow();
            host.runHostLoop (kSettleMs);
        }

        host.automate (leader, kMoved);

        // With a window open the plug-in's loop is the host's; without one it runs on its own.
        if (row.window == Window::open)
            host.runHostLoop (kSettleMs);

        ASSERT_TRUE (reportedWithABlock (host, partner, kMoved)) << "the plug-in wrote the partner";

        // The restore comes later, as a user's does (not within the plug-in's loop turn that wrote the partner),
        // right after the host drew its controls: with the host's next block after it, or wherever it falls.
        std::this_thread::sleep_for (std::chrono::milliseconds (kSettleMs));
        host.holdAudio (row.nextBlockAfterTheRestore);
        host.drawControls();
        host.restoreState (saved);
        host.holdAudio (false);
        host.drawControls();
        host.runHostLoop (kSettleMs);

        expectOnlyTheHostsThread (host);

        for (const auto id : { leader, partner })
        {
            EXPECT_NEAR (host.controllerValue (id), kSaved, kTolerance) << id;
            EXPECT_NEAR (host.hostValue (id), kSaved, kTolerance) << id;
        }

        EXPECT_TRUE (host.saveState() == saved) << "the state saved after the restore is the one restored";
    }
}
