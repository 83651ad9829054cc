/*
 * A VST3 host written directly on the SDK interfaces: it loads the built binary, connects
 * component and controller, and plays silent blocks on an audio thread of its own while the tests
 * drive its message side. Its view of each value lives in three maps under one mutex: automation
 * holds what the next block hands the processor, values holds what its controls show, and
 * toController holds what its loop will push to the controller. A value goes from automate,
 * setFromHostControl or hearEdit through playBlock to the processor, comes back as output changes
 * into toController, and reaches the controller in runHostLoop. Handler records each call the
 * controller makes to the host and whether it came on the host's thread. The editor and its run
 * loop exist only between openWindow and closeWindow.
 */
#include "ThreadCheckingVst3Host.h"
#include "Vst3Unowned.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include "support/X11TopLevelWindow.h"

#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace
{
using namespace Steinberg;

constexpr double kRate = 48000.0;
// 256 frames at 48000 Hz last about 5.3 ms, so a block every 5 ms plays at roughly real-time pace.
constexpr int32 kBlock = 256;
constexpr auto kBlockPeriod = std::chrono::milliseconds (5);
// About two audio blocks pass per turn of the host's loop.
constexpr auto kHostLoopTurn = std::chrono::milliseconds (10);

/** One parameter's points within a block. */
class ValueQueue final : public Vst3Unowned<Vst::IParamValueQueue>
{
public:
    // Points are kept in the order they were added, with no sorting or merging by offset.
    explicit ValueQueue (Vst::ParamID idToUse) : id (idToUse) {}

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32> (points.size()); }

    tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override
    {
        // Out-of-range indices leave sampleOffset and value untouched.
        if (index < 0 || index >= getPointCount())
            return kResultFalse;

        sampleOffset = points[static_cast<size_t> (index)].first;
        value = points[static_cast<size_t> (index)].second;
        return kResultTrue;
    }

    tresult PLUGIN_API addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index) override
    {
        // The index is taken before the append, so the first point gets 0.
        index = getPointCount();
        points.emplace_back (sampleOffset, value);
        return kResultTrue;
    }

    // Needs at least one point; forEachLast checks that before calling.
    double last() const { return points.back().second; }

private:
    Vst::ParamID id;
    std::vector<std::pair<int32, Vst::ParamValue>> points;
};

/** A stream in the host's memory, for the plug-in's state calls. */
class MemoryStream final : public Vst3Unowned<IBStream>
{
public:
    MemoryStream() = default;
    explicit MemoryStream (const juce::MemoryBlock& toRead) : bytes (toRead) {}

    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        // Clamps to what is left: with 10 bytes and position 8, a request for 4 copies 2, and at
        // the end it copies 0 yet still reports kResultOk.
        const auto count = juce::jlimit<int64> (0, static_cast<int64> (bytes.getSize()) - position, numBytes);
        std::memcpy (buffer, static_cast<const char*> (bytes.getData()) + position, static_cast<size_t> (count));
        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = static_cast<int32> (count);

        return kResultOk;
    }

    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        // Always appends and moves to the end, so a write after a seek backwards does not
        // overwrite earlier bytes.
        bytes.append (buffer, static_cast<size_t> (numBytes));
        position = static_cast<int64> (bytes.getSize());

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return kResultOk;
    }

    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        // Any mode other than set or current is measured from the end.
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : static_cast<int64> (bytes.getSize());

        // A target before the start or past the end is refused and the position stays as it was.
        if (base + pos < 0 || base + pos > static_cast<int64> (bytes.getSize()))
            return kResultFalse;

        position = base + pos;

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

    // Public so saveState can return what the component wrote.
    juce::MemoryBlock bytes;

private:
    int64 position = 0;
};
} // namespace

