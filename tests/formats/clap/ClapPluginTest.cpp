/*
 * Drives the plug-in's CLAP build through a test host and checks what a host would see. That
 * covers the entry and factory, the descriptor, the extensions, the audio ports, parameter ids,
 * info and texts, processing at several rates, host values in blocks and flushes, and state saving
 * and loading. The tests work through PluginInstance's calls, which stand in for the host's, plus
 * the host's pump to run main-thread work. Link starts on, so lane-1 values are mirrored to lane
 * 2. Several tests check when that mirror happens, what it reports to the host and what a saved
 * state then holds.
 */
#include "ClapTestHost.h"

#include "engine/core/ParameterIds.h"
#include "processor/PluginConfig.h"
#include "processor/QuorvelleAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace quorvelle_clap_test;
namespace config = pellingworth::quorvelle::config;
namespace q = pellingworth::quorvelle;

namespace
{
// Each sample is 0.25 × sin(2π·f·i / rate), so it stays well inside ±1; at 440 Hz and 48 kHz one
// period lasts about 109 samples.
std::vector<float> sine (size_t numSamples, double frequencyHz, double sampleRate)
{
    std::vector<float> samples (numSamples);

    for (size_t i = 0; i < numSamples; ++i)
        samples[i] = static_cast<float> (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * frequencyHz * static_cast<double> (i) / sampleRate));

    return samples;
}

// Maps a processor index to the CLAP id the host sees, via the parameter's string id.
clap_id idOf (q::ParamIndex index)
{
    return expectedParameterId (q::parameterId (index));
}

const clap_plugin_params& paramsOf (const PluginInstance& instance)
{
    return *instance.extension<clap_plugin_params> (kExtParams);
}

/** Moves a few parameters away from their defaults, through the host's own events. */
void changeSomeParameters (PluginInstance& instance)
{
    InputEvents in;
    in.addValue (idOf (q::ParamIndex::link), 0.0);
    in.addValue (idOf (q::ParamIndex::humLevel1), -18.5);
    in.addValue (idOf (q::ParamIndex::humLevel2), -42.0);
    in.addValue (idOf (q::ParamIndex::character), 2.0);
    in.addValue (idOf (q::ParamIndex::outGain2), 3.3);
    in.addValue (idOf (q::ParamIndex::msMode), 1.0);
    // A flush applies the values without an active instance or a process call; the output events
    // are thrown away.
    paramsOf (instance).flush (instance.get(), in.raw(), OutputEvents().raw());
}

std::vector<double> allValues (const PluginInstance& instance)
{
    // Values come in kParameterIds order, so two instances compare element by element.
    std::vector<double> values;

    for (const auto* id : q::kParameterIds)
        values.push_back (instance.value (expectedParameterId (id)));

    return values;
}
} // namespace

TEST (ClapEntry, DeclaresClap127AndAnswersOnlyThePluginFactory)
{
    const auto& entry = ClapModule::get().entry();

    // The declared CLAP version must be exactly 1.2.7.
    EXPECT_EQ (entry.clap_version.major, 1u);
    EXPECT_EQ (entry.clap_version.minor, 2u);
    EXPECT_EQ (entry.clap_version.revision, 7u);
    // Only the plug-in factory is answered; the preset-discovery id and the empty id both get
    // null.
    EXPECT_NE (entry.get_factory ("clap.plugin-factory"), nullptr);
    EXPECT_EQ (entry.get_factory ("clap.preset-discovery-factory/2"), nullptr);
    EXPECT_EQ (entry.get_factory (""), nullptr);
}

TEST (ClapEntry, DescriptorCarriesTheProductIdentity)
{
    const auto& factory = ClapModule::get().factory();
    ASSERT_EQ (factory.get_plugin_count (&factory), 1u);
    // Index 1 is one past the only plug-in, so it has no descriptor.
    EXPECT_EQ (factory.get_plugin_descriptor (&factory, 1), nullptr);

    const auto& d = *factory.get_plugin_descriptor (&factory, 0);
    EXPECT_EQ (d.clap_version.major, 1u);
    EXPECT_STREQ (d.id, "com.pellingworth.quorvelle");
    EXPECT_STREQ (d.name, "Quorvelle");
    EXPECT_STREQ (d.description, "Quorvelle");
    EXPECT_STREQ (d.vendor, "Pellingworth");
    EXPECT_STREQ (d.version, QUORVELLE_VERSION);
    EXPECT_STREQ (d.url, config::kWebsite);
    EXPECT_STREQ (d.manual_url, "");
    EXPECT_STREQ (d.support_url, "");

    std::vector<std::string> features;
    // The features array ends at a null pointer.
    for (auto* const* f = d.features; *f != nullptr; ++f)
        features.emplace_back (*f);

    EXPECT_EQ (features, (std::vector<std::string> { "effect", "generator", "utility" }));
}

