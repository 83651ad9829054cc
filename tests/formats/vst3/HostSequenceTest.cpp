// Seeded sequences of what a host does to the built bundles with the window closed: values from its message
// thread and from its audio thread (the links among them), saves and restores. The same steps and checks as
// the window's sequence test (tests/sequence), through JUCE's VST3 hosting and through the CLAP test host,
// which hands every value over on the audio thread, as CLAP asks of an active plug-in.

#include "ClapTestHost.h"
#include "Vst3Direct.h"
#include "Vst3HostFixture.h"
#include "sequence/SequenceModel.h"

#include <gtest/gtest.h>

#include <thread>

using namespace quorvelle_sequence;
using pellingworth::quorvelle::kParameters;
using pellingworth::quorvelle::ParamKind;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

/** One instance of a built bundle, as the sequence sees it. */
class HostedInstance
{
public:
    virtual ~HostedInstance() = default;

    /** Every value as the host reads it, normalised. */
    virtual Values read() = 0;
    /** Sets a value as the host does; returns the normalised value the parameter must read afterwards. */
    virtual float setValue (ParamIndex index, uint32_t choice, bool onAudioThread) = 0;
    /** What a host does between two of its calls: a block on its audio thread, a turn of its message loop. */
    virtual void turn() = 0;
    virtual juce::MemoryBlock save() = 0;
    /** The plug-in's own state as it would save it now. */
    virtual std::optional<Values> stateNow() = 0;
    /** The parameter values inside bytes this host saved. */
    virtual std::optional<Values> valuesOf (const juce::MemoryBlock& saved) = 0;
    virtual void restore (const juce::MemoryBlock& saved) = 0;
};

/** What must hold after a host's step once its message loop turned. */
void check (SequenceModel& model, const Step& step, const Values& before, const Values& atOnce, const Values& after,
            const std::optional<std::pair<ParamIndex, float>>& set, const std::optional<Values>& restored,
            HostedInstance& instance)
{
    model.expectChangesHeld (before, atOnce, after);

    if (set.has_value())
    {
        model.expectValue (after, set->first, set->second, step.describe().c_str());
        model.expectLeftAlone (after, footprintOf (set->first, after), step.describe().c_str());
    }

    if (changesNothing (step.action))
        model.expectLeftAlone (after, nothing(), step.describe().c_str());

    if (step.action == Action::hostRestore)
    {
        if (restored.has_value())
            model.expectAllValues (after, *restored, "restored state");
        else
            model.fail ("a saved state could not be read");
    }

    model.expectLinkedPairsEqual (after, "the host's parameters");

    if (const auto state = instance.stateNow())
        model.expectSavedState (*state, after);
    else
        model.fail ("a state saved now could not be read");
}

std::string runSequence (uint32_t seed, const std::vector<Step>& steps, HostedInstance& instance)
{
    SequenceModel model;
    std::vector<juce::MemoryBlock> saved;
    std::vector<std::string> done;
    instance.turn();
    model.start (instance.read());

    for (const auto& step : steps)
    {
        const auto before = model.leftSoFar();
        std::optional<std::pair<ParamIndex, float>> set;
        std::optional<Values> restored;
        std::string note;

        if (step.action == Action::hostValue || step.action == Action::hostValueOnAudio)
        {
            const auto index = hostTarget (step.target);
            set = { index, instance.setValue (index, step.choice, step.action == Action::hostValueOnAudio) };
        }
        else if (step.action == Action::hostSave)
        {
            saved.push_back (instance.save());
        }
        else if (step.action == Action::hostRestore)
        {
            if (saved.empty())
                saved.push_back (instance.save());

            const auto& state = saved[step.target % saved.size()];
            note = " (state " + std::to_string (step.target % saved.size()) + ")";
            restored = instance.valuesOf (state);
            instance.restore (state);
        }

        const auto atOnce = instance.read();
        const auto [checked, after] = checkOnceSettled (
            model, [&instance] { instance.turn(); }, [&instance] { return instance.read(); },
            [&] (SequenceModel& trial, const Values& values) { check (trial, step, before, atOnce, values, set, restored, instance); });
        model = checked;

        done.push_back (step.describe() + note + describeChanges (before, after));

        if (model.failed())
            return report (seed, done, model);

        model.stepDone (after);
    }

    for (int turn = 0; turn < kTurnsAfterTheLastStep; ++turn)
        instance.turn();

    model.expectLeftAlone (instance.read(), nothing(), "the time after the last step");
    done.emplace_back ("(the host's loop turned)");
    return model.failed() ? report (seed, done, model) : std::string();
}

