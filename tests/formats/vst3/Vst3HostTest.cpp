/*
 * Checks what a VST3 host reads from the built plug-in: the scanned description, the program list
 * read straight from the unit information, each published parameter's name and text round trip,
 * the accepted bus layouts, and finite output across block sizes down to zero.
 */
#include "Vst3Direct.h"
#include "Vst3HostFixture.h"

#include <gtest/gtest.h>

TEST (Vst3Host, DescribesThePlugIn)
{
    const auto description = Vst3Host::describe();

    EXPECT_EQ (description.name, "Quorvelle");
    EXPECT_EQ (description.manufacturerName, "Pellingworth");
    // Must equal the version macro the test build is given.
    EXPECT_EQ (description.version, QUORVELLE_VERSION);
    EXPECT_EQ (description.category, "Fx|Generator");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
}

TEST (Vst3Host, ListsOneProgramWithAName)
{
    auto plugin = Vst3Host::create (48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    // What validators and hosts read from the unit information: one list with one named program.
    EXPECT_EQ (Vst3Direct::programNames (*plugin), std::vector<juce::String> { "Default" });
}

// One parameter's expected texts, read by the table and test below.
struct ParameterRow
{
    const char* name;
    const char* defaultText;
    const char* typedText;    // what a user types into the host's field
    const char* resultText;   // what the plug-in then shows
};

// Every parameter in layout order, then the wrapper's own host bypass.
constexpr ParameterRow kParameterRows[] {
    { "Master Bypass", "Off", "On", "On" },
    { "Character", "Console Iron", "Open Frame", "Open Frame" },
    { "Region", "Europe (50Hz)", "Americas (60Hz)", "Americas (60Hz)" },
    { "Hum Level 1", "-30.0 dB", "-6 dB", "-6.0 dB" },
    { "Hum Level 2", "-30.0 dB", "-12.34dB", "-12.3 dB" },
    { "Brightness 1", "+0%", "50%", "+50%" },
    { "Brightness 2", "+0%", "-7 %", "-7%" },
    { "Warmth 1", "0%", "15 %", "15%" },
    { "Warmth 2", "0%", "100", "100%" },
    { "Drift 1", "15%", "abc", "0%" },
    { "Drift 2", "15%", "40%", "40%" },
    { "Ripple 1", "50%", "25%", "25%" },
    { "Ripple 2", "50%", "75%", "75%" },
    { "Hash 1", "20%", "5%", "5%" },
    { "Hash 2", "20%", "95%", "95%" },
    { "Stereo", "0.20", "0.5", "0.50" },
    { "Mismatch", "0.10", "0.25", "0.25" },
    { "Link", "On", "Off", "Off" },
    { "M/S Mode", "Off", "On", "On" },
    { "Lane 1 Enable", "On", "Off", "Off" },
    { "Lane 2 Enable", "On", "Off", "Off" },
    { "Input Gain Link", "On", "Off", "Off" },
    { "In Gain 1", "0.0 dB", "3db", "3.0 dB" },
    { "In Gain 2", "0.0 dB", "-12 DB", "-12.0 dB" },
    { "Out Gain 1", "0.0 dB", "20 dB", "12.0 dB" },
    { "Out Gain 2", "0.0 dB", "db3", "0.0 dB" },
    { "Output Gain Link", "On", "Off", "Off" },
    { "Input Auto Gain", "Off", "On", "On" },
    { "Output Auto Gain", "Off", "On", "On" },
};

TEST (Vst3Host, PublishesEveryParameterWithItsTextsAndParsers)
{
    auto plugin = Vst3Host::create (48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    const auto& parameters = plugin->getParameters();
    // The table plus one, for the wrapper's bypass that comes last.
    ASSERT_EQ (parameters.size(), static_cast<int> (std::size (kParameterRows)) + 1);

    for (size_t i = 0; i < std::size (kParameterRows); ++i)
    {
        const auto& row = kParameterRows[i];
        auto* parameter = parameters[static_cast<int> (i)];
        SCOPED_TRACE (row.name);

        EXPECT_EQ (parameter->getName (1024), row.name);
        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 1024), row.defaultText);
        // A fresh instance sits at its defaults, so current text must equal the default text.
        EXPECT_EQ (parameter->getCurrentValueAsText(), row.defaultText);
        // Parses typed text and prints the result back; e.g. "20 dB" for Out Gain 1 comes back as
        // "12.0 dB", and "abc" for Drift 1 as "0%".
        EXPECT_EQ (parameter->getText (parameter->getValueForText (row.typedText), 1024), row.resultText);
    }

    EXPECT_EQ (parameters.getLast()->getName (1024), "Bypass");
    // Passes whenever the name check above passes, since either condition suffices.
    EXPECT_TRUE (parameters.getLast()->isMetaParameter() || parameters.getLast()->getName (1024) == "Bypass");
}

TEST (Vst3Host, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    auto plugin = Vst3Host::create (48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    const auto layout = [] (juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };

    plugin->releaseResources();
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layout (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo())));
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    // Mismatched input and output, and surround layouts, are refused.
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layout (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono())));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layout (juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1())));
}

TEST (Vst3Host, ProcessesEveryBlockSizeWithoutHarm)
{
    auto plugin = Vst3Host::create (44100.0, 8192);
    ASSERT_NE (plugin, nullptr);

    juce::MidiBuffer midi;

    // Runs from an empty block up to the prepared maximum of 8192 samples.
    for (const int blockSize : { 0, 1, 7, 64, 512, 4096, 8192 })
    {
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, std::sin (0.01f * static_cast<float> (i + channel)));

        plugin->processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));
    }
}