//==============================================================================
class ThreadCheckingVst3Host::ParameterChanges final : public Vst3Unowned<Vst::IParameterChanges>
{
public:
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32> (queues.size()); }

    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        // Out-of-range indices return null.
        return index >= 0 && index < getParameterCount() ? queues[static_cast<size_t> (index)].get() : nullptr;
    }

    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
    {
        // An id already present gets its existing queue back, so each parameter has at most one
        // queue per block.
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

    template <typename Callback>
    void forEachLast (Callback&& callback) const
    {
        // Only each queue's last point is passed on, so earlier points within a block are dropped;
        // queues with no points are skipped.
        for (const auto& queue : queues)
            if (queue->getPointCount() > 0)
                callback (queue->getParameterId(), queue->last());
    }

private:
    std::vector<std::unique_ptr<ValueQueue>> queues;
};

class ThreadCheckingVst3Host::Handler final : public Vst3Unowned<Vst::IComponentHandler>
{
public:
    explicit Handler (ThreadCheckingVst3Host& ownerToUse) : owner (ownerToUse) {}

    tresult PLUGIN_API beginEdit (Vst::ParamID id) override { return note ("beginEdit", id, 0.0); }
    tresult PLUGIN_API endEdit (Vst::ParamID id) override { return note ("endEdit", id, 0.0); }

    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
    {
        // The host's own copy is updated before the call is recorded; hearEdit releases the lock
        // before note takes it again.
        owner.hearEdit (id, value);
        return note ("performEdit", id, value);
    }

    // The flags travel in the value slot, with id 0.
    tresult PLUGIN_API restartComponent (int32 flags) override { return note ("restartComponent", 0, flags); }

    std::vector<HandlerCall> calls;

private:
    tresult note (const char* what, Vst::ParamID id, double value)
    {
        // Taken so the audio thread's edits and handlerCalls' copy do not race on calls.
        const std::lock_guard<std::mutex> held (owner.lock);
        calls.push_back ({ what, id, value, std::this_thread::get_id() == owner.hostThread });
        return kResultOk;
    }

    ThreadCheckingVst3Host& owner;
};

/** The host's window around the plug-in's view, with the run loop a Linux host offers it: the plug-in's
    descriptors and timers are served on the host's thread, in its loop. */
class ThreadCheckingVst3Host::Frame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    Frame() = default;
    Frame (const Frame&) = delete;
    Frame& operator= (const Frame&) = delete;

    // Ready only when the X11 window opened.
    bool isReady() const noexcept { return window.isOpen(); }
    void* parent() const noexcept { return reinterpret_cast<void*> (window.getWindow()); }

    /** One turn: each descriptor that is ready, then each timer that is due. */
    void serve()
    {
        // Iterates a copy, so a handler that registers or unregisters during its callback does not
        // invalidate the loop.
        for (const auto& [handler, fd] : std::vector<std::pair<Linux::IEventHandler*, int>> (handlers))
        {
            // A zero timeout makes this a check that never blocks.
            pollfd ready { fd, POLLIN, 0 };

            if (poll (&ready, 1, 0) > 0)
                handler->onFDIsSet (fd);
        }

        // Taken once per turn; each due timer is rescheduled from this moment, not from its old
        // due time, so a late turn fires it once rather than catching up.
        const auto now = std::chrono::steady_clock::now();

        for (auto& timer : std::vector<Timer> (timers))
        {
            if (now >= timer.due)
            {
                timer.handler->onTimer();
                setDue (timer.handler, now + timer.interval);
            }
        }
    }

    tresult PLUGIN_API resizeView (IPlugView* resized, ViewRect* size) override
    {
        // Passes the new size straight to the view's onSize.
        return resized != nullptr && size != nullptr ? resized->onSize (size) : kInvalidArgument;
    }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        handlers.emplace_back (handler, fd);
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        handlers.erase (std::remove_if (handlers.begin(), handlers.end(), [handler] (const auto& entry) { return entry.first == handler; }),
                        handlers.end());
        return kResultTrue;
    }

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
    {
        const auto interval = std::chrono::milliseconds (milliseconds);
        // The first call comes one interval after registration.
        timers.push_back ({ handler, interval, std::chrono::steady_clock::now() + interval });
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        timers.erase (std::remove_if (timers.begin(), timers.end(), [handler] (const Timer& timer) { return timer.handler == handler; }),
                      timers.end());
        return kResultTrue;
    }

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        // FUnknown's iid gives the IPlugFrame side; any other iid sets obj to null and returns
        // kNoInterface.
        if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            *obj = static_cast<Linux::IRunLoop*> (this);
        else if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            *obj = static_cast<IPlugFrame*> (this);
        else
            *obj = nullptr;

        return *obj != nullptr ? kResultOk : kNoInterface;
    }

    // No reference counting: the host's frame pointer owns the object.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    struct Timer
    {
        Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
    };

    void setDue (Linux::ITimerHandler* handler, std::chrono::steady_clock::time_point due)
    {
        for (auto& timer : timers)
            if (timer.handler == handler)
                timer.due = due;
    }

    X11TopLevelWindow window { 800, 600 };
    std::vector<std::pair<Linux::IEventHandler*, int>> handlers;
    std::vector<Timer> timers;
};