void processSilence (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (2, kBlock);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
}

class Vst3Instance final : public HostedInstance
{
public:
    Vst3Instance() : plugin (Vst3Host::create (kRate, kBlock))
    {
        for (const auto& row : kParameters)
            parameters.push_back (plugin != nullptr ? Vst3Host::findParameter (*plugin, row.name) : nullptr);
    }

    bool isReady() const
    {
        return plugin != nullptr && std::find (parameters.begin(), parameters.end(), nullptr) == parameters.end();
    }

    Values read() override
    {
        Values values {};

        for (size_t i = 0; i < values.size(); ++i)
            values[i] = parameters[i]->getValue();

        return values;
    }

    float setValue (ParamIndex index, uint32_t choice, bool onAudioThread) override
    {
        auto& parameter = *parameters[static_cast<size_t> (index)];
        const auto value = hostValue (index, choice);

        if (onAudioThread)
            std::thread ([this, &parameter, value] {
                parameter.setValue (value);
                processSilence (*plugin);
            }).join();
        else
            parameter.setValueNotifyingHost (value);

        return value;
    }

    void turn() override
    {
        std::thread ([this] { processSilence (*plugin); }).join();
        Vst3Host::pumpMessages (kTurnMs);
    }

    juce::MemoryBlock save() override
    {
        juce::MemoryBlock block;
        plugin->getStateInformation (block);
        return block;
    }

    std::optional<Values> stateNow() override { return valuesOfState (Vst3Direct::componentState (*plugin)); }

    std::optional<Values> valuesOf (const juce::MemoryBlock& saved) override
    {
        // JUCE's host keeps the component's chunk base-64 in XML beside the controller's.
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
        const auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;

        if (component == nullptr)
            return std::nullopt;

        juce::MemoryBlock chunk;
        chunk.fromBase64Encoding (component->getAllSubText());
        return valuesOfState (chunk.getData(), chunk.getSize());
    }

    void restore (const juce::MemoryBlock& saved) override
    {
        plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    }

private:
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::vector<juce::AudioProcessorParameter*> parameters;
};

/** Runs a host's audio-thread call on a thread of its own, as the host's audio thread, and waits for it. */
template <typename Call>
void runOnAnAudioThread (Call&& call)
{
    std::thread (std::forward<Call> (call)).join();
}

/** Keeps CLAP's thread rules: activated on the main thread, processing from then on (started and stopped on
    the audio thread), every parameter change on the audio thread, through process() or, while processing
    is stopped, flush(). */
class ClapInstance final : public HostedInstance
{
public:
    ClapInstance()
    {
        active = instance.activate (kRate, kBlock);

        if (active)
            runOnAnAudioThread ([this] { processing = instance.startProcessing(); });
    }

    ~ClapInstance() override
    {
        if (processing)
            runOnAnAudioThread ([this] { instance.stopProcessing(); });
    }

    ClapInstance (const ClapInstance&) = delete;
    ClapInstance& operator= (const ClapInstance&) = delete;

    bool isReady() const { return active && processing; }

    Values read() override
    {
        Values values {};

        for (const auto& row : kParameters)
            values[static_cast<size_t> (row.index)]
                = toNormalised (row.index, static_cast<float> (instance.value (idOf (row.index))));

        return values;
    }

