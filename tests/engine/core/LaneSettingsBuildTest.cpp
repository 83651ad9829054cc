/*
 * Tests that the core builds each lane's settings from its cached parameter values. Non-finite
 * cached values fall back to defaults and out-of-range ones are clamped. While link is on, lane 2
 * reads lane 1's cached values. Values are pushed straight into the cache through the core's
 * listener, so only the cache path is exercised.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pellingworth::quorvelle;

namespace
{
/** Writes a raw value into the cache the way the parameter listener does. */
void deliver (QuorvelleCore& core, const char* id, float value)
{
    // Calling through the listener base reaches the entry the value tree state uses, without
    // touching the parameter objects.
    static_cast<juce::AudioProcessorValueTreeState::Listener&> (core).parameterChanged (id, value);
}
} // namespace

TEST (LaneSettingsBuild, NonFiniteCachedValuesFallBackToDefaults)
{
    QuorvelleAudioProcessor processor;
    auto& core = processor.getCore();
    // Link is off so each lane reads its own ids.
    ProcessorHarness::setPlain (processor, "link", 0.0f);

    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    deliver (core, "humLevel1", nan);
    deliver (core, "brightness1", inf);
    deliver (core, "stereoSpread", -inf);
    // 7.0 lies above warmth's range, so lane 2 should read 1.0.
    deliver (core, "warmth2", 7.0f);

    const auto lane1 = core.buildLaneSettings (0);
    EXPECT_EQ (lane1.humLevelDb, -30.0f);
    EXPECT_EQ (lane1.brightness, 0.0f);
    EXPECT_EQ (lane1.stereoSpread, 0.2f);
    EXPECT_EQ (lane1.harmonicDensity, 0);
    EXPECT_EQ (lane1.harmonicLevel, 0.65f);
    EXPECT_EQ (lane1.seed, core.getMasterSeed());

    const auto lane2 = core.buildLaneSettings (1);
    EXPECT_EQ (lane2.warmth, 1.0f) << "clamped to its range";
}

TEST (LaneSettingsBuild, LaneTwoReadsLaneOneIdsWhileLinked)
{
    QuorvelleAudioProcessor processor;
    auto& core = processor.getCore();
    ProcessorHarness::setPlain (processor, "link", 0.0f);
    ProcessorHarness::setPlain (processor, "humLevel1", -10.0f);
    ProcessorHarness::setPlain (processor, "humLevel2", -50.0f);
    ProcessorHarness::setPlain (processor, "character", 2.0f);

    // With link off, lane 2 reads its own -50, not lane 1's -10.
    EXPECT_EQ (core.buildLaneSettings (1).humLevelDb, -50.0f);
    EXPECT_EQ (core.buildLaneSettings (1).character, 2);

    deliver (core, "link", 1.0f); // the cache alone, so lane 2's own parameters keep their values
    EXPECT_EQ (core.buildLaneSettings (1), core.buildLaneSettings (0));
    EXPECT_EQ (core.buildLaneSettings (1).humLevelDb, -10.0f);
}
