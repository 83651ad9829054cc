/*
 * Reaches past JUCE's hosting to the plug-in's own VST3 interfaces. ComponentFinder pulls the
 * IComponent out of a hosted instance, and the Vst3Direct functions read or write its state
 * through two host-side streams: CollectingStream for getState and ChunkStream for setState.
 * Queried holds one further interface queried from that component and releases it on destruction.
 * restoreThroughNewController repeats a host's restore: it finds the loaded module, makes a fresh
 * edit controller from its factory and connects it to the component. It then restores the
 * processor and the controller from the same chunk, while RestartRecorder notes when and on which
 * thread each restartComponent came.
 */
#include "Vst3Direct.h"
#include "Vst3HostFixture.h"
#include "Vst3Unowned.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace
{
using namespace Steinberg;

/** A stream that collects what the plug-in writes. */
class CollectingStream final : public Vst3Unowned<IBStream>
{
public:
    // Reading is refused; the plug-in only writes into this stream during getState.
    tresult PLUGIN_API read (void*, int32, int32*) override { return kResultFalse; }

    // Every write is appended to bytes and reported as fully written, so the stream only grows.
    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        bytes.append (buffer, static_cast<size_t> (numBytes));

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return kResultOk;
    }

    // Seeking is refused, so the plug-in gets a purely sequential stream.
    tresult PLUGIN_API seek (int64, int32, int64*) override { return kResultFalse; }

    // Position is always the end, since writes only append; e.g. after writes of 10 and 6 bytes
    // tell gives 16.
    tresult PLUGIN_API tell (int64* position) override
    {
        if (position != nullptr)
            *position = static_cast<int64> (bytes.getSize());

        return kResultOk;
    }

    juce::MemoryBlock bytes;
};

/** A host's stream over a saved chunk that hands out at most a few bytes per read, as some hosts do. */
class ChunkStream final : public IBStream,
                          public ISizeableStream
{
public:
    // The chunk is held by reference, not copied, so it must outlive the stream; each caller here
    // keeps it alive for the stream's whole scope.
    ChunkStream (const juce::MemoryBlock& chunkToRead, int maxBytesPerReadToUse)
        : chunk (chunkToRead), maxBytesPerRead (maxBytesPerReadToUse) {}

    // Answers for ISizeableStream, IBStream and FUnknown with the matching base pointer, and
    // otherwise sets obj to nullptr and returns kNoInterface.
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
            *obj = static_cast<ISizeableStream*> (this);
        else if (FUnknownPrivate::iidEqual (iid, IBStream::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            *obj = static_cast<IBStream*> (this);
        else
            *obj = nullptr;

        return *obj != nullptr ? kResultOk : kNoInterface;
    }

    // Counts are fixed at 1 because the stream lives on the caller's stack and is never deleted
    // through release.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // Gives the smallest of the request, the per-read cap and what remains; e.g. a 100-byte chunk
    // at position 96 with cap 8 and a request of 16 gives 4 bytes. At the end it gives 0 with
    // kResultOk, and a negative request counts as 0.
    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const auto count = juce::jmin (static_cast<int64> (juce::jmax (numBytes, 0)),
                                       static_cast<int64> (maxBytesPerRead),
                                       static_cast<int64> (chunk.getSize()) - position);
        std::memcpy (buffer, static_cast<const char*> (chunk.getData()) + position, static_cast<size_t> (count));
        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = static_cast<int32> (count);

        return kResultOk;
    }

    tresult PLUGIN_API write (void*, int32, int32*) override { return kNotImplemented; }

    // Only absolute seeks within 0 to the chunk size, the size included, succeed; kIBSeekCur and
    // kIBSeekEnd get kResultFalse and leave position unchanged.
    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        if (mode != kIBSeekSet || pos < 0 || pos > static_cast<int64> (chunk.getSize()))
            return kResultFalse;

        position = pos;

        if (result != nullptr)
            *result = position;

        return kResultTrue;
    }

    tresult PLUGIN_API tell (int64* pos) override
    {
        if (pos != nullptr)
            *pos = position;

        return kResultOk;
    }

    // Reports the whole chunk size whatever the read position.
    tresult PLUGIN_API getStreamSize (int64& size) override
    {
        size = static_cast<int64> (chunk.getSize());
        return kResultOk;
    }

    tresult PLUGIN_API setStreamSize (int64) override { return kNotImplemented; }

private:
    const juce::MemoryBlock& chunk;
    const int maxBytesPerRead;
    // Offset of the next read, kept within 0 to the chunk size by read and seek.
    int64 position = 0;
};

/** A host's component handler that counts the plug-in's restarts: those made from within a host call (on the
    host's thread while the call runs), those that come on the host's thread later, and any from another thread. */
class RestartRecorder final : public Vst3Unowned<Vst::IComponentHandler>
{
public:
    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }

    // Each call lands in one counter, tested in order: another thread first, then a call while
    // inHostCall is set, then a later host-thread call only if its flags carry
    // kParamValuesChanged; later restarts without that flag are not counted.
    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        if (std::this_thread::get_id() != hostThread)
            fromOtherThreads.fetch_add (1);
        else if (inHostCall)
            ++insideTheCall;
        else if ((flags & Vst::kParamValuesChanged) != 0)
            ++valuesAfterwards;

        return kResultOk;
    }

    // Captured at construction, so the recorder must be built on the thread acting as the host.
    const std::thread::id hostThread = std::this_thread::get_id();
    bool inHostCall = false;
    int insideTheCall = 0, valuesAfterwards = 0;
    // Atomic because only this counter is written from threads other than the host's.
    std::atomic<int> fromOtherThreads { 0 };
};

