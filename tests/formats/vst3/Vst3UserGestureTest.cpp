#include "RealTimeAudio.h"
#include "Vst3HostFixture.h"
#include "X11PlugInMouse.h"
#include "X11WindowGrab.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
// Up to ten seconds of the host's loop for what a loaded machine is slow to do.
constexpr int kWaitTurns = 100;
constexpr int kWaitTurnMs = 100;
constexpr int kAfterReleaseMs = 600;
// Turns of the loop in which a value that does not change has been written for good: the plug-in writes a
// partner within one.
constexpr int kStillTurns = 3;

const juce::Rectangle<int> kOpeningSize { 836, 434 };

// Lane 1's HUM knob in the plug-in's window at its opening size: the centre of the dial of the editor's
// getLaneKnob (0), which covers (166, 353) to (192, 379) there.
constexpr juce::Point<int> kHumKnob { 179, 366 };
const juce::Rectangle<int> kAroundTheKnob { kHumKnob.x - 80, kHumKnob.y - 70, 160, 100 };

// About a second of drag, upwards, one turn of the host's loop after each move.
constexpr int kMoves = 25;
constexpr int kPixelsPerMove = 1;
constexpr int kMoveTurnMs = 40;

// Below where Hum Level 1 starts (its default, half way) and where the drag takes it (upwards): a value heard
// at one of these is the plug-in following the host's automation, not the user's hand.
constexpr float kAutomatedValues[] { 0.2f, 0.3f };
constexpr float kValueTolerance = 1.0e-4f;

bool isAutomatedValue (float value)
{
    for (const auto automated : kAutomatedValues)
        if (std::abs (value - automated) <= kValueTolerance)
            return true;

    return false;
}

/** What the host hears: every parameter's gesture begins and ends, and about the dragged one, the ends heard
    while the user held the button and the values heard then. The plug-in may call the host on any thread. */
class HostEars final : private juce::AudioProcessorParameter::Listener
{
public:
    HostEars (juce::AudioPluginInstance& pluginToHear, const juce::AudioProcessorParameter& draggedParameter)
        : begins (static_cast<size_t> (pluginToHear.getParameters().size())), ends (begins.size()), plugin (pluginToHear),
          dragged (draggedParameter.getParameterIndex())
    {
        for (auto* parameter : plugin.getParameters())
            parameter->addListener (this);
    }

    ~HostEars() override
    {
        for (auto* parameter : plugin.getParameters())
            parameter->removeListener (this);
    }

    HostEars (const HostEars&) = delete;
    HostEars& operator= (const HostEars&) = delete;

    std::vector<std::atomic<int>> begins, ends;
    std::atomic<bool> buttonHeld { false };
    std::atomic<int> endsWhileHeld { 0 }, draggedValues { 0 }, followedValues { 0 };

private:
    void parameterValueChanged (int index, float value) override
    {
        if (index == dragged && buttonHeld.load())
            (isAutomatedValue (value) ? followedValues : draggedValues).fetch_add (1);
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        (starting ? begins : ends)[static_cast<size_t> (index)].fetch_add (1);

        if (index == dragged && ! starting && buttonHeld.load())
            endsWhileHeld.fetch_add (1);
    }

    juce::AudioPluginInstance& plugin;
    const int dragged;
};

/** What the window showed near the end of the drag, with the press's point marked, for a person to check that
    the press lands on the knob. Nothing reads it back, so the test needs no X server to itself. */
void keepWhereThePressLanded (juce::Component& hostWindow)
{
    auto shown = grabWindowArea (hostWindow, kAroundTheKnob);

    if (! shown.isValid())
        return;

    juce::Graphics g (shown);
    g.setColour (juce::Colours::magenta);
    g.drawEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre ((kHumKnob - kAroundTheKnob.getPosition()).toFloat()), 1.0f);
    quorvelle_ui_test::saveRender ("vst3-user-drag-hum-knob", shown);
}

struct DragCase
{
    const char* name;
    bool automated;
};
} // namespace

