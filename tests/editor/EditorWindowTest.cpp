/*
 * Tests that pin the editor's window and its layout, and how it behaves with a host. They cover
 * the default and limited sizes, how the canvas is scaled and centred, lane and control bounds for
 * each channel mode, accent roles, the decibel-to-meter mapping, and where header and footer
 * controls sit. They also check that the saved state is unchanged by opening the editor, that the
 * editor can be created and deleted repeatedly while audio runs on another thread, and that the
 * charts keep getting data after the host prepares again. Parameters change through
 * ProcessorHarness, and the tests call editor methods such as resized directly to reach the state
 * to check.
 */
#include "EditorTestKit.h"
#include "ui/UiTestKit.h"

#include "editor/QuorvelleAudioProcessorEditor.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace quorvelle_editor_test;
using Editor = QuorvelleAudioProcessorEditor;

namespace
{
Editor& asEditor (const EditorPtr& editor)
{
    // Casts without a null check. It relies on openEditor giving the product editor, which the
    // first test asserts.
    return *dynamic_cast<Editor*> (editor.get());
}

/** link and msMode for channel modes 0 (linked), 1 (left/right) and 2 (mid/side). */
void setChannelMode (QuorvelleAudioProcessor& processor, int mode)
{
    // Mode 0 sets link on and msMode off, mode 1 sets both off, and mode 2 sets link off and
    // msMode on.
    ProcessorHarness::setPlain (processor, "link", mode == 0 ? 1.0f : 0.0f);
    ProcessorHarness::setPlain (processor, "msMode", mode == 2 ? 1.0f : 0.0f);
}
} // namespace

TEST (EditorWindow, CreateEditorGivesTheProductWindowAtHalfTheDesignSize)
{
    QuorvelleAudioProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_NE (dynamic_cast<Editor*> (editor.get()), nullptr);
    // 836 x 434 is half of the 1672 x 868 design size used throughout these tests, which gives a
    // UI scale of 0.5.
    EXPECT_EQ (editor->getWidth(), 836);
    EXPECT_EQ (editor->getHeight(), 434);
    EXPECT_TRUE (editor->isResizable());
    EXPECT_EQ (asEditor (editor).getHeader().getTitle(), "Quorvelle");
    EXPECT_EQ (asEditor (editor).getHeader().getSubtitle(), "Mains hum generator / FX");
    EXPECT_EQ (asEditor (editor).getVersionLabel().getText(), "v" QUORVELLE_VERSION);
}

TEST (EditorWindow, CanvasScalesWithItsRatioKeptAndCentred)
{
    QuorvelleAudioProcessor processor;
    auto editor = openEditor (processor);
    auto& e = asEditor (editor);

    struct Case
    {
        int w, h;
        float scale;
        juce::Rectangle<int> area;
    };

    const Case cases[] {
        { 836, 434, 0.5f, { 0, 0, 836, 434 } },
        { 1672, 868, 1.0f, { 0, 0, 1672, 868 } },
        { 732, 380, 380.0f / 868.0f, { 0, 0, 732, 380 } },   // the smallest size the constrainer allows
        { 3344, 1736, 2.0f, { 0, 0, 3344, 1736 } },
        { 2000, 868, 1.0f, { 164, 0, 1672, 868 } },           // wider than the ratio: spare width split evenly
        { 1672, 1200, 1.0f, { 0, 166, 1672, 868 } },          // taller: spare height split evenly
        { 10, 5, 0.01f, { -3, -2, 17, 9 } },                  // the scale never drops below 0.01
    };

    for (const auto& c : cases)
    {
        editor->setSize (c.w, c.h);
        EXPECT_FLOAT_EQ (e.getUiScale(), c.scale) << c.w << "x" << c.h;
        EXPECT_EQ (e.getContentArea(), c.area) << c.w << "x" << c.h;

        // The canvas maps onto exactly that area of the window.
        const auto mapped = juce::Point<float> (1672.0f, 868.0f).transformedBy (e.getContent().getTransform());
        EXPECT_NEAR (mapped.x, static_cast<float> (c.area.getRight()), 0.51f) << c.w << "x" << c.h;
        EXPECT_NEAR (mapped.y, static_cast<float> (c.area.getBottom()), 0.51f) << c.w << "x" << c.h;
    }
}

