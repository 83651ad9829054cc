#include "SettingsTestKit.h"

#include "settings/EngineModeController.h"
#include "settings/EngineModeSettings.h"
#include "settings/SettingsScopeManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace pellingworth::ui::settings;
using namespace pellingworth::ui::settings::testing;

// Some hosts construct and destroy plug-ins on their own thread while JUCE's message thread runs
// the stores' timers and notifications. Neither may reach a destroyed controller or a torn list.
TEST (SettingsOnAHostThread, InstancesComeAndGoWhileTheStoresNotify)
{
    constexpr int kInstances = 200;
    auto& global = EngineModeSettings::getInstance();
    auto* scope = SettingsScopeManager::getInstance();
    std::atomic<bool> hostDone { false };
    std::atomic<int> instancesSeeingAMode { 0 };

    // Holds each pass open for a moment, so instances die while a pass has them in its copy of the list.
    const auto slowListener = global.addListener ([] (EngineMode) { std::this_thread::sleep_for (std::chrono::microseconds (300)); });

    std::thread host ([&] {
        for (int i = 0; i < kInstances; ++i)
        {
            const auto instance = std::make_unique<EngineModeController>(); // as the wrapper owns a processor
            scope->setProductName (i % 2 == 0 ? "Quorvelle" : "Other");
            const auto id = scope->addListener ([] {});
            instancesSeeingAMode += instance->getMode() >= Live && instance->getMode() <= Mastering ? 1 : 0;
            scope->removeListener (id);
        }

        hostDone = true;
    });

    for (int step = 0; ! hostDone; ++step)
    {
        global.setMode (step % 4);
        scope->setScope (step % 2);
        pumpMessages (1);
    }

    host.join();
    global.removeListener (slowListener);
    EXPECT_EQ (instancesSeeingAMode.load(), kInstances);
}
