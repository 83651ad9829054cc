/*
 * Sets up two cases, 44.1 kHz with the lanes linked and 96 kHz with them apart, then processes
 * blocks between message-loop turns so the editor's timer ticks. The test then reads the footer
 * readouts and the meters those ticks filled in.
 */
#include "EditorWindowDriver.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace quorvelle_editor_test;

// One tick after the host played: rate, latency and load in the footer, the lanes' levels in the meters
// (lane 1's in both meters of a pair while the lanes are linked).
TEST (EditorTimer, TickFeedsTheReadoutsAndMeters)
{
    struct Row
    {
        double rate;
        bool linked;
    };

    for (const auto& row : { Row { 44100.0, true }, Row { 96000.0, false } })
    {
        QuorvelleAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (row.rate, 512);
        processor.prepareToPlay (row.rate, 512);
        ProcessorHarness::setPlain (processor, "link", row.linked ? 1.0f : 0.0f);
        // Lane 1 at -6 dB and lane 2 at -60 dB. Apart, their meters must differ by more than 20
        // dB; linked, lane 2's meter shows lane 1's level.
        ProcessorHarness::setPlain (processor, "humLevel1", -6.0f);
        ProcessorHarness::setPlain (processor, "humLevel2", -60.0f);
        auto editor = openEditor (processor);
        auto& e = asEditor (editor);
        const auto where = juce::String (row.rate) + (row.linked ? " linked" : " apart");

        // Twenty rounds of 35 ms each, each longer than the editor's 33 ms tick, give the timer
        // many chances to pick up a processed block.
        for (int tick = 0; tick < 20; ++tick)
        {
            processTone (processor, 3, 512, row.rate);
            pumpMessages (35);
        }

        EXPECT_EQ (e.getSampleRateReadout().getSampleRate(), row.rate) << where;
        EXPECT_EQ (e.getLatency().getLatencyMs(), 0.0f) << where;
        // The load depends on the machine, so only its 0 to 100 percent range is checked.
        EXPECT_GE (e.getCpuUsage().getCpuPercent(), 0.0f) << where;
        EXPECT_LE (e.getCpuUsage().getCpuPercent(), 100.0f) << where;

        auto& hum = e.getHumMeters();
        EXPECT_GT (hum.getDisplayedDb (0), -60.0f) << where;

        if (row.linked)
            EXPECT_EQ (hum.getDisplayedDb (1), hum.getDisplayedDb (0)) << where;
        else
            EXPECT_LT (hum.getDisplayedDb (1), hum.getDisplayedDb (0) - 20.0f) << where;

        // The strip's input meter for lane 1 must show the same decibels as lane 1's HUM meter.
        EXPECT_EQ (e.getMeterStrip (0).getInputDb(), hum.getDisplayedDb (0)) << where;
    }
}