TEST (ClapEntry, UnknownIdCreatesNothingAndPrintsTheWarning)
{
    const auto& factory = ClapModule::get().factory();
    TestHost host;

    testing::internal::CaptureStdout();
    // A foreign plug-in id creates nothing, and the exact warning text is printed on stdout.
    const auto* plugin = factory.create_plugin (&factory, host.raw(), "com.example.other");
    const auto printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ (plugin, nullptr);
    EXPECT_EQ (printed, "Warning: CLAP asked for plugin_id 'com.example.other' and JuceCLAPWrapper ID is "
                        "'com.pellingworth.quorvelle'\n");
}

TEST (ClapPlugin, OffersTheExtensionsHostsAskFor)
{
    TestHost host;
    PluginInstance instance (host);

    for (const auto* id : { kExtAudioPorts, kExtParams, kExtState, kExtLatency, kExtTail, kExtRender, kExtTrackInfo,
                            kExtTrackInfoCompat, kExtNotePorts, kExtNoteName, kExtTimerSupport, kExtGui })
        EXPECT_NE (instance.get()->get_extension (instance.get(), id), nullptr) << id;

    // Audio-ports configs are not offered, and latency, tail, note ports and note names all report
    // zero.
    EXPECT_EQ (instance.get()->get_extension (instance.get(), "clap.audio-ports-config"), nullptr);
    EXPECT_EQ (instance.extension<clap_plugin_latency> (kExtLatency)->get (instance.get()), 0u);
    EXPECT_EQ (instance.extension<clap_plugin_tail> (kExtTail)->get (instance.get()), 0u);
    EXPECT_EQ (instance.extension<clap_plugin_note_ports> (kExtNotePorts)->count (instance.get(), true), 0u);
    EXPECT_EQ (instance.extension<clap_plugin_note_ports> (kExtNotePorts)->count (instance.get(), false), 0u);
    EXPECT_EQ (instance.extension<clap_plugin_note_name> (kExtNoteName)->count (instance.get()), 0u);

    const auto& render = *instance.extension<clap_plugin_render> (kExtRender);
    EXPECT_FALSE (render.has_hard_realtime_requirement (instance.get()));
    EXPECT_TRUE (render.set (instance.get(), CLAP_RENDER_OFFLINE));
    EXPECT_TRUE (render.set (instance.get(), CLAP_RENDER_REALTIME));
    // Only the two defined render modes are accepted; 7 is refused.
    EXPECT_FALSE (render.set (instance.get(), 7));

    // The message loop is driven by the host's timer and its descriptors.
    EXPECT_EQ (host.timers.size(), 1u);
    // Creating the instance registered one timer and some file descriptors with the host, through
    // which the message loop runs.
    EXPECT_FALSE (host.fds.empty());
}

TEST (ClapPlugin, HostWithoutTimerUnregisteringIsNotCalledThere)
{
    HostOptions options;
    // The host reports that it cannot unregister timers, so the plug-in must not try at teardown.
    options.timerUnregistering = false;
    TestHost host (options);

    {
        PluginInstance instance (host);
        EXPECT_EQ (host.timers.size(), 1u);
    }

    EXPECT_EQ (host.timers.size(), 1u); // nothing could unregister it, and nothing crashed trying
}

TEST (ClapPlugin, AudioPortsAreOneStereoPairProcessedInPlace)
{
    TestHost host;
    PluginInstance instance (host);
    const auto& ports = *instance.extension<clap_plugin_audio_ports> (kExtAudioPorts);

    for (const bool isInput : { true, false })
    {
        ASSERT_EQ (ports.count (instance.get(), isInput), 1u);
        clap_audio_port_info info {};
        ASSERT_TRUE (ports.get (instance.get(), 0, isInput, &info));
        EXPECT_FALSE (ports.get (instance.get(), 1, isInput, &info));
        // Queried again so the checked fields come from a successful call, not from whatever the
        // failed index-1 call left in info.
        ASSERT_TRUE (ports.get (instance.get(), 0, isInput, &info));
        EXPECT_STREQ (info.name, isInput ? "Input" : "Output");
        EXPECT_EQ (info.channel_count, 2u);
        EXPECT_STREQ (info.port_type, "stereo");
        EXPECT_EQ (info.flags, static_cast<uint32_t> (CLAP_AUDIO_PORT_IS_MAIN));
        // Each port names itself as its in-place pair.
        EXPECT_EQ (info.in_place_pair, info.id);
    }
}