TEST (EditorWindow, SizeLimitsKeepTheRatio)
{
    QuorvelleAudioProcessor processor;
    auto editor = openEditor (processor);
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The minimum width alone is 669, but with the fixed ratio a 380-high window needs 380 ×
    // 1672/868 ≈ 732, which the first checkBounds case shows.
    EXPECT_EQ (constrainer->getMinimumWidth(), 669);
    EXPECT_EQ (constrainer->getMinimumHeight(), 380);
    EXPECT_EQ (constrainer->getMaximumWidth(), 3344);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1736);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1672.0 / 868.0);

    struct Case
    {
        juce::Rectangle<int> asked;
        juce::Rectangle<int> given;
    };

    // What the host gets when it asks for a size (both edges dragged, as a host resize does).
    const Case cases[] {
        { { 0, 0, 100, 100 }, { 0, 0, 732, 380 } },   // 669 x 380 with the fixed ratio becomes 732 x 380
        { { 0, 0, 9000, 9000 }, { 0, 0, 3344, 1736 } },
        { { 0, 0, 1672, 868 }, { 0, 0, 1672, 868 } },
        { { 0, 0, 1200, 868 }, { 0, 0, 1672, 868 } },
    };

    for (const auto& c : cases)
    {
        auto bounds = c.asked;
        // The flags mean only the bottom and right edges are being stretched. The empty limits
        // rectangle puts no screen bounds on the result.
        constrainer->checkBounds (bounds, editor->getBounds(), {}, false, false, true, true);
        EXPECT_EQ (bounds, c.given) << c.asked.toString();
    }

    // A drag of the corner resizes with the ratio kept.
    constrainer->setBoundsForComponent (editor.get(), { 0, 0, 1000, 300 }, false, false, true, true);
    EXPECT_NEAR (static_cast<double> (editor->getWidth()) / editor->getHeight(), 1672.0 / 868.0, 0.01);
    EXPECT_GE (editor->getHeight(), 380);
}

TEST (EditorWindow, LayoutAtTheDesignSizeFollowsTheChannelMode)
{
    QuorvelleAudioProcessor processor;
    auto editor = openEditor (processor);
    auto& e = asEditor (editor);

    struct Case
    {
        int mode;
        const char* titles[2];
        bool secondLaneShown;
        juce::Rectangle<int> lanes[2], charts[2], strips[2];
        int controlRowY[2];
    };

    const Case cases[] {
        { 0, { "STEREO", "RIGHT" }, false,
          { { 12, 78, 1368, 704 }, { 12, 434, 1368, 348 } },
          { { 160, 96, 1112, 549 }, { 160, 452, 1112, 193 } },
          { { 1272, 96, 90, 549 }, { 1272, 452, 90, 193 } },
          { 649, 649 } },
        { 1, { "LEFT", "RIGHT" }, true,
          { { 12, 78, 1368, 348 }, { 12, 434, 1368, 348 } },
          { { 160, 96, 1112, 193 }, { 160, 452, 1112, 193 } },
          { { 1272, 96, 90, 193 }, { 1272, 452, 90, 193 } },
          { 293, 649 } },
        { 2, { "MID", "SIDE" }, true,
          { { 12, 78, 1368, 348 }, { 12, 434, 1368, 348 } },
          { { 160, 96, 1112, 193 }, { 160, 452, 1112, 193 } },
          { { 1272, 96, 90, 193 }, { 1272, 452, 90, 193 } },
          { 293, 649 } },
    };

    // At the design size the scale is 1, so the expected bounds below are the same in canvas and
    // window pixels.
    editor->setSize (1672, 868);

    for (const auto& c : cases)
    {
        setChannelMode (processor, c.mode);
        // Called directly so the layout reflects the mode just set before the checks, without
        // pumping messages.
        e.resized();
        EXPECT_EQ (e.getChannelMode(), c.mode);

        for (int lane = 0; lane < 2; ++lane)
        {
            const bool shown = lane == 0 || c.secondLaneShown;
            const auto where = "mode " + std::to_string (c.mode) + " lane " + std::to_string (lane);
            EXPECT_EQ (e.getLanePanel (lane).getTitle(), c.titles[lane]) << where;
            EXPECT_EQ (e.getLanePanel (lane).getBounds(), c.lanes[lane]) << where;
            EXPECT_EQ (e.getLanePanel (lane).isVisible(), shown) << where;
            EXPECT_EQ (e.getChartView (lane).getBounds(), c.charts[lane]) << where;
            EXPECT_EQ (e.getChartView (lane).isVisible(), shown) << where;
            EXPECT_EQ (e.getMeterStrip (lane).getBounds(), c.strips[lane]) << where;
            EXPECT_EQ (e.getMeterStrip (lane).isVisible(), shown) << where;
            // The power button sits 80 below the top of its lane at x 36. The label starts at 67,
            // five pixels past the button's right edge at 62.
            EXPECT_EQ (e.getLanePowerButton (lane).getBounds(), juce::Rectangle<int> (36, c.lanes[lane].getY() + 80, 26, 26)) << where;
            EXPECT_EQ (e.getLanePowerButton (lane).isVisible(), shown) << where;
            EXPECT_EQ (e.getLaneEnabledLabel (lane).getBounds(), juce::Rectangle<int> (67, c.lanes[lane].getY() + 80, 80, 26)) << where;

            // The groups run from the chart's left edge at 160 to the strip's right edge at 1362,
            // with six-pixel gaps: 160 + 396 = 556 to 562, 562 + 396 = 958 to 964, and 964 + 398 =
            // 1362.
            const int xs[] { 160, 562, 964 };
            const int ws[] { 396, 396, 398 };

            for (int g = 0; g < 3; ++g)
            {
                // Groups are numbered lane × 3 + g, so lane 1 owns groups 3 to 5.
                auto& group = e.getLaneControlPanel (lane * 3 + g);
                EXPECT_EQ (group.getBounds(), juce::Rectangle<int> (xs[g], c.controlRowY[lane], ws[g], 128)) << where << " group " << g;
                EXPECT_EQ (group.isVisible(), shown) << where << " group " << g;
            }
        }

        // Only lane 0 expands, and only in linked mode.
        EXPECT_EQ (e.getLanePanel (0).isExpanded(), c.mode == 0);
        EXPECT_FALSE (e.getLanePanel (1).isExpanded());
    }

    EXPECT_EQ (e.getHeader().getBounds(), juce::Rectangle<int> (0, 0, 1672, 68));
    // The footer is inset 12 from the sides and spans 800 to 856, which leaves 12 below it. The
    // version label at 1604 + 46 = 1650 ends 10 inside the footer's right edge at 1660.
    EXPECT_EQ (e.getFooter().getBounds(), juce::Rectangle<int> (12, 800, 1648, 56));
    EXPECT_EQ (e.getHumMeters().getBounds(), juce::Rectangle<int> (332, 804, 505, 48));
    EXPECT_EQ (e.getOutMeters().getBounds(), juce::Rectangle<int> (857, 804, 505, 48));
    EXPECT_EQ (e.getVersionLabel().getBounds(), juce::Rectangle<int> (1604, 826, 46, 18));
}

