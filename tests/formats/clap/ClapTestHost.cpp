/*
 * Lets tests drive the built CLAP plug-in inside the test process. It provides a lazily opened
 * shared module, a host whose extension callbacks count requests and record timers, descriptors
 * and resize sizes, vector-backed event lists, a wrapper around one plug-in instance, and a host
 * that sends the plug-in's own parameter output back to it. PluginInstance registers itself with
 * TestHost, so pump() can deliver main-thread callbacks, timers and fd readiness to it. State
 * moves through stream adapters that cap each read or write, so tests can exercise chunked I/O.
 * Parameter numbers come from a fixed table rather than being computed.
 */
#include "ClapTestHost.h"

#include "processor/PluginConfig.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <poll.h>

namespace quorvelle_clap_test
{
namespace
{
    // Created by get() on first use, so every test shares one open module until unload() or
    // program exit.
    std::unique_ptr<ClapModule> loadedModule;

    // Closing the module at the end of the program lets its leak checks run while the test can still fail.
    class ModuleCloser final : public testing::Environment
    {
    public:
        // Resets the shared module, which runs deinit and dlclose; a later get() would open it
        // again.
        void TearDown() override { ClapModule::unload(); }
    };

    // Registering from a static initialiser installs the environment before the tests run; gtest
    // takes ownership of the object.
    const auto* const closer = testing::AddGlobalTestEnvironment (new ModuleCloser);

    // Context for the save stream: the destination vector and the largest chunk a single write
    // accepts.
    struct OutputStream
    {
        std::vector<char>* bytes;
        size_t bytesPerWrite;
    };