//==============================================================================
ThreadCheckingVst3Host::ThreadCheckingVst3Host()
    : handler (std::make_unique<Handler> (*this))
{
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than later.
    // Each early return leaves a partly built host, and the destructor releases only the pointers
    // that are set.
    module = dlopen (QUORVELLE_VST3_BINARY, RTLD_NOW | RTLD_LOCAL);

    if (module == nullptr)
        return;

    using Entry = bool (*) (void*);
    using GetFactory = IPluginFactory* (PLUGIN_API*)();
    auto* entry = reinterpret_cast<Entry> (dlsym (module, "ModuleEntry"));
    auto* getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));

    // ModuleEntry must succeed before the factory is asked for.
    if (entry == nullptr || getFactory == nullptr || ! entry (module) || (factory = getFactory()) == nullptr)
        return;

    // Stops at the first audio-effect class whose instance creation succeeds; a failed creation
    // resets component to null and the search goes on.
    for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
    {
        PClassInfo info {};

        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0
            && factory->createInstance (info.cid, Vst::IComponent_iid, reinterpret_cast<void**> (&component)) != kResultOk)
            component = nullptr;
    }

    TUID controllerClass {};

    // The steps run in order and stop at the first failure; both components get a null host
    // context, and the two connection points are joined in both directions.
    if (component == nullptr || component->initialize (nullptr) != kResultOk
        || component->getControllerClassId (controllerClass) != kResultOk
        || factory->createInstance (controllerClass, Vst::IEditController_iid, reinterpret_cast<void**> (&controller)) != kResultOk
        || controller->initialize (nullptr) != kResultOk
        || component->queryInterface (Vst::IConnectionPoint_iid, reinterpret_cast<void**> (&componentPoint)) != kResultOk
        || controller->queryInterface (Vst::IConnectionPoint_iid, reinterpret_cast<void**> (&controllerPoint)) != kResultOk
        || componentPoint->connect (controllerPoint) != kResultOk || controllerPoint->connect (componentPoint) != kResultOk
        || controller->setComponentHandler (handler.get()) != kResultOk)
        return;

    Vst::IAudioProcessor* audioProcessor = nullptr;
    // Realtime mode, 32-bit samples, at most kBlock frames per block, at kRate.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, kBlock, kRate };

    if (component->queryInterface (Vst::IAudioProcessor_iid, reinterpret_cast<void**> (&audioProcessor)) != kResultOk)
        return;

    // Released here because processor is not yet set, so the destructor would not release it.
    if (audioProcessor->setupProcessing (setup) != kResultOk || component->setActive (true) != kResultOk)
    {
        audioProcessor->release();
        return;
    }

    // processor and playing are set before the thread starts, so play() sees them.
    audioProcessor->setProcessing (true);
    processor = audioProcessor;
    playing = true;
    audio = std::thread ([this] { play(); });
}

