/*
 * Runs the built VST3 through JUCE's hosting and checks its output one frequency at a time. render
 * feeds fixed 512-sample blocks at 48 kHz and keeps only the final second, and lineDb measures the
 * level of a single line of that second in dB. Each test sets parameters by name in plain units,
 * converted to the normalized value a host sends, then renders and compares lines, RMS or raw
 * samples.
 */
#include "Vst3HostFixture.h"
#include "support/SingleBinDft.h"

#include <gtest/gtest.h>

using pellingworth::quorvelle::testing::amplitudeToDb;
using pellingworth::quorvelle::testing::singleBinAmplitude;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// Maps a plain value linearly onto 0 to 1 over low to high; e.g. -40 dB on a -60 to 0 range gives
// 20 / 60, about 0.333.
void setPlain (juce::AudioPluginInstance& plugin, const char* name, float plainValue, float low, float high)
{
    auto* parameter = Vst3Host::findParameter (plugin, name);
    // A failed ASSERT in this void helper returns from the helper only; the test itself goes on.
    ASSERT_NE (parameter, nullptr) << name;
    parameter->setValueNotifyingHost ((plainValue - low) / (high - low));
}

void setSwitch (juce::AudioPluginInstance& plugin, const char* name, bool on)
{
    setPlain (plugin, name, on ? 1.0f : 0.0f, 0.0f, 1.0f);
}

/** A clean hum: no ripple, hash, drift, spread or mismatch, so only the harmonic lines remain. */
void cleanHum (juce::AudioPluginInstance& plugin)
{
    // Each of these goes to its lowest plain value.
    for (const auto* name : { "Ripple 1", "Ripple 2", "Hash 1", "Hash 2", "Drift 1", "Drift 2", "Stereo", "Mismatch" })
        setPlain (plugin, name, 0.0f, 0.0f, 1.0f);
}

/** Runs silence (or the given input) through the plug-in for the given time and returns the last second. */
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, int channels, double seconds,
                                 std::function<float (int, int)> input = {})
{
    // e.g. 2.0 s gives 96000 samples: 187 full blocks and a last block of 256.
    const auto total = static_cast<int> (seconds * kRate);
    juce::AudioBuffer<float> out (channels, total);
    juce::AudioBuffer<float> block (channels, kBlock);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += kBlock)
    {
        const auto n = std::min (kBlock, total - start);
        // Resized in place without clearing; every sample is then overwritten with the input or 0.
        block.setSize (channels, n, false, false, true);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                block.setSample (c, i, input ? input (c, start + i) : 0.0f);

        plugin.processBlock (block, midi);

        for (int c = 0; c < channels; ++c)
            out.copyFrom (c, start, block, c, 0, n);
    }

    // Only the final second is returned, so seconds must be at least 1 for the copy to start
    // inside out.
    const auto last = static_cast<int> (kRate);
    juce::AudioBuffer<float> tail (channels, last);
    for (int c = 0; c < channels; ++c)
        tail.copyFrom (c, 0, out, c, total - last, last);
    return tail;
}

double lineDb (const juce::AudioBuffer<float>& buffer, int channel, double hz)
{
    return amplitudeToDb (singleBinAmplitude (buffer.getReadPointer (channel), buffer.getNumSamples(), hz, kRate));
}
} // namespace

