/*
 * makeCases builds a table of named settings and sample rates; render seeds a fresh processor
 * through its state tree, applies the settings in order, prepares it and drives silence through it
 * in varying block sizes, keeping the last frames before each stretch boundary. The test then
 * either rewrites the reference file named after the case or compares the summed energy of the
 * difference with that of the reference. Case names serve both as gtest names and as file stems.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Guards the sound while its code is reworked for speed: each case renders ten seconds of the whole plug-in
// (silent input, a fixed seed, uneven host blocks) and compares short stretches spread over the render with
// the samples stored in tests/engine/core/fingerprints. The difference must stay 100 dB below the hum.
//
// To store new fingerprints after a deliberate change of sound:
//   QUORVELLE_WRITE_FINGERPRINTS=1 quorvelle_core_tests --gtest_filter='*SoundFingerprint*'

using namespace pellingworth::quorvelle;

namespace
{
constexpr double kRenderSeconds = 10.0;
constexpr int kStretches = 20;      // one every half second
constexpr int kStretchFrames = 128; // stereo frames stored per stretch
constexpr uint32_t kSeed = 0x51c0ffeeu;
// Ceiling on the difference energy relative to the reference energy, in dB; the comparison is
// strict.
constexpr double kToleranceDb = -100.0;

// Host blocks vary so that a result tied to the block size shows up.
constexpr std::array<int, 7> kBlockPattern { 512, 480, 37, 1024, 1, 256, 999 };
// prepareToPlay and the buffer both use this size, so no pattern entry may exceed it.
constexpr int kMaxBlock = 1024;

using Settings = std::vector<std::pair<const char*, float>>;

// name is both the test name suffix and the file stem, so it must be unique and hold only letters,
// digits and underscores.
struct FingerprintCase
{
    std::string name;
    double rate;
    Settings settings;
};

// Every optional component off, so a case can switch on exactly one.
Settings bareWith (Settings extra)
{
    // render applies pairs in order, so an entry in extra for an id zeroed here is set after the
    // zero and wins.
    Settings settings { { "driftAmount1", 0.0f }, { "rippleAmount1", 0.0f }, { "hashAmount1", 0.0f },
                        { "stereoSpread", 0.0f }, { "mismatchAmount", 0.0f } };
    settings.insert (settings.end(), extra.begin(), extra.end());
    return settings;
}

enum class LaneMode { linked, leftRight, midSide };

Settings allOn (LaneMode mode)
{
    Settings settings { { "character", 1.0f }, { "region", 1.0f }, { "warmth1", 0.6f }, { "brightness1", 0.4f },
                        { "driftAmount1", 1.0f }, { "rippleAmount1", 1.0f }, { "hashAmount1", 1.0f },
                        { "stereoSpread", 1.0f }, { "mismatchAmount", 1.0f }, { "humLevel1", -12.0f },
                        { "inGain1", 3.0f }, { "outGain1", -2.0f } };
    // The split values go in front, so render sets link and msMode before the lane-1 values that
    // follow.
    if (mode != LaneMode::linked)
    {
        // Unlinked, lane 2 differs in every lane value.
        const Settings split { { "link", 0.0f }, { "msMode", mode == LaneMode::midSide ? 1.0f : 0.0f },
                               { "outGainLink", 0.0f }, { "outGain2", 4.0f }, { "humLevel2", -20.0f },
                               { "warmth2", 0.2f }, { "brightness2", -0.7f }, { "driftAmount2", 0.5f },
                               { "rippleAmount2", 0.3f }, { "hashAmount2", 0.7f } };
        settings.insert (settings.begin(), split.begin(), split.end());
    }
    return settings;
}

std::vector<FingerprintCase> makeCases()
{
    // Six character/region cases, nine single-component cases and nine all-on cases over three
    // lane modes and three rates: 24 in all.
    std::vector<FingerprintCase> cases;

    const char* characters[] { "ConsoleIron", "PsuBuzz", "OpenFrame" };
    const char* regions[] { "50Hz", "60Hz" };
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            cases.push_back ({ std::string (characters[c]) + "_" + regions[r], 48000.0,
                               { { "character", static_cast<float> (c) }, { "region", static_cast<float> (r) } } });

    // HarmonicsAlone adds nothing, so it renders with every optional component off.
    const std::pair<const char*, Settings> alone[] {
        { "HarmonicsAlone", {} },
        { "DriftAlone", { { "driftAmount1", 1.0f } } },
        { "RippleAlone", { { "rippleAmount1", 1.0f } } },
        { "HashAlone", { { "hashAmount1", 1.0f } } },
        { "SpreadAlone", { { "stereoSpread", 1.0f } } },
        { "MismatchAlone", { { "mismatchAmount", 1.0f } } },
        { "WarmthAlone", { { "warmth1", 1.0f } } },
        { "BrightAlone", { { "brightness1", 1.0f } } },
        { "DarkAlone", { { "brightness1", -1.0f } } },
    };
    for (const auto& [name, extra] : alone)
        cases.push_back ({ name, 48000.0, bareWith (extra) });

    const std::pair<const char*, LaneMode> modes[] { { "Linked", LaneMode::linked },
                                                     { "LeftRight", LaneMode::leftRight },
                                                     { "MidSide", LaneMode::midSide } };
    const std::pair<const char*, double> rates[] { { "44k", 44100.0 }, { "48k", 48000.0 }, { "96k", 96000.0 } };
    for (const auto& [modeName, mode] : modes)
        for (const auto& [rateName, rate] : rates)
            cases.push_back ({ std::string ("AllOn") + modeName + "_" + rateName, rate, allOn (mode) });

    return cases;
}

/** The stored stretches of one render, interleaved left/right. */
std::vector<float> render (const FingerprintCase& fingerprintCase)
{
    QuorvelleAudioProcessor processor;
    auto& core = processor.getCore();
    // The seed goes in through the state tree, and that tree must be accepted, before any setting
    // is applied.
    auto state = core.getStateTree();
    state.setProperty (QuorvelleCore::masterSeedProperty, static_cast<juce::int64> (kSeed), nullptr);
    EXPECT_TRUE (core.setStateTree (state));

    for (const auto& [id, value] : fingerprintCase.settings)
        ProcessorHarness::setPlain (processor, id, value);

    processor.prepareToPlay (fingerprintCase.rate, kMaxBlock);

    // At 48 kHz this is 480000 frames with a spacing of 24000; at 44.1 kHz 441000 and 22050, both
    // dividing evenly by 20.
    const auto total = static_cast<int> (kRenderSeconds * fingerprintCase.rate);
    const int spacing = total / kStretches;
    std::vector<float> stored;
    stored.reserve (static_cast<size_t> (kStretches * kStretchFrames * 2));

    juce::AudioBuffer<float> buffer (2, kMaxBlock);
    juce::MidiBuffer midi;
    size_t nextBlock = 0;

    for (int position = 0; position < total;)
    {
        // Block sizes cycle through the pattern, cut down at the end so the render stops exactly
        // at total.
        const int n = std::min (kBlockPattern[nextBlock++ % kBlockPattern.size()], total - position);
        // The last argument asks the buffer to avoid reallocating, so resizing within the prepared
        // 1024 frames keeps its memory.
        buffer.setSize (2, n, false, false, true);
        // processBlock writes its output into the buffer, so it is cleared each block to feed
        // silence again.
        buffer.clear();
        processor.processBlock (buffer, midi);

        for (int i = 0; i < n; ++i)
        {
            // Only the last 128 frames of each spacing window are kept: at 48 kHz frames 23872 to
            // 23999, 47872 to 47999 and so on, twenty stretches of 256 floats, matching the
            // reserve above.
            const int sinceStretch = (position + i) % spacing;
            if (sinceStretch >= spacing - kStretchFrames)
            {
                stored.push_back (buffer.getSample (0, i));
                stored.push_back (buffer.getSample (1, i));
            }
        }
        position += n;
    }
    return stored;
}