    float setValue (ParamIndex index, uint32_t choice, bool onAudioThread) override
    {
        const auto& row = kParameters[static_cast<size_t> (index)];
        auto value = hostValue (index, choice);
        auto plain = static_cast<double> (toPlain (index, value));

        // Now and then a value below the range, as a host may send: the parameter takes its lowest value.
        if (row.kind == ParamKind::continuous && (choice >> 8) % 5 == 0)
        {
            plain = row.low - 0.5 * (row.high - row.low);
            value = 0.0f;
        }

        quorvelle_clap_test::InputEvents in;
        in.addValue (idOf (index), plain);

        // Automation comes with a block; a change in the host's own window while the host let the plug-in
        // sleep comes with a flush, which CLAP wants on the audio thread while the plug-in is active.
        if (onAudioThread)
            runOnAnAudioThread ([this, &in] { processBlock (&in); });
        else
            runOnAnAudioThread ([this, &in] {
                instance.stopProcessing();
                quorvelle_clap_test::OutputEvents out;
                params().flush (instance.get(), in.raw(), out.raw());
                processing = instance.startProcessing();
            });

        return value;
    }

    void turn() override
    {
        if (processing)
            runOnAnAudioThread ([this] { processBlock (nullptr); });

        host.pumpFor (kTurnMs);
    }

    juce::MemoryBlock save() override
    {
        const auto bytes = instance.saveState();
        return { bytes.data(), bytes.size() };
    }

    std::optional<Values> stateNow() override
    {
        const auto bytes = instance.saveState();
        return valuesOfState (bytes.data(), bytes.size());
    }

    std::optional<Values> valuesOf (const juce::MemoryBlock& saved) override
    {
        return valuesOfState (saved.getData(), saved.getSize());
    }

    void restore (const juce::MemoryBlock& saved) override
    {
        const auto* bytes = static_cast<const char*> (saved.getData());
        instance.loadState ({ bytes, bytes + saved.getSize() });
    }

private:
    static quorvelle_clap_test::clap_id idOf (ParamIndex index)
    {
        return quorvelle_clap_test::expectedParameterId (kParameters[static_cast<size_t> (index)].id);
    }

    const quorvelle_clap_test::clap_plugin_params& params() const
    {
        return *instance.extension<quorvelle_clap_test::clap_plugin_params> (quorvelle_clap_test::kExtParams);
    }

    void processBlock (const quorvelle_clap_test::InputEvents* in)
    {
        std::vector<float> left (kBlock, 0.0f);
        std::vector<float> right (kBlock, 0.0f);
        quorvelle_clap_test::OutputEvents out;
        instance.process (left, right, in, &out);
    }

    quorvelle_clap_test::TestHost host;
    quorvelle_clap_test::PluginInstance instance { host };
    bool active = false;
    bool processing = false;
};

template <typename Instance>
void runEverySeed (std::vector<uint32_t> fixedSeeds)
{
    Abilities abilities;
    abilities.window = false;

    for (const auto seed : seedsToRun (std::move (fixedSeeds)))
    {
        Instance instance;
        ASSERT_TRUE (instance.isReady());
        const auto failure = runSequence (seed, makeSteps (seed, stepsPerSeed (kCiStepsPerSeed), abilities), instance);
        EXPECT_TRUE (failure.empty()) << failure;
    }
}
} // namespace

// Whatever values a host sets, on whichever thread, between its saves and restores: each holds, linked pairs
// read and save equal, a restore brings back exactly what was saved, and nothing else moves.
TEST (HostSequence, Vst3EverySeedKeepsTheHostsChangesAndLinks)
{
    runEverySeed<Vst3Instance> ({ 12, 18, 250, 271 });
}

TEST (HostSequence, ClapEverySeedKeepsTheHostsChangesAndLinks)
{
    runEverySeed<ClapInstance> ({ 12, 18, 216 });
}