TEST (ClapPlugin, ParametersAreNumberedByTheHashOfTheirIds)
{
    TestHost host;
    PluginInstance instance (host);
    const auto& params = paramsOf (instance);

    ASSERT_EQ (params.count (instance.get()), static_cast<uint32_t> (q::kNumParameters));
    std::set<clap_id> seen;

    for (uint32_t i = 0; i < params.count (instance.get()); ++i)
    {
        clap_param_info info {};
        ASSERT_TRUE (params.get_info (instance.get(), i, &info));
        SCOPED_TRACE (q::kParameterIds[i]);

        // Parameter i's CLAP id is the expected id of kParameterIds[i]; the set catches any two
        // ids that collide.
        EXPECT_EQ (info.id, expectedParameterId (q::kParameterIds[i]));
        EXPECT_NE (info.id, kInvalidId);
        EXPECT_TRUE (seen.insert (info.id).second);
        EXPECT_GT (std::strlen (info.name), 0u);
        EXPECT_STREQ (info.module, "");
        EXPECT_LT (info.min_value, info.max_value);
        EXPECT_GE (info.default_value, info.min_value);
        EXPECT_LE (info.default_value, info.max_value);
        EXPECT_NE (info.flags & CLAP_PARAM_IS_AUTOMATABLE, 0u);
        // No parameter carries the bypass flag.
        EXPECT_EQ (info.flags & CLAP_PARAM_IS_BYPASS, 0u);
        // A fresh instance reports every parameter at its default.
        EXPECT_EQ (instance.value (info.id), info.default_value);
    }

    clap_param_info info {};
    // kNumParameters is one past the last index, and 12345 is no parameter's id; both lookups
    // fail.
    EXPECT_FALSE (params.get_info (instance.get(), q::kNumParameters, &info));
    double value = 0.0;
    EXPECT_FALSE (params.get_value (instance.get(), 12345u, &value));

    // Shape of the three kinds: a dB level, a choice and a switch.
    ASSERT_TRUE (params.get_info (instance.get(), static_cast<uint32_t> (q::ParamIndex::humLevel1), &info));
    // Hum level is continuous in dB from -60 to 0 with default -30; character is an enum whose
    // values reach 2; link is a stepped switch that defaults to 1, on.
    EXPECT_EQ (info.min_value, -60.0);
    EXPECT_EQ (info.max_value, 0.0);
    EXPECT_EQ (info.default_value, -30.0);
    EXPECT_EQ (info.flags & CLAP_PARAM_IS_STEPPED, 0u);
    ASSERT_TRUE (params.get_info (instance.get(), static_cast<uint32_t> (q::ParamIndex::character), &info));
    EXPECT_EQ (info.max_value, 2.0);
    EXPECT_NE (info.flags & CLAP_PARAM_IS_ENUM, 0u);
    ASSERT_TRUE (params.get_info (instance.get(), static_cast<uint32_t> (q::ParamIndex::link), &info));
    EXPECT_EQ (info.default_value, 1.0);
    EXPECT_NE (info.flags & CLAP_PARAM_IS_STEPPED, 0u);
}