TEST (EditorWindow, AccentRolesFollowTheChannelMode)
{
    QuorvelleAudioProcessor processor;
    auto editor = openEditor (processor);
    auto& e = asEditor (editor);

    struct Case
    {
        int mode;
        int laneRoles[2];
        int groupRoles[6];
    };

    // In linked stereo the hidden second lane keeps the groups' roles it had.
    const Case cases[] { { 1, { 3, 6 }, { 2, 3, 4, 5, 6, 7 } },
                         { 2, { 9, 12 }, { 8, 9, 10, 11, 12, 13 } },
                         { 0, { 16, 6 }, { 14, 0, 1, 11, 12, 13 } } };

    for (const auto& c : cases)
    {
        setChannelMode (processor, c.mode);
        // Called directly so the roles are updated without waiting for the editor to react to the
        // parameter change.
        e.updateChannelModeUi();

        for (int lane = 0; lane < 2; ++lane)
        {
            EXPECT_EQ (e.getLanePanel (lane).getAccentRole(), c.laneRoles[lane]) << c.mode;
            EXPECT_EQ (e.getChartView (lane).getAccentRole(), c.laneRoles[lane]) << c.mode;
        }

        for (int g = 0; g < 6; ++g)
            EXPECT_EQ (e.getLaneControlPanel (g).getAccentRole(), c.groupRoles[g]) << "mode " << c.mode << " group " << g;
    }
}

TEST (EditorWindow, MeterLevelsFromDecibels)
{
    // Levels at or below −60 dB read 0, −59 dB reads its linear gain, anything from 0 dB up reads
    // 1, and NaN or +inf read 0.
    const std::pair<float, float> cases[] { { -120.0f, 0.0f }, { -60.0f, 0.0f }, { -59.0f, std::pow (10.0f, -59.0f / 20.0f) },
                                            { -6.0f, std::pow (10.0f, -0.3f) }, { 0.0f, 1.0f }, { 3.0f, 1.0f },
                                            { std::numeric_limits<float>::quiet_NaN(), 0.0f },
                                            { std::numeric_limits<float>::infinity(), 0.0f } };

    for (const auto& [db, level] : cases)
        EXPECT_FLOAT_EQ (Editor::meterLevelFromDb (db), level) << db;
}