ThreadCheckingVst3Host::~ThreadCheckingVst3Host()
{
    // The view goes first, while the controller that made it is still alive.
    closeWindow();
    playing = false;

    // The audio thread is stopped before processing is switched off, so no process call overlaps
    // the shutdown.
    if (audio.joinable())
        audio.join();

    if (processor != nullptr)
    {
        processor->setProcessing (false);
        component->setActive (false);
        processor->release();
    }

    if (controllerPoint != nullptr && componentPoint != nullptr)
    {
        componentPoint->disconnect (controllerPoint);
        controllerPoint->disconnect (componentPoint);
    }

    for (auto* point : { componentPoint, controllerPoint })
        if (point != nullptr)
            point->release();

    if (controller != nullptr)
    {
        controller->setComponentHandler (nullptr);
        controller->terminate();
        controller->release();
    }

    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }

    if (factory != nullptr)
        factory->release();

    // ModuleExit and dlclose come last, since every object released above runs code from the
    // module.
    if (module != nullptr)
    {
        if (auto* exit = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit")))
            exit();

        dlclose (module);
    }
}

// A linear search on the UTF-16 title, returning the first match, or kNoParamId when none matches.
Vst::ParamID ThreadCheckingVst3Host::idOf (const juce::String& title) const
{
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};

        if (controller->getParameterInfo (i, info) == kResultOk
            && juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title))) == title)
            return info.id;
    }

    return Vst::kNoParamId;
}

void ThreadCheckingVst3Host::automate (Vst::ParamID id, double normalisedValue)
{
    const std::lock_guard<std::mutex> held (lock);
    // Written to all three maps, as automation playback that a DAW also shows in its editor: the
    // next block hands the value over and the next loop turn pushes it to the controller.
    automation[id] = normalisedValue;
    values[id] = normalisedValue;
    toController[id] = normalisedValue;
}

void ThreadCheckingVst3Host::setFromHostControl (Vst::ParamID id, double normalisedValue)
{
    {
        const std::lock_guard<std::mutex> held (lock);
        // No toController entry, because the controller is told directly below, after the lock is
        // released.
        automation[id] = normalisedValue;
        values[id] = normalisedValue;
    }

    // Called outside the lock; the controller may call the handler, whose note takes the same
    // mutex.
    controller->setParamNormalized (id, normalisedValue);
}

juce::MemoryBlock ThreadCheckingVst3Host::saveState()
{
    MemoryStream stream;
    // The result is not checked; whatever the component wrote is returned, possibly nothing.
    component->getState (&stream);
    return stream.bytes;
}

void ThreadCheckingVst3Host::restoreState (const juce::MemoryBlock& state)
{
    {
        const std::lock_guard<std::mutex> held (lock);
        // Drops pending pushes so the next loop turn does not lay values from before the restore
        // over the restored state.
        toController.clear();
    }

    // Two streams, each starting at position 0, because the component's read advances its own
    // stream.
    MemoryStream forComponent (state), forController (state);
    component->setState (&forComponent);
    controller->setComponentState (&forController);

    const std::lock_guard<std::mutex> held (lock);

    // After the controller has taken the state, the host's copy of every parameter is refreshed
    // from it.
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};

        if (controller->getParameterInfo (i, info) == kResultOk)
            values[info.id] = controller->getParamNormalized (info.id);
    }
}

void ThreadCheckingVst3Host::drawControls()
{
    std::map<Vst::ParamID, double> copy;

    {
        const std::lock_guard<std::mutex> held (lock);
        // Copied under the lock so the controller is called without holding it.
        copy = values;
    }

    for (const auto& [id, value] : copy)
        controller->setParamNormalized (id, value);
}

