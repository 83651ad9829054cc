#include "Vst3Direct.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <memory>

namespace
{
using namespace Steinberg;

/** Stack-owned objects handed to the plug-in for one call: reference counting is not needed. */
template <typename Interface>
struct Unowned : Interface
{
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

class ValueQueue final : public Unowned<Vst::IParamValueQueue>
{
public:
    explicit ValueQueue (Vst::ParamID idToUse) : id (idToUse) {}

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32> (points.size()); }

    tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return kResultFalse;

        offset = points[static_cast<size_t> (index)].first;
        value = points[static_cast<size_t> (index)].second;
        return kResultTrue;
    }

    tresult PLUGIN_API addPoint (int32 offset, Vst::ParamValue value, int32& index) override
    {
        index = getPointCount();
        points.emplace_back (offset, value);
        return kResultTrue;
    }

private:
    Vst::ParamID id;
    std::vector<std::pair<int32, Vst::ParamValue>> points;
};

class Changes final : public Unowned<Vst::IParameterChanges>
{
public:
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32> (queues.size()); }

    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? queues[static_cast<size_t> (index)].get() : nullptr;
    }

    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
    {
        for (size_t i = 0; i < queues.size(); ++i)
        {
            if (queues[i]->getParameterId() == id)
            {
                index = static_cast<int32> (i);
                return queues[i].get();
            }
        }

        index = getParameterCount();
        queues.push_back (std::make_unique<ValueQueue> (id));
        return queues.back().get();
    }

private:
    std::vector<std::unique_ptr<ValueQueue>> queues;
};

/** The plug-in's IComponent, reached through JUCE's hosting. */
struct ComponentFinder final : juce::ExtensionsVisitor
{
    void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
    Vst::IComponent* component = nullptr;
};

/** One of the plug-in's interfaces, queried from its component and released with this object. */
template <typename Interface>
struct Queried
{
    Queried (juce::AudioPluginInstance& plugin, const TUID iid)
    {
        ComponentFinder finder;
        plugin.getExtensions (finder);

        if (finder.component != nullptr && finder.component->queryInterface (iid, reinterpret_cast<void**> (&pointer)) != kResultOk)
            pointer = nullptr;
    }

    ~Queried()
    {
        if (pointer != nullptr)
            pointer->release();
    }

    Queried (const Queried&) = delete;
    Queried& operator= (const Queried&) = delete;

    Interface* pointer = nullptr;
};
} // namespace

uint32_t Vst3Direct::vstIdFor (const char* parameterId)
{
    return static_cast<uint32_t> (juce::String (parameterId).hashCode()) & 0x7fffffffu;
}

std::map<uint32_t, double> Vst3Direct::processBlock (juce::AudioPluginInstance& plugin,
                                                                const std::map<uint32_t, double>& changes, int numSamples)
{
    const Queried<Vst::IAudioProcessor> processor (plugin, Vst::IAudioProcessor_iid);

    if (processor.pointer == nullptr)
        return {};

    Changes in, out;

    for (const auto& [id, value] : changes)
    {
        int32 index = 0, point = 0;
        in.addParameterData (id, index)->addPoint (0, value, point);
    }

    std::vector<float> left (static_cast<size_t> (numSamples)), right (static_cast<size_t> (numSamples));
    float* channels[] { left.data(), right.data() };
    Vst::AudioBusBuffers inputBus, outputBus;
    inputBus.numChannels = outputBus.numChannels = 2;
    inputBus.channelBuffers32 = outputBus.channelBuffers32 = channels;

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    data.inputParameterChanges = &in;
    data.outputParameterChanges = &out;

    processor.pointer->process (data);

    std::map<uint32_t, double> result;

    for (int32 i = 0; i < out.getParameterCount(); ++i)
    {
        auto* queue = out.getParameterData (i);
        int32 offset = 0;
        Vst::ParamValue value = 0.0;

        if (queue->getPointCount() > 0 && queue->getPoint (queue->getPointCount() - 1, offset, value) == kResultTrue)
            result[queue->getParameterId()] = value;
    }

    return result;
}

std::vector<juce::String> Vst3Direct::programNames (juce::AudioPluginInstance& plugin)
{
    const Queried<Vst::IUnitInfo> units (plugin, Vst::IUnitInfo_iid);
    std::vector<juce::String> names;

    if (units.pointer == nullptr)
        return names;

    for (int32 list = 0; list < units.pointer->getProgramListCount(); ++list)
    {
        Vst::ProgramListInfo info {};

        if (units.pointer->getProgramListInfo (list, info) != kResultOk)
            continue;

        for (int32 program = 0; program < info.programCount; ++program)
        {
            Vst::String128 name {};

            if (units.pointer->getProgramName (info.id, program, name) == kResultOk)
                names.push_back (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))));
        }
    }

    return names;
}