TEST (ClapPlugin, ValueTextsComeFromTheProcessorAndRoundTrip)
{
    TestHost host;
    PluginInstance instance (host);
    const auto& params = paramsOf (instance);

    const auto text = [&] (clap_id id, double value)
    {
        // The buffer is kNameSize chars, and every conversion through this helper must succeed.
        char buffer[kNameSize] {};
        EXPECT_TRUE (params.value_to_text (instance.get(), id, value, buffer, sizeof (buffer)));
        return std::string (buffer);
    };

    EXPECT_EQ (text (idOf (q::ParamIndex::humLevel1), -30.0), "-30.0 dB");
    EXPECT_EQ (text (idOf (q::ParamIndex::brightness1), 0.12), "+12%");
    EXPECT_EQ (text (idOf (q::ParamIndex::region), 1.0), "Americas (60Hz)");

    double parsed = 0.0;
    EXPECT_TRUE (params.text_to_value (instance.get(), idOf (q::ParamIndex::outGain1), "-6.5 dB", &parsed));
    EXPECT_NEAR (parsed, -6.5, 1.0e-4);

    // Each parameter is shown at its minimum, quarter, half and maximum (for hum level: -60, -45,
    // -30 and 0 dB). The text is parsed back and shown again. Texts are compared rather than
    // values, because display rounding may not give back the exact number.
    for (uint32_t i = 0; i < params.count (instance.get()); ++i)
    {
        clap_param_info info {};
        params.get_info (instance.get(), i, &info);

        for (const auto fraction : { 0.0, 0.25, 0.5, 1.0 })
        {
            const auto value = info.min_value + fraction * (info.max_value - info.min_value);
            const auto shown = text (info.id, value);
            ASSERT_TRUE (params.text_to_value (instance.get(), info.id, shown.c_str(), &parsed)) << info.name << " " << shown;
            EXPECT_EQ (text (info.id, parsed), shown) << info.name;
        }
    }

    // A 4-byte buffer still succeeds, and the text is cut to fit with its terminator, so its
    // length is below 4.
    char tiny[4] {};
    EXPECT_TRUE (params.value_to_text (instance.get(), idOf (q::ParamIndex::humLevel1), -30.0, tiny, sizeof (tiny)));
    EXPECT_LT (std::strlen (tiny), sizeof (tiny));
    EXPECT_FALSE (params.value_to_text (instance.get(), 12345u, 0.0, tiny, sizeof (tiny)));
}

TEST (ClapPlugin, ProcessesEveryRateAndBlockSize)
{
    TestHost host;
    PluginInstance instance (host);

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        // Each rate is activated for blocks of up to 4096 samples.
        ASSERT_TRUE (instance.activate (rate, 4096));

        // Block sizes include 1, odd sizes and the 4096 maximum; every output sample must be
        // finite.
        for (const size_t blockSize : { 1u, 2u, 7u, 64u, 511u, 512u, 4096u })
        {
            auto left = sine (blockSize, 440.0, rate);
            auto right = sine (blockSize, 660.0, rate);
            ASSERT_EQ (instance.process (left, right), CLAP_PROCESS_CONTINUE);

            for (size_t i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i]));
        }

        // Reset, then deactivate, so the next rate starts from a fresh activation.
        instance.get()->reset (instance.get());
        instance.deactivate();
    }

    // A NaN sample rate and a zero block size are both refused.
    EXPECT_FALSE (instance.activate (std::nan (""), 512));
    EXPECT_FALSE (instance.activate (48000.0, 0));
}