    // Context for the load stream: the source bytes, how far reading has got, and the largest
    // chunk a single read returns.
    struct InputStream
    {
        const std::vector<char>* bytes;
        size_t position;
        size_t bytesPerRead;
    };
} // namespace

//==============================================================================
ClapModule::ClapModule()
{
    // RTLD_NOW resolves every symbol at open, so an unresolved symbol fails here rather than
    // mid-test. RTLD_LOCAL keeps the module's symbols out of the global namespace.
    handle = dlopen (QUORVELLE_CLAP_MODULE, RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        ADD_FAILURE() << "cannot open " << QUORVELLE_CLAP_MODULE << ": " << dlerror();
    else
        entryPoint = static_cast<const clap_plugin_entry*> (dlsym (handle, "clap_entry"));

    // init runs only when the entry point was found. Failures are reported as non-fatal test
    // failures, so construction still completes.
    if (entryPoint == nullptr || ! entryPoint->init (QUORVELLE_CLAP_MODULE))
        ADD_FAILURE() << "no usable clap_entry";
}

ClapModule::~ClapModule()
{
    // deinit runs before dlclose, while the module's code is still mapped.
    if (entryPoint != nullptr)
        entryPoint->deinit();

    if (handle != nullptr)
        dlclose (handle);
}

ClapModule& ClapModule::get()
{
    if (loadedModule == nullptr)
        loadedModule = std::make_unique<ClapModule>();

    return *loadedModule;
}

void ClapModule::unload()
{
    loadedModule.reset();
}

const clap_plugin_factory& ClapModule::factory() const
{
    // Dereferences the returned factory directly, so the module must expose the plug-in factory
    // under kPluginFactoryId.
    return *static_cast<const clap_plugin_factory*> (entryPoint->get_factory (kPluginFactoryId));
}

//==============================================================================
TestHost::TestHost (HostOptions optionsToUse)
    : options (optionsToUse), mainThread (std::this_thread::get_id())
{
    host.clap_version = kClapVersion;
    // host_data lets each static callback get back to this object through from().
    host.host_data = this;
    host.name = "Quorvelle test host";
    host.vendor = "Pellingworth";
    host.url = "";
    host.version = "1";
    host.get_extension = getExtension;
    // Restart and process requests are accepted and ignored. Only callback requests are recorded,
    // for pump() to act on.
    host.request_restart = [] (const clap_host*) {};
    host.request_process = [] (const clap_host*) {};
    host.request_callback = [] (const clap_host* h) { from (h).callbackRequested = true; };
}

// Hands out one shared table per extension. The tables hold no per-host data; each callback
// reaches its own host through from(). Timer and fd support are offered only when the host options
// turn them on.
const void* TestHost::getExtension (const clap_host* h, const char* id)
{
    auto& self = from (h);
    // A null id becomes an empty name, which matches no extension, so the result is null.
    const std::string name (id != nullptr ? id : "");

    static const clap_host_params params {
        [] (const clap_host* hh, uint32_t flags)
        {
            // Only value rescans are counted; other rescan flags are ignored.
            if ((flags & CLAP_PARAM_RESCAN_VALUES) != 0)
                ++from (hh).rescanValueRequests;
        },
        [] (const clap_host*, clap_id, uint32_t) {},
        [] (const clap_host* hh)
        {
            // Counts the request first, then runs the test's hook if one is set.
            ++from (hh).flushRequests;

            if (from (hh).onFlushRequested)
                from (hh).onFlushRequested();
        },
    };

    static const clap_host_state state { [] (const clap_host* hh) { ++from (hh).markDirtyRequests; } };

    static const clap_host_gui gui {
        [] (const clap_host*) {},
        [] (const clap_host* hh, uint32_t width, uint32_t height)
        {
            // Records each requested size and always grants it.
            from (hh).resizeRequests.emplace_back (width, height);
            return true;
        },
        [] (const clap_host*) { return true; },
        [] (const clap_host*) { return true; },
        [] (const clap_host*, bool) {},
    };

    static const clap_host_timer_support timerSupport {
        [] (const clap_host* hh, uint32_t period, clap_id* timerId)
        {
            auto& host = from (hh);
            *timerId = host.nextTimerId++;
            host.timers[*timerId] = period;
            return true;
        },
        [] (const clap_host* hh, clap_id timerId) { return from (hh).timers.erase (timerId) == 1; },
    };

    // The same register callback with no unregister callback, used when the options turn timer
    // unregistering off.
    static const clap_host_timer_support registerOnly { timerSupport.register_timer, nullptr };

    static const clap_host_posix_fd_support fdSupport {
        [] (const clap_host* hh, int fd, uint32_t) { return from (hh).fds.insert (fd).second; },
        [] (const clap_host* hh, int fd, uint32_t) { return from (hh).fds.count (fd) == 1; },
        [] (const clap_host* hh, int fd) { return from (hh).fds.erase (fd) == 1; },
    };

    static const clap_host_thread_check threadCheck {
        [] (const clap_host* hh) { return std::this_thread::get_id() == from (hh).mainThread; },
        [] (const clap_host* hh) { return std::this_thread::get_id() != from (hh).mainThread; },
    };

    if (name == kExtParams)
        return &params;
    if (name == kExtState)
        return &state;
    if (name == kExtGui)
        return &gui;
    if (name == kExtThreadCheck)
        return &threadCheck;
    if (name == kExtTimerSupport && self.options.timers)
        return self.options.timerUnregistering ? &timerSupport : &registerOnly;
    if (name == kExtPosixFdSupport && self.options.fds)
        return &fdSupport;

    return nullptr;
}

// Does one round of main-thread work: a pending callback, then every timer, then fds with input
// ready. Does nothing until a PluginInstance has registered itself.
void TestHost::pump()
{
    if (plugin == nullptr)
        return;

    // exchange clears the flag even when callbacks are turned off, so such a request is dropped
    // rather than delivered later.
    if (callbackRequested.exchange (false) && options.callsBack)
        plugin->on_main_thread (plugin);

    // Iterates over a copy of the timer map, so the plug-in can register or unregister timers from
    // on_timer without breaking the loop.
    if (auto* timerSupport = static_cast<const clap_plugin_timer_support*> (plugin->get_extension (plugin, kExtTimerSupport)))
        for (const auto& [id, period] : std::map<clap_id, uint32_t> (timers))
            timerSupport->on_timer (plugin, id);

    if (auto* fdSupport = static_cast<const clap_plugin_posix_fd_support*> (plugin->get_extension (plugin, kExtPosixFdSupport)))
    {
        std::vector<pollfd> watched;

        for (const auto fd : fds)
            watched.push_back ({ fd, POLLIN, 0 });

        // A timeout of 0 polls without blocking. Only descriptors reporting readable input are
        // passed on, always as a read event.
        if (! watched.empty() && poll (watched.data(), watched.size(), 0) > 0)
            for (const auto& entry : watched)
                if ((entry.revents & POLLIN) != 0)
                    fdSupport->on_fd (plugin, entry.fd, CLAP_POSIX_FD_READ);
    }
}

// Pumps about every 5 ms until the time runs out; with 0 or a negative time it never pumps.
void TestHost::pumpFor (int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    while (std::chrono::steady_clock::now() < end)
    {
        pump();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

//==============================================================================
InputEvents::InputEvents()
{
    // ctx points back at this object so the callbacks can reach its events vector; the list is
    // only valid while this object stays in place.
    list.ctx = this;
    list.size = [] (const clap_input_events* l) { return static_cast<uint32_t> (static_cast<InputEvents*> (l->ctx)->events.size()); };
    list.get = [] (const clap_input_events* l, uint32_t index) -> const clap_event_header*
    {
        const auto& stored = static_cast<InputEvents*> (l->ctx)->events;
        // An out-of-range index returns null instead of reading past the vector.
        return index < stored.size() ? &stored[index].header : nullptr;
    };
}

// Builds a plain parameter-value event at the given sample offset. Note, port, channel and key are
// set to -1 so the event applies to the whole parameter.
void InputEvents::addValue (clap_id id, double value, uint32_t time)
{
    clap_event_param_value event {};
    event.header = { sizeof (clap_event_param_value), time, kCoreEventSpaceId, CLAP_EVENT_PARAM_VALUE, 0 };
    event.param_id = id;
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    events.push_back (event);
}

OutputEvents::OutputEvents()
{
    list.ctx = this;
    // Accepts every event. Value events keep their value; any other type is read as a gesture
    // event and stored with value 0.
    list.try_push = [] (const clap_output_events* l, const clap_event_header* header)
    {
        auto& self = *static_cast<OutputEvents*> (l->ctx);

        if (header->type == CLAP_EVENT_PARAM_VALUE)
        {
            const auto* event = reinterpret_cast<const clap_event_param_value*> (header);
            self.events.push_back ({ header->type, event->param_id, event->value });
        }
        else
        {
            const auto* event = reinterpret_cast<const clap_event_param_gesture*> (header);
            self.events.push_back ({ header->type, event->param_id, 0.0 });
        }

        return true;
    };
}

//==============================================================================
PluginInstance::PluginInstance (TestHost& hostToUse)
    : host (hostToUse)
{
    // Each instance is a new plug-in from the shared module, given this host's C struct so its
    // callbacks reach this TestHost.
    plugin = ClapModule::get().factory().create_plugin (&ClapModule::get().factory(), host.raw(),
                                                        pellingworth::quorvelle::config::kClapId);

    // A creation or init failure throws, so a test stops at construction.
    if (plugin == nullptr || ! plugin->init (plugin))
        throw std::runtime_error ("the plug-in did not start");

    // Registers with the host so pump() drives this instance. If several instances share one host,
    // the last one built is the one pumped.
    host.plugin = plugin;
}

PluginInstance::~PluginInstance()
{
    deactivate();
    plugin->destroy (plugin);

    // Clears the host's pointer only if it still names this plug-in, so a newer instance on the
    // same host stays reachable by pump().
    if (host.plugin == plugin)
        host.plugin = nullptr;
}

bool PluginInstance::activate (double sampleRate, uint32_t maxFrames)
{
    // The minimum frame count is always 1.
    active = plugin->activate (plugin, sampleRate, 1, maxFrames);
    return active;
}

void PluginInstance::deactivate()
{
    // The active flag ensures deactivate is only sent to a plug-in that activated successfully.
    if (active)
        plugin->deactivate (plugin);

    active = false;
}

bool PluginInstance::startProcessing()
{
    return plugin->start_processing (plugin);
}

void PluginInstance::stopProcessing()
{
    plugin->stop_processing (plugin);
}

// Runs one block in place. Input and output use the same two channel pointers, so the plug-in's
// output overwrites the vectors. The frame count is the length of the shorter vector.
clap_process_status PluginInstance::process (std::vector<float>& left, std::vector<float>& right,
                                             const InputEvents* in, OutputEvents* out)
{
    // A static empty list is used when no input is given, and a local list swallows output when
    // none is wanted.
    static const InputEvents noInput;
    OutputEvents discarded;

    float* channels[] { left.data(), right.data() };
    clap_audio_buffer input { channels, nullptr, 2, 0, 0 };
    clap_audio_buffer output { channels, nullptr, 2, 0, 0 };

    clap_process block {};
    // -1 tells the plug-in that no steady sample clock is available.
    block.steady_time = -1;
    block.frames_count = static_cast<uint32_t> (std::min (left.size(), right.size()));
    block.audio_inputs = &input;
    block.audio_outputs = &output;
    block.audio_inputs_count = 1;
    block.audio_outputs_count = 1;
    block.in_events = (in != nullptr ? in : &noInput)->raw();
    block.out_events = (out != nullptr ? out : &discarded)->raw();
    return plugin->process (plugin, &block);
}

// Delivers the events either inside a silent 64-frame process block or, outside processing,
// through the params flush, so tests can cover both paths.
void PluginInstance::exchange (bool inABlock, const InputEvents& in, OutputEvents& out)
{
    constexpr size_t kBlockSize = 64;

    if (inABlock)
    {
        std::vector<float> left (kBlockSize, 0.0f), right (kBlockSize, 0.0f);
        EXPECT_EQ (process (left, right, &in, &out), CLAP_PROCESS_CONTINUE);
    }
    else
    {
        extension<clap_plugin_params> (kExtParams)->flush (plugin, in.raw(), out.raw());
    }
}

double PluginInstance::value (clap_id id) const
{
    // Starts as NaN, so if get_value writes nothing the caller sees NaN.
    double result = std::nan ("");
    extension<clap_plugin_params> (kExtParams)->get_value (plugin, id, &result);
    return result;
}

std::vector<char> PluginInstance::saveState (size_t bytesPerWrite) const
{
    std::vector<char> bytes;
    OutputStream target { &bytes, bytesPerWrite };
    clap_ostream stream { &target,
                          [] (const clap_ostream* s, const void* buffer, uint64_t size) -> int64_t
                          {
                              auto& t = *static_cast<OutputStream*> (s->ctx);
                              // Each write takes at most bytesPerWrite bytes and reports how many
                              // it took, so the plug-in has to loop. For example, 10 bytes with a
                              // limit of 4 arrive as writes of 4, 4 and 2.
                              const auto n = std::min<uint64_t> (size, t.bytesPerWrite);
                              t.bytes->insert (t.bytes->end(), static_cast<const char*> (buffer), static_cast<const char*> (buffer) + n);
                              return static_cast<int64_t> (n);
                          } };

    if (! extension<clap_plugin_state> (kExtState)->save (plugin, &stream))
        ADD_FAILURE() << "state save failed";

    return bytes;
}

bool PluginInstance::loadState (const std::vector<char>& bytes, size_t bytesPerRead) const
{
    InputStream source { &bytes, 0, bytesPerRead };
    clap_istream stream { &source,
                          [] (const clap_istream* s, void* buffer, uint64_t size) -> int64_t
                          {
                              auto& src = *static_cast<InputStream*> (s->ctx);
                              // Returns the smallest of the request, the chunk limit and what
                              // remains. For example, 10 bytes with a limit of 4 read as 4, 4, 2
                              // and then 0, which signals the end of the stream.
                              const auto n = std::min<uint64_t> ({ size, src.bytesPerRead, src.bytes->size() - src.position });
                              if (n > 0)
                                  std::memcpy (buffer, src.bytes->data() + src.position, n);

                              src.position += n;
                              return static_cast<int64_t> (n);
                          } };

    return extension<clap_plugin_state> (kExtState)->load (plugin, &stream);
}

//==============================================================================
HandingBackHost::HandingBackHost (TestHost& hostToUse, PluginInstance& instanceToUse, Order orderToUse, bool isProcessing)
    : host (hostToUse), instance (instanceToUse), order (orderToUse), processing (isProcessing)
{
    // Processing starts here and stops in the destructor, so exchange can use process blocks for
    // this object's whole lifetime.
    if (processing && ! instance.startProcessing())
        ADD_FAILURE() << "processing did not start";
}

HandingBackHost::~HandingBackHost()
{
    if (processing)
        instance.stopProcessing();
}

// One round trip: sends the values handed back from the previous tick and the caller's own values,
// in the chosen order. It then keeps what the plug-in sent out and pumps the host. Returns the
// number of value events the plug-in sent, so 0 means it had nothing further to report.
size_t HandingBackHost::tick (const std::vector<std::pair<clap_id, double>>& ownValues)
{
    InputEvents in;
    const auto add = [&] (const std::vector<std::pair<clap_id, double>>& values)
    {
        for (const auto& [id, value] : values)
        {
            // Rounds through float, the precision a host stores, and records the rounded value as
            // what the host holds. For example, 0.1 is sent and held as 0.100000001490116.
            const auto asHeld = static_cast<double> (static_cast<float> (value));
            in.addValue (id, asHeld);
            held[id] = asHeld;
        }
    };

    add (order == Order::handBackFirst ? handBacks : ownValues);
    // The second list is added later, so where both lists name one parameter, its value comes last
    // in the event list.
    add (order == Order::handBackFirst ? ownValues : handBacks);
    // Cleared before the exchange so keep() builds a fresh list for the next tick.
    handBacks.clear();

    OutputEvents out;
    instance.exchange (processing, in, out);
    keep (out);
    host.pump();
    return static_cast<size_t> (std::count_if (out.events.begin(), out.events.end(),
                                               [] (const auto& e) { return e.type == CLAP_EVENT_PARAM_VALUE; }));
}

// Ticks until a tick produces no value events and returns true. Returns false if the plug-in still
// sends values after maxTicks ticks.
bool HandingBackHost::settle (int maxTicks)
{
    for (int i = 0; i < maxTicks; ++i)
        if (tick() == 0)
            return true;

    return false;
}

double HandingBackHost::heldByHost (clap_id id) const
{
    const auto found = held.find (id);
    // Returns NaN for a parameter this host has never sent.
    return found != held.end() ? found->second : std::nan ("");
}

// Values outside a gesture are handed back straight away. Inside a gesture only the last value is
// kept, and it is handed back when the gesture ends.
void HandingBackHost::keep (const OutputEvents& sent)
{
    for (const auto& event : sent.events)
    {
        const auto gesture = openGestures.find (event.id);

        if (event.type == CLAP_EVENT_PARAM_GESTURE_BEGIN)
        {
            // A repeated begin clears any value already recorded for that open gesture.
            openGestures[event.id] = std::nullopt;
        }
        else if (event.type == CLAP_EVENT_PARAM_VALUE && gesture != openGestures.end())
        {
            gesture->second = event.value;
        }
        else if (event.type == CLAP_EVENT_PARAM_VALUE)
        {
            handBacks.emplace_back (event.id, event.value);
        }
        else if (event.type == CLAP_EVENT_PARAM_GESTURE_END && gesture != openGestures.end())
        {
            // A gesture that ended without any value hands nothing back.
            if (gesture->second.has_value())
                handBacks.emplace_back (event.id, *gesture->second);

            // Erasing closes the gesture, so later values for this id are handed back directly. An
            // end with no open gesture matches no branch and is ignored.
            openGestures.erase (gesture);
        }
    }
}

// Finds a parameter's published number by name with a linear search. An unknown name fails the
// test and returns kInvalidId.
clap_id expectedParameterId (const char* parameterId)
{
    // Written out, not computed: these numbers are stored in hosts' projects as automation keys.
    static constexpr std::pair<const char*, clap_id> published[] {
        { "bypass", 0xae186ce8u },
        { "character", 0x5d3bbb29u },
        { "region", 0xc84826f4u },
        { "humLevel1", 0xc334964du },
        { "humLevel2", 0xc334964eu },
        { "brightness1", 0xada35e00u },
        { "brightness2", 0xada35e01u },
        { "warmth1", 0x43056398u },
        { "warmth2", 0x43056399u },
        { "driftAmount1", 0xd5707af0u },
        { "driftAmount2", 0xd5707af1u },
        { "rippleAmount1", 0x19e34689u },
        { "rippleAmount2", 0x19e3468au },
        { "hashAmount1", 0x09bce5ebu },
        { "hashAmount2", 0x09bce5ecu },
        { "stereoSpread", 0xd38d9b8bu },
        { "mismatchAmount", 0xb6ebbbc6u },
        { "link", 0x0032affau },
        { "msMode", 0xc0797869u },
        { "laneEnable1", 0x14d5cf82u },
        { "laneEnable2", 0x14d5cf83u },
        { "inGainLink", 0x7b96145eu },
        { "inGain1", 0x7239966du },
        { "inGain2", 0x7239966eu },
        { "outGain1", 0x01e3e5e4u },
        { "outGain2", 0x01e3e5e5u },
        { "outGainLink", 0xf7cb7d87u },
        { "inAutoGain", 0x411caa13u },
        { "outAutoGain", 0xbd52133cu },
    };

    for (const auto& [id, number] : published)
        if (std::strcmp (id, parameterId) == 0)
            return number;

    ADD_FAILURE() << "no published CLAP number for " << parameterId;
    return kInvalidId;
}
} // namespace quorvelle_clap_test