bool ThreadCheckingVst3Host::openWindow()
{
    auto newFrame = std::make_unique<Frame>();

    // When the window cannot open or the controller offers no editor, the new frame is dropped and
    // nothing is kept.
    if (! newFrame->isReady() || (view = controller->createView (Vst::ViewType::kEditor)) == nullptr)
        return false;

    // The frame is stored before setFrame so the view can register handlers and timers on it while
    // it attaches.
    frame = std::move (newFrame);
    view->setFrame (frame.get());

    if (view->attached (frame->parent(), kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        closeWindow();
        return false;
    }

    return true;
}

void ThreadCheckingVst3Host::closeWindow()
{
    if (view == nullptr)
        return;

    // The view is detached and released before the frame is reset, so the frame outlives the
    // view's last use of it.
    view->removed();
    view->setFrame (nullptr);
    view->release();
    view = nullptr;
    frame.reset();
}

void ThreadCheckingVst3Host::runHostLoop (int milliseconds)
{
    // Runs on the calling thread as the host's loop: a 100 ms run gives about ten turns of roughly
    // 10 ms each.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    while (std::chrono::steady_clock::now() < end)
    {
        std::map<Vst::ParamID, double> due;

        {
            const std::lock_guard<std::mutex> held (lock);
            // The swap empties the pending pushes in one step, so values the audio thread adds
            // during the push wait for the next turn.
            due.swap (toController);
        }

        for (const auto& [id, value] : due)
            controller->setParamNormalized (id, value);

        if (frame != nullptr)
            frame->serve();

        std::this_thread::sleep_for (kHostLoopTurn);
    }
}

double ThreadCheckingVst3Host::hostValue (Vst::ParamID id) const
{
    const std::lock_guard<std::mutex> held (lock);
    const auto found = values.find (id);
    // Falls back to the controller when the host has not recorded a value for this id.
    return found != values.end() ? found->second : controller->getParamNormalized (id);
}

std::vector<ThreadCheckingVst3Host::HandlerCall> ThreadCheckingVst3Host::handlerCalls() const
{
    const std::lock_guard<std::mutex> held (lock);
    return handler->calls;
}

void ThreadCheckingVst3Host::hearEdit (Vst::ParamID id, double value)
{
    // Like a DAW's control, which sends its value on to the processor.
    const std::lock_guard<std::mutex> held (lock);
    // An edit from the plug-in's editor reaches the processor in the next block; it gets no
    // toController entry.
    values[id] = value;
    automation[id] = value;
}

void ThreadCheckingVst3Host::holdAudio (bool shouldHold)
{
    // play() holds blockGuard for a whole block, so once this returns no block is running, and
    // while held none starts.
    const std::lock_guard<std::mutex> block (blockGuard);
    audioHeld = shouldHold;
}

void ThreadCheckingVst3Host::play()
{
    // The same buffers are reused for every block.
    std::vector<float> left (kBlock), right (kBlock);

    while (playing)
    {
        {
            const std::lock_guard<std::mutex> block (blockGuard);

            if (! audioHeld)
                playBlock (left, right);
        }

        // The sleep is outside blockGuard, so holdAudio waits at most for one block, not for the
        // sleep.
        std::this_thread::sleep_for (kBlockPeriod);
    }
}

void ThreadCheckingVst3Host::playBlock (std::vector<float>& left, std::vector<float>& right)
{
    float* channels[] { left.data(), right.data() };
    // Fresh change lists for each block.
    ParameterChanges in, out;

    {
        const std::lock_guard<std::mutex> held (lock);

        // The host's copy holds what it hands the processor, as a DAW's does when its control's value goes out.
        for (const auto& [id, value] : automation)
        {
            int32 index = 0;
            // Each pending value becomes one point at offset 0.
            in.addParameterData (id, index)->addPoint (0, value, index);
            values[id] = value;
        }

        // Cleared so each value is handed to the processor only once.
        automation.clear();
    }

    // Zeroed each block; input and output share the same channel pointers, so the processor works
    // in place.
    std::fill (left.begin(), left.end(), 0.0f);
    std::fill (right.begin(), right.end(), 0.0f);
    Vst::AudioBusBuffers input {}, output {};
    input.numChannels = output.numChannels = 2;
    input.channelBuffers32 = output.channelBuffers32 = channels;

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = kBlock;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    data.inputParameterChanges = &in;
    data.outputParameterChanges = &out;
    // The result is not checked.
    processor->process (data);

    // The lock is taken for each value only after process returns, never during it.
    out.forEachLast ([this] (Vst::ParamID id, double value)
    {
        const std::lock_guard<std::mutex> held (lock);
        values[id] = value;
        toController[id] = value;
    });
}