TEST (ClapPlugin, HostValueReachesTheCoreBeforeTheBlockAndTheListenersOnTheMainThread)
{
    TestHost host;
    PluginInstance instance (host);
    ASSERT_TRUE (instance.activate (48000.0, 512));

    InputEvents in;
    in.addValue (idOf (q::ParamIndex::humLevel1), -12.0);
    OutputEvents out;
    auto left = sine (256, 100.0, 48000.0);
    auto right = left;
    ASSERT_EQ (instance.process (left, right, &in, &out), CLAP_PROCESS_CONTINUE);

    // The host's value is readable right after the block, before any main-thread work.
    EXPECT_NEAR (instance.value (idOf (q::ParamIndex::humLevel1)), -12.0, 1.0e-4);

    // With link on, the host hears of the partner's value in the same block, and never gets its own value back.
    ASSERT_EQ (out.events.size(), 1u);
    EXPECT_EQ (out.events[0].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ (out.events[0].id, idOf (q::ParamIndex::humLevel2));
    EXPECT_NEAR (out.events[0].value, -12.0, 1.0e-4);
    // The plug-in asked the host for a main-thread callback, where the listeners will hear the new
    // value.
    EXPECT_TRUE (host.callbackRequested);

    // On the main thread the listeners hear of it: the core mirrors lane 2 and the saved state holds both.
    host.pump();
    EXPECT_NEAR (instance.value (idOf (q::ParamIndex::humLevel2)), -12.0, 1.0e-4);
    const auto saved = instance.saveState();
    QuorvelleAudioProcessor reader;
    reader.setStateInformation (saved.data(), static_cast<int> (saved.size()));
    EXPECT_NEAR (reader.getCore().getFloatParameter ("humLevel1", 0.0f), -12.0f, 1.0e-4f);
    EXPECT_NEAR (reader.getCore().getFloatParameter ("humLevel2", 0.0f), -12.0f, 1.0e-4f);

    // A later block with no input reports nothing about lane 1: the host's own -12 never comes
    // back.
    OutputEvents later;
    ASSERT_EQ (instance.process (left, right, nullptr, &later), CLAP_PROCESS_CONTINUE);
    for (const auto& event : later.events)
        EXPECT_NE (event.id, idOf (q::ParamIndex::humLevel1));
}

TEST (ClapPlugin, AHostValueIsSavedEvenBeforeTheMainThreadCallback)
{
    TestHost host;
    PluginInstance instance (host);
    ASSERT_TRUE (instance.activate (48000.0, 512));

    InputEvents in;
    in.addValue (idOf (q::ParamIndex::warmth1), 0.7);
    auto left = sine (64, 100.0, 48000.0);
    auto right = left;
    ASSERT_EQ (instance.process (left, right, &in), CLAP_PROCESS_CONTINUE);

    // The state is saved before any pump, so it must come from values taken in the block itself.
    const auto saved = instance.saveState();
    QuorvelleAudioProcessor reader;
    reader.setStateInformation (saved.data(), static_cast<int> (saved.size()));
    EXPECT_NEAR (reader.getCore().getFloatParameter ("warmth1", 0.0f), 0.7f, 1.0e-5f);
}

TEST (ClapPlugin, HumLevelEventIsHeardInTheNextBlock)
{
    TestHost host;
    PluginInstance instance (host);
    // Blocks of 4800 samples at 48 kHz are 0.1 s each, so ten blocks give the level a second to
    // settle.
    ASSERT_TRUE (instance.activate (48000.0, 4800));

    const auto rms = [] (const std::vector<float>& samples)
    {
        double sum = 0.0;
        for (const auto s : samples)
            sum += static_cast<double> (s) * s;
        return std::sqrt (sum / static_cast<double> (samples.size()));
    };

    // Silence in: what comes out is the hum alone. Let the level settle at the default -30 dB first.
    std::vector<float> left, right;
    for (int block = 0; block < 10; ++block)
    {
        left.assign (4800, 0.0f);
        right.assign (4800, 0.0f);
        ASSERT_EQ (instance.process (left, right), CLAP_PROCESS_CONTINUE);
    }
    const auto before = rms (left);
    EXPECT_GT (before, 0.0);

    InputEvents in;
    in.addValue (idOf (q::ParamIndex::humLevel1), -10.0);
    OutputEvents out;
    left.assign (4800, 0.0f);
    right.assign (4800, 0.0f);
    // The event's block may still be moving towards the new level, so the level is measured in the
    // block after it.
    ASSERT_EQ (instance.process (left, right, &in, &out), CLAP_PROCESS_CONTINUE);
    left.assign (4800, 0.0f);
    right.assign (4800, 0.0f);
    ASSERT_EQ (instance.process (left, right), CLAP_PROCESS_CONTINUE);

    // From -30 to -10 dB is 20 dB, a tenfold rise in RMS; half a dB of slack is allowed.
    EXPECT_NEAR (20.0 * std::log10 (rms (left) / before), 20.0, 0.5) << "-30 dB to -10 dB";
}

TEST (ClapPlugin, FlushAppliesValuesWhileInactive)
{
    TestHost host;
    PluginInstance instance (host);

    InputEvents in;
    in.addValue (idOf (q::ParamIndex::character), 1.0);
    // The flush clamps 99 to the top of inGain1's range, which the check below expects to be 12
    // dB.
    in.addValue (idOf (q::ParamIndex::inGain1), 99.0); // beyond the range: clamped
    in.addValue (12345u, 1.0);                          // not ours: ignored
    OutputEvents out;
    paramsOf (instance).flush (instance.get(), in.raw(), out.raw());

    EXPECT_EQ (instance.value (idOf (q::ParamIndex::character)), 1.0);
    EXPECT_NEAR (instance.value (idOf (q::ParamIndex::inGain1)), 12.0, 1.0e-4);
}

TEST (ClapPlugin, StateRoundTripsThroughANewInstanceInSmallPieces)
{
    TestHost host;
    std::vector<char> saved;
    std::vector<double> values;

    {
        PluginInstance first (host);
        changeSomeParameters (first);
        values = allValues (first);
        // Saving through an output stream that takes 7 bytes at a time must give the same bytes as
        // one whole save.
        saved = first.saveState (7);
        EXPECT_EQ (saved, first.saveState());
    }

    TestHost otherHost;
    PluginInstance second (otherHost);
    // The state is loaded 5 bytes at a time into an instance of another host.
    ASSERT_TRUE (second.loadState (saved, 5));
    EXPECT_EQ (allValues (second), values);
    EXPECT_EQ (second.saveState(), saved);
    // One load asks the host once to rescan values and never marks the project dirty.
    EXPECT_EQ (otherHost.rescanValueRequests, 1);
    EXPECT_EQ (otherHost.markDirtyRequests, 0);
}

TEST (ClapPlugin, StateBytesAreThoseOfTheSharedProcessor)
{
    // The VST3 build hands the host exactly what the processor writes, so the processor stands in for it here.
    TestHost host;
    PluginInstance instance (host);
    changeSomeParameters (instance);
    const auto clapBytes = instance.saveState();

    QuorvelleAudioProcessor processor;
    processor.setStateInformation (clapBytes.data(), static_cast<int> (clapBytes.size()));
    juce::MemoryBlock processorBytes;
    processor.getStateInformation (processorBytes);
    // The CLAP bytes, loaded into a bare processor and saved again, come out identical.
    EXPECT_EQ (std::vector<char> (processorBytes.begin(), processorBytes.end()), clapBytes);

    // And the other way: a state the processor wrote is taken whole by the CLAP build.
    auto* character = processor.getValueTreeState().getParameter ("character");
    character->setValueNotifyingHost (character->convertTo0to1 (1.0f));
    processor.getStateInformation (processorBytes);
    const std::vector<char> fromProcessor (processorBytes.begin(), processorBytes.end());

    TestHost otherHost;
    PluginInstance other (otherHost);
    ASSERT_TRUE (other.loadState (fromProcessor));
    EXPECT_EQ (other.value (idOf (q::ParamIndex::character)), 1.0);
    // The -18.5 dB from changeSomeParameters came through the processor's state as well.
    EXPECT_NEAR (other.value (idOf (q::ParamIndex::humLevel1)), -18.5, 1.0e-4);
    EXPECT_EQ (other.saveState(), fromProcessor);
}

TEST (ClapPlugin, EmptyAndGarbageStatesAreRefusedAndChangeNothing)
{
    TestHost host;
    PluginInstance instance (host);
    changeSomeParameters (instance);
    const auto before = allValues (instance);
    const auto good = instance.saveState();

    // Seeded with 7, so the garbage bytes are the same on every run; each byte is the low 8 bits
    // of one draw.
    std::mt19937 random (7);
    std::vector<char> garbage (4096);
    for (auto& byte : garbage)
        byte = static_cast<char> (random());

    // Empty bytes, random bytes, the first half of a good state, and 100000 bytes of 0xff must
    // each fail to load and leave every value as it was.
    const std::vector<std::vector<char>> refused {
        {},
        garbage,
        std::vector<char> (good.begin(), good.begin() + static_cast<std::ptrdiff_t> (good.size() / 2)),
        std::vector<char> (100000, '\xff'),
    };

    for (const auto& bytes : refused)
    {
        EXPECT_FALSE (instance.loadState (bytes)) << bytes.size();
        EXPECT_EQ (allValues (instance), before);
    }

    // A stream whose read reports -1 makes the load fail.
    clap_istream failing { nullptr, [] (const clap_istream*, void*, uint64_t) -> int64_t { return -1; } };
    EXPECT_FALSE (instance.extension<clap_plugin_state> (kExtState)->load (instance.get(), &failing));

    // A stream that accepts 0 bytes per write makes the save fail, and the values stay as they
    // were.
    clap_ostream full { nullptr, [] (const clap_ostream*, const void*, uint64_t) -> int64_t { return 0; } };
    EXPECT_FALSE (instance.extension<clap_plugin_state> (kExtState)->save (instance.get(), &full));
    EXPECT_EQ (allValues (instance), before);
}

TEST (ClapPlugin, ManyInstancesComeAndGo)
{
    for (int round = 0; round < 12; ++round)
    {
        TestHost hostA, hostB;
        PluginInstance a (hostA);
        PluginInstance b (hostB);
        ASSERT_TRUE (a.activate (44100.0, 64));
        ASSERT_TRUE (b.activate (96000.0, 128));

        auto left = sine (64, 50.0, 44100.0);
        auto right = left;
        EXPECT_EQ (a.process (left, right), CLAP_PROCESS_CONTINUE);
        EXPECT_EQ (b.process (left, right), CLAP_PROCESS_CONTINUE);
        // Only the first round also pumps host A's message loop; the others just build, process
        // and tear down.
        hostA.pumpFor (round == 0 ? 50 : 0);
    }
}

// A state the host saves right after a flush or a block holds each linked pair equal, as it plays.
TEST (ClapPlugin, AStateSavedRightAfterHostValuesHoldsLinkedPairsEqual)
{
    struct Row
    {
        const char* name;
        // The row's values go in through process when this is set, and through a flush otherwise;
        // each value gets its own event list and call.
        bool inBlock;
        std::vector<std::pair<q::ParamIndex, double>> values;
        q::ParamIndex partner;
        double expected;
    };

    // The last row switches link off, moves lane 1's drift to 0.6, then switches link on again, so
    // lane 2's drift must already be 0.6 in a state saved straight after.
    const Row rows[] {
        { "lane 1 in a flush", false, { { q::ParamIndex::humLevel1, -12.0 } }, q::ParamIndex::humLevel2, -12.0 },
        { "lane 2 in a block", true, { { q::ParamIndex::warmth2, 0.7 } }, q::ParamIndex::warmth1, 0.7 },
        { "gain in a block", true, { { q::ParamIndex::inGain1, 6.0 } }, q::ParamIndex::inGain2, 6.0 },
        { "link switched on in a flush", false,
          { { q::ParamIndex::link, 0.0 }, { q::ParamIndex::driftAmount1, 0.6 }, { q::ParamIndex::link, 1.0 } },
          q::ParamIndex::driftAmount2, 0.6 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        TestHost host;
        PluginInstance instance (host);
        ASSERT_TRUE (instance.activate (48000.0, 512));

        for (const auto& [index, value] : row.values)
        {
            InputEvents in;
            in.addValue (idOf (index), value);

            if (row.inBlock)
            {
                std::vector<float> left (64, 0.0f), right (64, 0.0f);
                ASSERT_EQ (instance.process (left, right, &in), CLAP_PROCESS_CONTINUE);
            }
            else
            {
                paramsOf (instance).flush (instance.get(), in.raw(), OutputEvents().raw());
            }
        }

        const auto saved = instance.saveState();
        QuorvelleAudioProcessor reader;
        reader.setStateInformation (saved.data(), static_cast<int> (saved.size()));
        // Each row's partner must hold the expected value in a state saved with no pump in
        // between.
        EXPECT_NEAR (reader.getCore().getFloatParameter (q::parameterId (row.partner), 0.0f), row.expected, 1.0e-4);
    }
}

/** An instance that got one block in which lane 1 moved to -20 dB unlinked and then the link was switched on:
    lane 2 follows on the main thread, as a gesture of the plug-in's own. */
class LinkSwitchedOnAfterLaneOneMoved : public ::testing::Test
{
protected:
    // One block carries three events in order: link off, lane 1 to -20 dB, link on. Lane 2 then
    // follows on the main thread, as a gesture of the plug-in's own.
    void SetUp() override
    {
        ASSERT_TRUE (instance.activate (48000.0, 512));
        InputEvents apart;
        apart.addValue (idOf (q::ParamIndex::link), 0.0);
        apart.addValue (idOf (q::ParamIndex::humLevel1), -20.0);
        apart.addValue (idOf (q::ParamIndex::link), 1.0);
        ASSERT_EQ (instance.process (left, right, &apart), CLAP_PROCESS_CONTINUE);
    }

    TestHost host;
    PluginInstance instance { host };
    std::vector<float> left = std::vector<float> (64, 0.0f);
    std::vector<float> right = std::vector<float> (64, 0.0f);
};

// Within one block, the last value event of each parameter is the value it holds (and plays) afterwards.
TEST_F (LinkSwitchedOnAfterLaneOneMoved, TheLastValueOfABlockIsTheValueHeldAfterIt)
{
    // After the pump, lane 2's follow-up events are queued and go out with the next block's
    // output.
    host.pumpFor (100); // lane 2 has followed; its events wait for the next block

    InputEvents next;
    next.addValue (idOf (q::ParamIndex::humLevel1), -19.0);
    OutputEvents out;
    ASSERT_EQ (instance.process (left, right, &next, &out), CLAP_PROCESS_CONTINUE);

    // Counts lane 2's gesture begins minus ends, and keeps the last value event sent for it.
    int open = 0;
    double last = 0.0;

    for (const auto& event : out.events)
    {
        if (event.id != idOf (q::ParamIndex::humLevel2))
            continue;

        open += event.type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? 1 : event.type == CLAP_EVENT_PARAM_GESTURE_END ? -1 : 0;
        if (event.type == CLAP_EVENT_PARAM_VALUE)
            last = event.value;
    }

    EXPECT_EQ (open, 0) << "gestures balanced";
    // Lane 2's last value is -19, lane 1's new value in this block, not the -20 from the earlier
    // follow-up.
    EXPECT_NEAR (last, -19.0, 1.0e-4);
    EXPECT_NEAR (instance.value (idOf (q::ParamIndex::humLevel2)), -19.0, 1.0e-4);
}

// The partner's gesture begins with a call into the host; a block that moves lane 1 right then must win.
TEST_F (LinkSwitchedOnAfterLaneOneMoved, AMirrorsOwnWriteNeverLeads)
{
    bool moved = false;
    // Runs once, when the plug-in asks the host for a flush. The host then processes a block that
    // moves lane 1 to -5 dB in the middle of the mirror's gesture.
    host.onFlushRequested = [&]
    {
        if (moved)
            return;

        moved = true;
        InputEvents automation;
        automation.addValue (idOf (q::ParamIndex::humLevel1), -5.0);
        instance.process (left, right, &automation);
    };

    host.pumpFor (200);
    // The hook is cleared, then the pump continues, so everything still pending finishes.
    host.onFlushRequested = nullptr;
    host.pumpFor (100);

    ASSERT_TRUE (moved);
    EXPECT_NEAR (instance.value (idOf (q::ParamIndex::humLevel1)), -5.0, 1.0e-4);
    // Both lanes end at the block's -5; the mirror's earlier -20 did not overwrite them.
    EXPECT_NEAR (instance.value (idOf (q::ParamIndex::humLevel2)), -5.0, 1.0e-4);
}

// The plug-in set Hum Level 2 to -60 dB itself (following lane 1 when Link came on); after loading an unlinked
// state the host flushes Hum Level 2 below its range on the main thread: it lands on -60 dB, and what the host
// reads is what a save holds and what a load of that save gives back.
TEST (ClapPlugin, AHostValueAfterALoadHoldsWhenItEqualsWhatThePlugInSetBefore)
{
    TestHost host;
    PluginInstance instance (host);
    ASSERT_TRUE (instance.activate (48000.0, 512));

    InputEvents unlink;
    unlink.addValue (idOf (q::ParamIndex::link), 0.0);
    paramsOf (instance).flush (instance.get(), unlink.raw(), OutputEvents().raw());
    // Saved with link off and both hum levels at their -30 dB default.
    const auto unlinked = instance.saveState();

    InputEvents linkAfterLaneOne;
    linkAfterLaneOne.addValue (idOf (q::ParamIndex::humLevel1), -60.0);
    linkAfterLaneOne.addValue (idOf (q::ParamIndex::link), 1.0);
    paramsOf (instance).flush (instance.get(), linkAfterLaneOne.raw(), OutputEvents().raw());
    host.pumpFor (100);
    // Lane 1 at -60 with link switched on after it, so after the pump lane 2 sits at -60, set by
    // the plug-in.
    ASSERT_NEAR (instance.value (idOf (q::ParamIndex::humLevel2)), -60.0, 1.0e-4) << "lane 2 followed";

    ASSERT_TRUE (instance.loadState (unlinked));
    ASSERT_NEAR (instance.value (idOf (q::ParamIndex::humLevel2)), -30.0, 1.0e-4);

    InputEvents below;
    // -100 is below the range, so it clamps to -60, the same value the plug-in set before the
    // load, and it is still taken.
    below.addValue (idOf (q::ParamIndex::humLevel2), -100.0);
    paramsOf (instance).flush (instance.get(), below.raw(), OutputEvents().raw());
    host.pumpFor (100);

    EXPECT_NEAR (instance.value (idOf (q::ParamIndex::humLevel2)), -60.0, 1.0e-4);
    EXPECT_NEAR (instance.value (idOf (q::ParamIndex::humLevel1)), -30.0, 1.0e-4) << "unlinked";

    // What the host reads now must be what a save holds and what a fresh instance loads from it;
    // saving must change nothing.
    const auto read = allValues (instance);
    const auto saved = instance.saveState();
    TestHost otherHost;
    PluginInstance reloaded (otherHost);
    ASSERT_TRUE (reloaded.loadState (saved));
    EXPECT_EQ (allValues (reloaded), read);
    EXPECT_EQ (allValues (instance), read) << "saving changed nothing";
}
