/*
 * Checks that Init and each factory preset, loaded from either channel routing, switch LINK on and
 * M/S off, and that one undo returns every parameter and the window's channel mode. The test moves
 * the processor away from its defaults, takes a snapshot, loads the preset, undoes once and
 * compares against the snapshot.
 */
#include "WindowCommandsTestKit.h"

#include "engine/core/ParameterIds.h"
#include "support/ProcessorHarness.h"

using namespace quorvelle_window_test;
using pellingworth::quorvelle::kParameterIds;

namespace
{
// Reads plain values in kParameterIds order, so two snapshots compare element by element and a
// change to any one parameter breaks equality.
std::vector<float> allValues (WindowTest& rig)
{
    std::vector<float> values;
    for (const auto* id : kParameterIds)
        values.push_back (rig.plain (id));
    return values;
}

} // namespace

TEST_F (WindowTest, OneUndoOfAFactoryPresetOrInitRestoresRoutingAndLaneTwo)
{
    for (const char* preset : { "Init", "Console Bed", "PSU Buzz", "Broadcast Snow" })
        for (const bool midSide : { false, true })
        {
            SCOPED_TRACE (juce::String (preset) + (midSide ? " from mid/side" : " from left/right"));
            openWindow();
            ProcessorHarness::setAwayFromDefaults (processor, false, midSide);
            const auto before = allValues (*this);
            // Lane two must differ from lane one here. Otherwise an undo that left lane two equal
            // to lane one would still match the snapshot.
            ASSERT_NE (before[static_cast<size_t> (pellingworth::quorvelle::ParamIndex::humLevel1)],
                       before[static_cast<size_t> (pellingworth::quorvelle::ParamIndex::humLevel2)]);

            editor->getPresetSelector().loadEntry (row (preset));
            ASSERT_FLOAT_EQ (plain ("link"), 1.0f);
            ASSERT_FLOAT_EQ (plain ("msMode"), 0.0f);
            EXPECT_EQ (editor->getPresetSelector().getCurrentName(), preset);

            editor->performUndoRedo (false);
            EXPECT_EQ (allValues (*this), before);
            EXPECT_EQ (editor->getChannelMode(), midSide ? QuorvelleAudioProcessorEditor::midSide : QuorvelleAudioProcessorEditor::leftRight);
        }
}