juce::File fingerprintFile (const std::string& name)
{
    // References live in the source tree under QUORVELLE_SOURCE_DIR, so rewritten files are the
    // ones later runs read.
    return juce::File (QUORVELLE_SOURCE_DIR).getChildFile ("tests/engine/core/fingerprints").getChildFile (name + ".f32");
}

std::vector<float> readFingerprint (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // A missing or unreadable file yields an empty vector, which then fails the size check in the
    // test.
    if (! file.loadFileAsData (bytes))
        return {};

    juce::MemoryInputStream stream (bytes, false);
    std::vector<float> samples (bytes.getSize() / sizeof (float));
    for (auto& sample : samples)
        sample = stream.readFloat(); // little-endian
    return samples;
}

void writeFingerprint (const juce::File& file, const std::vector<float>& samples)
{
    juce::MemoryOutputStream stream;
    for (const float sample : samples)
        stream.writeFloat (sample); // little-endian
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithData (stream.getData(), stream.getDataSize()));
}

class SoundFingerprint : public ::testing::TestWithParam<FingerprintCase>
{
};
} // namespace

TEST_P (SoundFingerprint, RenderStaysWithinOneHundredDecibelsOfTheStoredOne)
{
    const auto& fingerprintCase = GetParam();
    const auto rendered = render (fingerprintCase);
    const auto file = fingerprintFile (fingerprintCase.name);

    // With the variable set to any value, the render replaces the reference and the case passes
    // without comparing.
    if (std::getenv ("QUORVELLE_WRITE_FINGERPRINTS") != nullptr)
    {
        writeFingerprint (file, rendered);
        return;
    }

    const auto reference = readFingerprint (file);
    // A size mismatch stops the case before the loop could index past the shorter vector.
    ASSERT_EQ (reference.size(), rendered.size()) << file.getFullPathName();

    double humEnergy = 0.0, differenceEnergy = 0.0;
    for (size_t i = 0; i < reference.size(); ++i)
    {
        humEnergy += static_cast<double> (reference[i]) * reference[i];
        const double difference = static_cast<double> (rendered[i]) - reference[i];
        differenceEnergy += difference * difference;
    }

    // A silent reference leaves nothing to measure the difference against, so it fails outright.
    ASSERT_GT (humEnergy, 0.0);
    // Identical renders give zero difference, and the floor keeps log10 finite. A difference
    // energy one ten-billionth of the reference energy lands at exactly -100 dB and fails, since
    // the check needs strictly less.
    const double relativeDb = 10.0 * std::log10 (std::max (differenceEnergy, 1.0e-300) / humEnergy);
    EXPECT_LT (relativeDb, kToleranceDb) << fingerprintCase.name;
}

// The lambda names each instance after its case, such as AllOnMidSide_96k.
INSTANTIATE_TEST_SUITE_P (Table, SoundFingerprint, ::testing::ValuesIn (makeCases()),
                          [] (const ::testing::TestParamInfo<FingerprintCase>& caseInfo) { return caseInfo.param.name; });
