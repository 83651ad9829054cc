#include "SettingsTestKit.h"

#include "settings/EngineModeController.h"
#include "settings/EngineModeSettings.h"
#include "settings/SettingsScopeManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace pellingworth::ui::settings;
using namespace pellingworth::ui::settings::testing;

namespace
{
constexpr int kNoticeTimeoutMs = 2500;
} // namespace

// The last instance closes (JUCE shuts down, deleting its timer thread and our shutdown objects),
// then a new one opens in the same host process: the maker-wide stores must carry on.
TEST (SettingsAcrossJuceRestart, StoresKeepWatchingAfterJuceComesBack)
{
    const auto modeFile = EngineModeSettings::defaultFile();

    {
        const juce::ScopedJuceInitialiser_GUI firstSession;
        EngineModeController firstInstance;
        SettingsScopeManager::getInstance()->setProductName ("Quorvelle");
        pumpMessages (300);
    }

    const juce::ScopedJuceInitialiser_GUI secondSession;
    FakePlayHead playHead;
    EngineModeController secondInstance; // as a new processor would
    std::vector<EngineMode> applied;
    secondInstance.firstModeCallback = [&] (EngineMode mode) { applied.push_back (mode); };
    int scopeNotifications = 0;
    SettingsScopeManager::getInstance()->addListener ([&] { ++scopeNotifications; });

    // The engine-mode file's poll runs again.
    writeAsAnotherProgram (modeFile, R"({"engineMode":"mix","revision":41})");
    ASSERT_TRUE (pumpUntil ([&] { return ! applied.empty(); }, kNoticeTimeoutMs));
    EXPECT_EQ (applied, std::vector<EngineMode> { MixBus });
    EXPECT_EQ (EngineModeSettings::getInstance().getRevision(), 41);

    // So does the delivery of a change held back during playback.
    playHead.playing = true;
    secondInstance.processTransportState (&playHead);
    writeAsAnotherProgram (modeFile, R"({"engineMode":"master","revision":42})");
    ASSERT_TRUE (pumpUntil ([&] { return secondInstance.getPendingMode().has_value(); }, kNoticeTimeoutMs));
    playHead.playing = false;
    secondInstance.processTransportState (&playHead);
    ASSERT_TRUE (pumpUntil ([&] { return applied.size() == 2; }, kNoticeTimeoutMs));
    EXPECT_EQ (applied.back(), Mastering);

    // The scope manager was deleted with JUCE; its successor watches the file again.
    const auto scopeFile = SettingsScopeManager::getInstance()->getScopeFile();
    writeAsAnotherProgram (scopeFile, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                      "  <VALUE name=\"settings_scope\" val=\"1\"/>\n</PROPERTIES>\n");
    ASSERT_TRUE (pumpUntil ([&] { return scopeNotifications == 1; }, kNoticeTimeoutMs));
    EXPECT_EQ (SettingsScopeManager::getInstance()->getScope(), 1);
}

int main (int argc, char** argv)
{
    unsetenv ("DISPLAY"); // headless, as a host's audio process may be
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