// The user drags lane 1's HUM knob for about a second with Link on. While the host's automation moves Hum Level 2
// on its audio thread, the plug-in writes Hum Level 1 inside the user's drag: the host still hears the one begin
// of the press and the one end of the release for Hum Level 1, and every gesture it hears ends.
TEST (Vst3UserGesture, TheHostHearsTheUsersBeginAndEndOnlyForADragThePlugInWritesInto)
{
    const DragCase cases[] { { "the host automates Hum Level 2 during the drag", true }, { "the same drag without automation", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto plugin = Vst3Host::create (kRate, kBlock);
        ASSERT_NE (plugin, nullptr);
        auto* hum1 = Vst3Host::findParameter (*plugin, "Hum Level 1");
        auto* hum2 = Vst3Host::findParameter (*plugin, "Hum Level 2");
        ASSERT_NE (hum1, nullptr);
        ASSERT_NE (hum2, nullptr);

        HostEars host (*plugin, *hum1);
        ShownEditor shown (*plugin);
        X11PlugInMouse mouse (*shown.window);

        for (int turn = 0; turn < kWaitTurns && mouse.plugInWindowBounds() != kOpeningSize; ++turn)
            Vst3Host::pumpMessages (kWaitTurnMs);

        ASSERT_EQ (mouse.plugInWindowBounds(), kOpeningSize) << "the plug-in's own window, at its opening size";

        std::atomic<bool> automating { false };
        std::atomic<int> blockStarted { 0 };
        RealTimeAudio playing (*plugin, [&automating, &blockStarted, hum2] (int block)
        {
            if (automating.load())
                hum2->setValue (kAutomatedValues[block % 2]);

            blockStarted.store (block);
        });

        host.buttonHeld.store (true);
        mouse.press (kHumKnob);
        Vst3Host::pumpMessages (kMoveTurnMs);
        automating.store (c.automated);

        for (int move = 1; move <= kMoves; ++move)
        {
            mouse.dragTo (kHumKnob.translated (0, -move * kPixelsPerMove));
            Vst3Host::pumpMessages (kMoveTurnMs);
        }

        keepWhereThePressLanded (*shown.window);

        // The automation stops while the button is still held. Two blocks on, the plug-in has had the host's
        // last value; once Hum Level 1 has held still for a few turns of the loop, it has written all it will.
        // (The host's own reading of the two lanes may stay apart: JUCE's hosting hands a value set on the audio
        // thread to the plug-in's controller later, after the plug-in's own newer write.)
        automating.store (false);
        const auto stoppedAt = blockStarted.load();
        auto lastHeard = hum1->getValue();
        int stillTurns = 0;

        for (int turn = 0; turn < kWaitTurns && (blockStarted.load() < stoppedAt + 2 || stillTurns < kStillTurns); ++turn)
        {
            Vst3Host::pumpMessages (kWaitTurnMs);
            const auto heard = hum1->getValue();
            stillTurns = heard == lastHeard ? stillTurns + 1 : 0;
            lastHeard = heard;
        }

        ASSERT_GE (stillTurns, kStillTurns) << "Hum Level 1 kept moving after the automation stopped";
        host.buttonHeld.store (false);
        mouse.release (kHumKnob.translated (0, -kMoves * kPixelsPerMove));
        Vst3Host::pumpMessages (kAfterReleaseMs);

        const auto hum1Index = static_cast<size_t> (hum1->getParameterIndex());
        EXPECT_GT (host.draggedValues.load(), 0) << "the drag moved Hum Level 1";
        EXPECT_EQ (host.followedValues.load() > 0, c.automated) << "the plug-in wrote Hum Level 1 after the host's automation inside the drag";
        EXPECT_EQ (host.begins[hum1Index].load(), 1) << "the user's press";
        EXPECT_EQ (host.ends[hum1Index].load(), 1) << "the user's release";
        EXPECT_EQ (host.endsWhileHeld.load(), 0) << "Hum Level 1's gesture ended before the user let go";

        for (auto* parameter : plugin->getParameters())
        {
            const auto index = static_cast<size_t> (parameter->getParameterIndex());
            EXPECT_EQ (host.begins[index].load(), host.ends[index].load()) << parameter->getName (64).toStdString();
        }
    }
}
