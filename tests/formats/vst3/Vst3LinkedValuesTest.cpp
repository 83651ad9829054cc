#include "Vst3Direct.h"
#include "Vst3HostFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kSettleMs = 600;

/** The host's audio thread: one block of silence per block period, as a DAW plays; the host's automation,
    if any, is set on that thread before each block. */
class RealTimeAudio
{
public:
    RealTimeAudio (juce::AudioPluginInstance& pluginToPlay, std::function<void (int block)> automation = {})
        : plugin (pluginToPlay), automate (std::move (automation)), thread ([this] { run(); })
    {
    }

    ~RealTimeAudio()
    {
        running.store (false);
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        const auto period = std::chrono::microseconds (static_cast<int> (1.0e6 * kBlock / kRate));

        for (int block = 0; running.load(); ++block)
        {
            if (automate)
                automate (block);

            buffer.clear();
            plugin.processBlock (buffer, midi);

            std::this_thread::sleep_for (period);
        }
    }

    juce::AudioPluginInstance& plugin;
    std::function<void (int)> automate;
    std::atomic<bool> running { true };
    std::thread thread;
};

/** A lane-1 value set as a host sets it from its own control: a complete gesture on its message thread. */
void setAsHostControl (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

struct LinkedPair
{
    const char* first;
    const char* second;
};

constexpr LinkedPair kLanePairs[] { { "Hum Level 1", "Hum Level 2" }, { "Drift 1", "Drift 2" }, { "Brightness 1", "Brightness 2" } };
constexpr LinkedPair kGainPairs[] { { "In Gain 1", "In Gain 2" }, { "Out Gain 1", "Out Gain 2" } };

/** Sets each pair's first value and, after the message loop turned as a host turns it, expects the host to
    read the second at the same value. */
void expectTheHostHearsEachPartner (juce::AudioPluginInstance& plugin, std::initializer_list<LinkedPair> pairs, float value)
{
    for (const auto& pair : pairs)
    {
        SCOPED_TRACE (pair.first);
        auto* first = Vst3Host::findParameter (plugin, pair.first);
        auto* second = Vst3Host::findParameter (plugin, pair.second);
        ASSERT_NE (first, nullptr);
        ASSERT_NE (second, nullptr);
        ASSERT_NE (second->getValue(), value);

        setAsHostControl (*first, value);
        Vst3Host::pumpMessages (kSettleMs);

        EXPECT_NEAR (first->getValue(), value, 1.0e-6f);
        EXPECT_NEAR (second->getValue(), value, 1.0e-6f) << "link is on: the host must hear that " << pair.second << " followed";
    }
}

float stateValue (juce::AudioPluginInstance& plugin, const char* parameterId)
{
    const auto state = Vst3Direct::componentState (plugin);
    return static_cast<float> (state.getChildWithName ("Parameters").getChildWithProperty ("id", parameterId).getProperty ("value"));
}
} // namespace

// With the window closed nothing but the plug-in itself can tell the host that lane 2 followed lane 1.
TEST (Vst3LinkedValues, TheHostReadsEveryLinkedLaneWithTheWindowClosed)
{
    for (const bool audio : { true, false })
    {
        SCOPED_TRACE (audio ? "audio running" : "no audio");
        auto plugin = Vst3Host::create (kRate, kBlock);
        ASSERT_NE (plugin, nullptr);
        std::unique_ptr<RealTimeAudio> playing;

        if (audio)
            playing = std::make_unique<RealTimeAudio> (*plugin);

        expectTheHostHearsEachPartner (*plugin, { kLanePairs[0], kLanePairs[1], kLanePairs[2] }, 0.8f);
    }
}

// With the window open the window's own gain link joins the lanes' link; both must reach the host.
TEST (Vst3LinkedValues, TheHostReadsEveryLinkedLaneAndGainWithTheWindowOpen)
{
    auto plugin = Vst3Host::create (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    Vst3Host::pumpMessages (300);

    {
        const RealTimeAudio playing (*plugin);
        expectTheHostHearsEachPartner (*plugin, { kLanePairs[0], kLanePairs[1], kLanePairs[2], kGainPairs[0], kGainPairs[1] }, 0.8f);
    }

    // JUCE's embedding component (host side) posts work from its X event handler that runs after it is
    // gone, so the loop is not run again once the window is deleted.
    plugin->editorBeingDeleted (editor.get());
    editor.reset();
}

// Host automation of lane 1 on the audio thread and edits of lane 2 on the message thread hit one linked pair
// at once; when they stop, the pair is equal in the plug-in and in the host.
TEST (Vst3LinkedValues, ConcurrentEditsOfALinkedPairEndEqual)
{
    auto plugin = Vst3Host::create (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    auto* first = Vst3Host::findParameter (*plugin, "Drift 1");
    auto* second = Vst3Host::findParameter (*plugin, "Drift 2");
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    std::atomic<bool> automating { true };
    {
        const RealTimeAudio playing (*plugin, [first, &automating] (int block)
        {
            if (automating.load())
                first->setValue (0.1f + 0.8f * static_cast<float> (block % 40) / 40.0f);
        });

        for (int i = 0; i < 200; ++i)
        {
            second->setValueNotifyingHost (static_cast<float> ((i * 37) % 100) / 100.0f);
            Vst3Host::pumpMessages (2);
        }

        // The host plays on, so its own last values reach the plug-in with the next blocks.
        automating.store (false);
        Vst3Host::pumpMessages (kSettleMs);
    }

    EXPECT_NEAR (first->getValue(), second->getValue(), 1.0e-6f) << "the host";
    EXPECT_NEAR (stateValue (*plugin, "driftAmount1"), stateValue (*plugin, "driftAmount2"), 1.0e-6f) << "the plug-in";
}