/** The plug-in's IComponent, reached through JUCE's hosting. */
struct ComponentFinder final : juce::ExtensionsVisitor
{
    // Keeps the raw pointer without taking a reference, so it is only usable while the plugin
    // instance lives.
    void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
    Vst::IComponent* component = nullptr;
};

/** One of the plug-in's interfaces, queried from its component and released with this object. */
template <typename Interface>
struct Queried
{
    // Leaves pointer null when no component is found or the query fails; a successful query's
    // reference is given back in the destructor.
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

    // Copying is deleted so the single reference is released exactly once.
    Queried (const Queried&) = delete;
    Queried& operator= (const Queried&) = delete;

    Interface* pointer = nullptr;
};
} // namespace

// Empty when no component is found or getState does not answer kResultOk; otherwise the bytes in
// the order the plug-in wrote them.
juce::MemoryBlock Vst3Direct::componentChunk (juce::AudioPluginInstance& plugin)
{
    ComponentFinder finder;
    plugin.getExtensions (finder);
    CollectingStream stream;

    if (finder.component == nullptr || finder.component->getState (&stream) != kResultOk)
        return {};

    return stream.bytes;
}

juce::ValueTree Vst3Direct::componentState (juce::AudioPluginInstance& plugin)
{
    // The wrapper appends data of its own after the plug-in's tree; reading one tree leaves it be.
    const auto chunk = componentChunk (plugin);
    return juce::ValueTree::readFromData (chunk.getData(), chunk.getSize());
}

bool Vst3Direct::setComponentChunk (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& chunk, int maxBytesPerRead)
{
    ComponentFinder finder;
    plugin.getExtensions (finder);
    ChunkStream stream (chunk, maxBytesPerRead);
    // Only kResultTrue counts as success here.
    return finder.component != nullptr && finder.component->setState (&stream) == kResultTrue;
}

std::vector<juce::String> Vst3Direct::programNames (juce::AudioPluginInstance& plugin)
{
    const Queried<Vst::IUnitInfo> units (plugin, Vst::IUnitInfo_iid);
    std::vector<juce::String> names;

    if (units.pointer == nullptr)
        return names;

    // Lists whose info cannot be read are skipped, as are programs whose name lookup fails; the
    // rest are appended list by list, then program by program.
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

Vst3Direct::ControllerRestore Vst3Direct::restoreThroughNewController (juce::AudioPluginInstance& plugin,
                                                                       const juce::MemoryBlock& chunk, int waitMilliseconds)
{
    // Stays at its defaults (answer kInternalError, no values) if any step before
    // setComponentState fails.
    ControllerRestore restore;
    ComponentFinder finder;
    plugin.getExtensions (finder);
    TUID controllerClass {};

    if (finder.component == nullptr || finder.component->getControllerClassId (controllerClass) != kResultOk)
        return restore;

    // JUCE's hosting has loaded and entered the module; this only finds it.
    auto* module = dlopen (QUORVELLE_VST3_BINARY, RTLD_NOW | RTLD_NOLOAD);
    using GetFactory = IPluginFactory* (PLUGIN_API*)();
    // RTLD_NOLOAD returns a handle only for an already loaded module and adds a reference that the
    // dlclose calls give back.
    auto* getFactory = module != nullptr ? reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory")) : nullptr;

    if (getFactory == nullptr)
    {
        if (module != nullptr)
            dlclose (module);

        return restore;
    }

    auto* factory = getFactory();
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    const Queried<Vst::IConnectionPoint> componentPoint (plugin, Vst::IConnectionPoint_iid);
    RestartRecorder handler;

    // Each step runs only if the one before succeeded, in a host's order: create, initialize with
    // no host context, connect to the component, install the handler, then restore the processor
    // with whole reads through setComponentChunk.
    if (factory->createInstance (controllerClass, Vst::IEditController_iid, reinterpret_cast<void**> (&controller)) == kResultOk
        && controller->initialize (nullptr) == kResultOk
        && controller->queryInterface (Vst::IConnectionPoint_iid, reinterpret_cast<void**> (&controllerPoint)) == kResultOk
        && componentPoint.pointer != nullptr
        && controllerPoint->connect (componentPoint.pointer) == kResultOk
        && controller->setComponentHandler (&handler) == kResultOk
        && setComponentChunk (plugin, chunk))
    {
        // A fresh stream from offset 0, since the processor's stream is already gone.
        ChunkStream stream (chunk, std::numeric_limits<int>::max());
        // The flag brackets exactly the setComponentState call, so restarts made inside it are
        // counted apart from later ones.
        handler.inHostCall = true;
        restore.answer = controller->setComponentState (&stream);
        handler.inHostCall = false;

        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};
            controller->getParameterInfo (i, info);
            restore.values.push_back (controller->getParamNormalized (info.id));
        }

        // Pumps in 10 ms steps until a value-changed restart arrives or the wait is used up; e.g.
        // 2000 allows 200 steps, and 0 pumps nothing.
        for (int waited = 0; handler.valuesAfterwards == 0 && waited < waitMilliseconds; waited += 10)
            Vst3Host::pumpMessages (10);

        // Counts are copied before disconnecting, so restarts after this point are not recorded.
        restore.restartsInsideTheCall = handler.insideTheCall;
        restore.valueRestartsAfterwards = handler.valuesAfterwards;
        restore.restartsFromOtherThreads = handler.fromOtherThreads.load();
        controllerPoint->disconnect (componentPoint.pointer);
    }

    // Releases whatever the chain above acquired, in reverse order, whether or not the chain fully
    // succeeded.
    if (controllerPoint != nullptr)
        controllerPoint->release();

    if (controller != nullptr)
    {
        controller->terminate();
        controller->release();
    }

    factory->release();
    // Drops only the extra reference from dlopen; the module stays loaded for JUCE's hosting.
    dlclose (module);
    return restore;
}
