#pragma once

// A small CLAP host for the tests: loads the built module, offers the host side of the extensions the
// plug-in asks for, and records what the plug-in asked of it.

#include "formats/clap/ClapAbiExtensions.h"

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quorvelle_clap_test
{
using namespace pellingworth::clap_abi;

/** The module under test, opened once per test program and closed at its end (leak checks run then). */
class ClapModule
{
public:
    ClapModule();
    ~ClapModule();
    ClapModule (const ClapModule&) = delete;
    ClapModule& operator= (const ClapModule&) = delete;

    static ClapModule& get();
    static void unload();

    const clap_plugin_entry& entry() const { return *entryPoint; }
    const clap_plugin_factory& factory() const;

private:
    void* handle = nullptr;
    const clap_plugin_entry* entryPoint = nullptr;
};

struct HostOptions
{
    bool timers = true;
    bool fds = true;
    bool timerUnregistering = true; // false: the timer extension's unregister_timer is null
    bool callsBack = true;          // false: request_callback never leads to on_main_thread (Qtractor 0.9.31)
};

class TestHost
{
public:
    explicit TestHost (HostOptions options = {});

    const clap_host* raw() const noexcept { return &host; }

    /** Runs what a host's main loop would: requested callbacks, due timers and readable descriptors. */
    void pump();
    void pumpFor (int milliseconds);

    const clap_plugin* plugin = nullptr;

    int rescanValueRequests = 0;
    int markDirtyRequests = 0;
    std::atomic<int> flushRequests { 0 };
    /** Runs inside the plug-in's request_flush call: a host's block can land right there. */
    std::function<void()> onFlushRequested;
    std::atomic<bool> callbackRequested { false };
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    std::map<clap_id, uint32_t> timers;
    std::set<int> fds;

private:
    static TestHost& from (const clap_host* h) { return *static_cast<TestHost*> (h->host_data); }
    static const void* getExtension (const clap_host* h, const char* id);

    HostOptions options;
    clap_host host {};
    std::thread::id mainThread;
    clap_id nextTimerId = 1;
};

/** Parameter events as a host hands them to process or flush. */
class InputEvents
{
public:
    InputEvents();
    void addValue (clap_id id, double value, uint32_t time = 0);
    const clap_input_events* raw() const noexcept { return &list; }

private:
    std::vector<clap_event_param_value> events;
    clap_input_events list {};
};

/** Collects what the plug-in pushes: parameter values and gesture marks, in order. */
class OutputEvents
{
public:
    struct Event
    {
        uint16_t type;
        clap_id id;
        double value;
    };

    OutputEvents();
    const clap_output_events* raw() const noexcept { return &list; }
    std::vector<Event> events;

private:
    clap_output_events list {};
};

/** One plug-in instance, created and initialised on construction, destroyed with the object. */
class PluginInstance
{
public:
    explicit PluginInstance (TestHost& host);
    ~PluginInstance();

    const clap_plugin* get() const noexcept { return plugin; }

    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return static_cast<const Extension*> (plugin->get_extension (plugin, id));
    }

    bool activate (double sampleRate, uint32_t maxFrames);
    void deactivate();

    /** On the audio thread while active, as CLAP asks: process() comes only between the two. */
    bool startProcessing();
    void stopProcessing();

    /** One stereo block in place: left and right are both input and output. */
    clap_process_status process (std::vector<float>& left, std::vector<float>& right,
                                 const InputEvents* in = nullptr, OutputEvents* out = nullptr);

    /** A host's tick: a short silent block while processing, else a params flush. */
    void exchange (bool inABlock, const InputEvents& in, OutputEvents& out);

    double value (clap_id id) const;
    std::vector<char> saveState (size_t bytesPerWrite = SIZE_MAX) const;
    bool loadState (const std::vector<char>& bytes, size_t bytesPerRead = SIZE_MAX) const;

private:
    TestHost& host;
    const clap_plugin* plugin = nullptr;
    bool active = false;
};

/** The ticks of a host that writes each value the plug-in sends into a parameter of its own and hands it back,
    as a value of its own, in its next tick, as Qtractor does: converted through float, and inside a gesture
    the plug-in opened only the value at the gesture's end. A tick is a block while processing, else a params
    flush; a turn of the host's main loop follows each. */
class HandingBackHost
{
public:
    enum class Order
    {
        handBackFirst, // what is handed back comes before the tick's own values
        handBackLast,
    };

    HandingBackHost (TestHost& host, PluginInstance& instance, Order order, bool processing);
    ~HandingBackHost();

    /** One tick with the host's own values (the user's or its automation's) and what it hands back, in the
        chosen order. Returns how many values the plug-in sent in it. */
    size_t tick (const std::vector<std::pair<clap_id, double>>& ownValues = {});

    /** Ticks until one in which the plug-in sends nothing, at most maxTicks; false when it never stops. */
    bool settle (int maxTicks);

    /** What the host's parameter holds: the last value it handed the plug-in for it (NaN before any). */
    double heldByHost (clap_id id) const;

private:
    void keep (const OutputEvents& sent);

    TestHost& host;
    PluginInstance& instance;
    const Order order;
    const bool processing;
    std::vector<std::pair<clap_id, double>> handBacks;
    std::map<clap_id, std::optional<double>> openGestures; // with the last value sent inside each
    std::map<clap_id, double> held;
};

/** The host's number for a parameter id, as published with the first release and never changed. */
clap_id expectedParameterId (const char* parameterId);
} // namespace quorvelle_clap_test