// Hosts mark a project as changed when the state differs; looking at the plug-in must not do that.
TEST (EditorWindow, OpeningAndClosingLeavesTheStateBytesAlone)
{
    QuorvelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    // Audio runs before the first save, so what is compared afterwards is only what opening,
    // running and closing the editor change.
    processTone (processor, 20);
    const auto before = ProcessorHarness::saveState (processor);

    auto editor = openEditor (processor);
    pumpMessages (150);
    processTone (processor, 20);
    EXPECT_EQ (ProcessorHarness::saveState (processor), before);

    // Closing is checked separately from opening, after a short pump so that any work posted on
    // close has run.
    editor.reset();
    pumpMessages (50);
    EXPECT_EQ (ProcessorHarness::saveState (processor), before);
}

// Hosts create and delete the window on every open and close, with audio running all the while.
TEST (EditorWindow, ComesAndGoesFiftyTimesWhileAudioRuns)
{
    QuorvelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto& core = processor.getCore();

    {
        AudioThread audio (processor);

        for (int round = 0; round < 50; ++round)
        {
            auto editor = openEditor (processor);
            // While an editor exists the core wants the analysers and lane 0's analyser is on.
            // After it is deleted neither holds, shown here with lane 1.
            EXPECT_TRUE (core.areAnalysersWanted());
            EXPECT_TRUE (core.getLane (0).getAnalyser().isEnabled());
            // Every fifth round pumps 70 ms so the editor's timers get to fire before it goes. The
            // other rounds pump 5 ms, so most editors die almost at once.
            pumpMessages (round % 5 == 0 ? 70 : 5);
            editor.reset();
            EXPECT_FALSE (core.areAnalysersWanted());
            EXPECT_FALSE (core.getLane (1).getAnalyser().isEnabled());
        }

        EXPECT_GT (audio.getBlocksProcessed(), 0);
    }

    // The audio thread has stopped and every editor is gone by this point.
    pumpMessages (50); // anything posted by an editor now runs against nothing
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

// A host that changes the buffer size or the rate with the window open: the charts keep being fed.
TEST (EditorWindow, ChartsKeepTheirDataAfterTheHostPreparesAgain)
{
    QuorvelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    auto editor = openEditor (processor);

    for (const auto& [rate, block] : { std::pair { 48000.0, 512 }, std::pair { 96000.0, 256 }, std::pair { 44100.0, 1024 } })
    {
        processor.prepareToPlay (rate, block);
        int published = 0;

        for (int tick = 0; tick < 20 && published == 0; ++tick)
        {
            // About 33 ms of audio per tick: 48000 × 0.033 = 1584 samples makes 3 blocks of 512,
            // at 96 kHz it makes 12 blocks of 256, and 44.1 kHz with 1024 makes 1. jmax keeps at
            // least one block when a block is longer than 33 ms.
            processTone (processor, juce::jmax (1, static_cast<int> (rate * 0.033) / block), block, rate);
            pumpMessages (35);
            // Stops as soon as lane 0 has published once, with at most 20 ticks per case.
            published = static_cast<int> (processor.readAnalysers().getSnapshot (0).publishCount);
        }

        EXPECT_GT (published, 0) << rate << " Hz, " << block;
    }
}

// Renders for a person to compare with the design: both default sizes, linked and unlinked, hum playing.
TEST (EditorWindow, RendersTheWholeWindowWithHumPlaying)
{
    QuorvelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    ProcessorHarness::setPlain (processor, "humLevel1", -12.0f);
    ProcessorHarness::setPlain (processor, "humLevel2", -18.0f);
    auto editor = openEditor (processor);

    for (const int mode : { 0, 1, 2 })
    {
        setChannelMode (processor, mode);

        // 40 ticks of 3 blocks each, with 33 ms pumps in between, let the meters and charts settle
        // before rendering.
        for (int tick = 0; tick < 40; ++tick)
        {
            processTone (processor, 3);
            pumpMessages (33);
        }

        for (const auto& [w, h] : { std::pair { 836, 434 }, std::pair { 1672, 868 } })
        {
            editor->setSize (w, h);
            const auto image = quorvelle_ui_test::renderComponent (*editor);
            // The file name is the mode and the size, such as editor-linked-836x434.
            const auto name = juce::String ("editor-") + (mode == 0 ? "linked-" : mode == 1 ? "unlinked-" : "midside-") + juce::String (w) + "x" + juce::String (h);
            quorvelle_ui_test::saveRender (name, image);

            // The hum meters show the hum that plays.
            EXPECT_GT (asEditor (editor).getHumMeters().getDisplayedDb (0), -60.0f) << name;
        }
    }
}

TEST (EditorWindow, RoutingPanelsHoldTheMixKnobsAndTheHeaderTheSelector)
{
    QuorvelleAudioProcessor processor;
    auto editor = openEditor (processor);
    auto& e = asEditor (editor);
    editor->setSize (1672, 868);

    auto* scaffold = e.getScaffold();
    ASSERT_NE (scaffold, nullptr);
    // The lanes end at 12 + 1368 = 1380. The scaffold starts 8 further on at 1388 and ends at
    // 1660, 12 from the right edge.
    EXPECT_EQ (scaffold->getBounds(), juce::Rectangle<int> (1388, 78, 272, 704));
    EXPECT_FALSE (scaffold->laneStack.isVisible());
    EXPECT_EQ (e.getMixCluster()->getParentComponent(), &scaffold->globalPanel);
    // The mix cluster is expected to hold exactly four children.
    EXPECT_EQ (e.getMixCluster()->getNumChildComponents(), 4);
    EXPECT_EQ (e.getPresetSelector().getParentComponent(), &e.getHeader());
    EXPECT_EQ (e.getPresetSelector().getBounds(), juce::Rectangle<int> (1090, 18, 260, 32));
}

TEST (EditorWindow, HeaderAndFooterHoldTheCommandsAndReadouts)
{
    QuorvelleAudioProcessor processor;
    auto editor = openEditor (processor);
    auto& e = asEditor (editor);
    editor->setSize (1672, 868);

    // Each control, its bar and its bounds inside that bar.
    const std::tuple<juce::Component*, juce::Component*, juce::Rectangle<int>> slots[] {
        { &e.getUndoRedo(), &e.getHeader(), { 1362, 18, 78, 32 } },
        { &e.getABControl(), &e.getHeader(), { 1454, 18, 70, 32 } },
        { &e.getCopyPaste(), &e.getHeader(), { 1574, 18, 44, 32 } },
        { &e.getMenu(), &e.getHeader(), { 1620, 18, 38, 32 } },
        { &e.getLatency(), &e.getFooter(), { 124, 6, 80, 44 } },
        { &e.getSampleRateReadout(), &e.getFooter(), { 212, 6, 100, 44 } },
        { &e.getOutputMode(), &e.getFooter(), { 1370, 6, 130, 44 } },
        { &e.getCpuUsage(), &e.getFooter(), { 1510, 6, 72, 44 } },
    };

    for (const auto& [control, bar, bounds] : slots)
    {
        EXPECT_EQ (control->getParentComponent(), bar);
        EXPECT_EQ (control->getBounds(), bounds);
        EXPECT_TRUE (control->isVisible());
    }

    // The oversampling control belongs to the content, not the footer. Its 24, 806 in content
    // pixels is 12, 6 relative to the footer at 12, 800, which matches the other footer controls'
    // y of 6.
    EXPECT_EQ (e.getOversampling().getParentComponent(), &e.getContent());
    EXPECT_EQ (e.getOversampling().getBounds(), juce::Rectangle<int> (24, 806, 104, 44));
    EXPECT_EQ (e.getOversampling().getShownFactor(), 1);
    EXPECT_EQ (e.getOutputMode().getModeText(), "Stereo");

    // The overlay covers the whole window in screen pixels and waits hidden above everything else.
    EXPECT_EQ (e.getOverlay().getParentComponent(), editor.get());
    EXPECT_FALSE (e.getOverlay().isVisible());
    EXPECT_EQ (e.getOverlay().getBounds(), editor->getLocalBounds());
    EXPECT_GT (editor->getIndexOfChildComponent (&e.getOverlay()), editor->getIndexOfChildComponent (&e.getContent()));

    // Before the host prepares the processor the rate reads the control's fallback.
    EXPECT_EQ (e.getSampleRateReadout().getSampleRate(), 48000.0);
    // The rate is set on the processor and prepared, and refreshReadouts is then called directly
    // so the readout shows 96 kHz without waiting for the message loop.
    processor.setRateAndBufferSizeDetails (96000.0, 256);
    processor.prepareToPlay (96000.0, 256);
    e.refreshReadouts();
    EXPECT_EQ (e.getSampleRateReadout().getSampleRate(), 96000.0);
}
