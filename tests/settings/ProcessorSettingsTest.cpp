/*
 * Creates a processor with no saved settings and checks that it gives its product name to the
 * scope manager. It then runs processBlock through play, stop, play and stop, and one more block
 * with no play head. Messages are pumped long enough for any deferred save to run. Afterwards
 * neither the engine-mode folder nor the scope file may exist.
 */
#include "SettingsTestKit.h"

#include "processor/QuorvelleAudioProcessor.h"
#include "settings/EngineModeSettings.h"
#include "settings/SettingsScopeManager.h"

#include <gtest/gtest.h>

using namespace pellingworth::ui::settings;
using namespace pellingworth::ui::settings::testing;

// A plug-in instance joins the maker-wide stores but, as nothing in it changes a setting, never
// writes the user's shared files, whatever the transport does.
TEST (ProcessorSettings, AnInstanceNamesItsProductAndLeavesTheSharedFilesAlone)
{
    const auto modeFolder = EngineModeSettings::defaultFile().getParentDirectory();
    // Deleting the folder first means its absence at the end shows that nothing wrote to it.
    modeFolder.deleteRecursively();

    {
        QuorvelleAudioProcessor processor;
        EXPECT_EQ (SettingsScopeManager::getInstance()->getProductName(), "Quorvelle");

        FakePlayHead playHead;
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        for (const auto playing : { true, false, true, false })
        {
            playHead.playing = playing;
            buffer.clear();
            processor.processBlock (buffer, midi);
        }

        processor.setPlayHead (nullptr);
        processor.processBlock (buffer, midi);
        pumpMessages (300);
    }

    EXPECT_FALSE (modeFolder.exists());
    EXPECT_FALSE (SettingsScopeManager::getInstance()->getScopeFile().exists());
}