TEST (Vst3HostAudio, SilenceInGivesHumOnTheMainsLines)
{
    // Both region settings, each on a fresh instance.
    for (const bool americas : { false, true })
    {
        SCOPED_TRACE (americas ? "60 Hz" : "50 Hz");
        auto plugin = Vst3Host::create (kRate, kBlock);
        ASSERT_NE (plugin, nullptr);
        cleanHum (*plugin);
        setSwitch (*plugin, "Region", americas);

        const auto out = render (*plugin, 2, 2.0);
        const double mains = americas ? 60.0 : 50.0;
        const double other = americas ? 50.0 : 60.0;

        for (int c = 0; c < 2; ++c)
        {
            EXPECT_GT (lineDb (out, c, mains), -60.0);
            EXPECT_GT (lineDb (out, c, 2.0 * mains), -90.0);
            // The other mains frequency and the half frequency must both lie at least 60 dB below
            // the fundamental.
            EXPECT_LT (lineDb (out, c, other), lineDb (out, c, mains) - 60.0);
            EXPECT_LT (lineDb (out, c, mains * 0.5), lineDb (out, c, mains) - 60.0);
        }

        // At the default -30 dB the whole hum sits near -30 dB plus the profile's own offset.
        const auto rmsDb = juce::Decibels::gainToDecibels (out.getRMSLevel (0, 0, out.getNumSamples()));
        EXPECT_NEAR (rmsDb, -30.0f - 13.76f, 1.5f);
    }
}

TEST (Vst3HostAudio, HumLevelFollowsTheParameter)
{
    auto quiet = Vst3Host::create (kRate, kBlock);
    auto loud = Vst3Host::create (kRate, kBlock);
    ASSERT_TRUE (quiet != nullptr && loud != nullptr);
    cleanHum (*quiet);
    cleanHum (*loud);
    setPlain (*quiet, "Hum Level 1", -40.0f, -60.0f, 0.0f);
    setPlain (*loud, "Hum Level 1", -20.0f, -60.0f, 0.0f);

    // A 20 dB step in the parameter must move the 50 Hz line by 20 dB within 0.05 dB.
    const auto difference = lineDb (render (*loud, 2, 1.5), 0, 50.0) - lineDb (render (*quiet, 2, 1.5), 0, 50.0);
    EXPECT_NEAR (difference, 20.0, 0.05);
}

TEST (Vst3HostAudio, MidSideRoutingPutsLaneTwoOnTheSide)
{
    auto plugin = Vst3Host::create (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    cleanHum (*plugin);
    setSwitch (*plugin, "Link", false);
    setSwitch (*plugin, "M/S Mode", true);
    setSwitch (*plugin, "Lane 1 Enable", false); // only the side lane makes hum

    const auto out = render (*plugin, 2, 1.5);
    // Every 97th sample is checked; L equal to minus R means the mid signal is zero.
    for (int i = 0; i < out.getNumSamples(); i += 97)
        ASSERT_NEAR (out.getSample (0, i), -out.getSample (1, i), 1e-6f) << "side only: L = -R at " << i;
    EXPECT_GT (lineDb (out, 0, 50.0), -70.0);
}

TEST (Vst3HostAudio, MasterBypassPassesTheInputBitExactly)
{
    auto plugin = Vst3Host::create (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    setSwitch (*plugin, "Master Bypass", true);
    setPlain (*plugin, "In Gain 1", 12.0f, -12.0f, 12.0f);

    const auto input = [] (int c, int i) { return 0.3f * std::sin (0.01f * static_cast<float> (i) + static_cast<float> (c)); };
    const auto out = render (*plugin, 2, 1.0, input);
    // render kept exactly one second of one second, so offset is 48000 - 48000 = 0 and output
    // sample i matches input sample i.
    const auto offset = static_cast<int> (1.0 * kRate) - out.getNumSamples();

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (c, i), input (c, offset + i));
}

TEST (Vst3HostAudio, MonoLayoutRunsLaneOneOnly)
{
    auto plugin = Vst3Host::create (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    // Resources are released before the layout changes, then prepared again at the same rate and
    // block size.
    plugin->releaseResources();

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (plugin->setBusesLayout (mono));
    plugin->prepareToPlay (kRate, kBlock);

    cleanHum (*plugin);
    setSwitch (*plugin, "Link", false);
    setSwitch (*plugin, "Lane 2 Enable", true);
    setSwitch (*plugin, "Lane 1 Enable", false); // lane 2 alone would be silent: it does not run in mono

    const auto out = render (*plugin, 1, 1.0);
    // Exactly zero: with lane 1 off and lane 2 not running in mono, nothing reaches the output.
    EXPECT_EQ (out.getMagnitude (0, 0, out.getNumSamples()), 0.0f);
}
