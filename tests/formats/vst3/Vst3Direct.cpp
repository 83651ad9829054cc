#include "Vst3Direct.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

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

/** A stream that collects what the plug-in writes. */
class CollectingStream final : public Unowned<IBStream>
{
public:
    tresult PLUGIN_API read (void*, int32, int32*) override { return kResultFalse; }

    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        bytes.append (buffer, static_cast<size_t> (numBytes));

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return kResultOk;
    }

    tresult PLUGIN_API seek (int64, int32, int64*) override { return kResultFalse; }

    tresult PLUGIN_API tell (int64* position) override
    {
        if (position != nullptr)
            *position = static_cast<int64> (bytes.getSize());

        return kResultOk;
    }

    juce::MemoryBlock bytes;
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

juce::ValueTree Vst3Direct::componentState (juce::AudioPluginInstance& plugin)
{
    ComponentFinder finder;
    plugin.getExtensions (finder);
    CollectingStream stream;

    if (finder.component == nullptr || finder.component->getState (&stream) != kResultOk)
        return {};

    // The wrapper appends data of its own after the plug-in's tree; reading one tree leaves it be.
    return juce::ValueTree::readFromData (stream.bytes.getData(), stream.bytes.getSize());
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
