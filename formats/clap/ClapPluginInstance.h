#pragma once

#include "formats/clap/ClapAbiExtensions.h"
#include "formats/clap/ClapEditorHost.h"
#include "formats/clap/ClapMessageLoop.h"
#include "formats/clap/ClapParameterBridge.h"
#include "formats/clap/ClapPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <optional>
#include <set>

class QuorvelleAudioProcessor;

namespace pellingworth::clap_wrapper
{
/** One CLAP plug-in instance: turns the host's calls into calls on one QuorvelleAudioProcessor.

    The factory allocates it and hands the host asClapPlugin(); init() starts JUCE (first instance),
    builds the processor and hooks JUCE's message loop to the host; the host's destroy() deletes it.
    Calls the host makes on its main thread reach JUCE on JUCE's message thread; calls this side
    makes to the host go out on the host's main thread only, deferred when they arise elsewhere: to
    on_main_thread (asked for with request_callback), or to the module's own pump on that thread (the
    host's timer or descriptors), whichever comes first. */
class ClapPluginInstance final : private ClapMessageLoop::FdListener
{
public:
    ClapPluginInstance (const clap_abi::clap_host& host, const clap_abi::clap_plugin_descriptor& descriptor);
    ~ClapPluginInstance() override;

    ClapPluginInstance (const ClapPluginInstance&) = delete;
    ClapPluginInstance& operator= (const ClapPluginInstance&) = delete;

    const clap_abi::clap_plugin* asClapPlugin() const noexcept { return &plugin; }

private:
    static ClapPluginInstance& from (const clap_abi::clap_plugin* p) noexcept
    {
        return *static_cast<ClapPluginInstance*> (p->plugin_data);
    }

    // clap_plugin
    bool init();
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    void reset() noexcept;
    clap_abi::clap_process_status process (const clap_abi::clap_process& process) noexcept;
    const void* getExtension (const char* id) const noexcept;
    void onMainThread();

    // Extensions
    uint32_t audioPortCount (bool isInput) const noexcept;
    bool getAudioPort (uint32_t index, bool isInput, clap_abi::clap_audio_port_info& info) const noexcept;
    void flushParameters (const clap_abi::clap_input_events* in, const clap_abi::clap_output_events* out) noexcept;
    bool saveState (const clap_abi::clap_ostream& stream);
    bool loadState (const clap_abi::clap_istream& stream);
    uint32_t getLatency() const noexcept;
    uint32_t getTail() const noexcept;
    bool setRenderMode (int32_t mode);
    void trackInfoChanged();
    void onTimer (clap_abi::clap_id timerId);
    void onFd (int fd, uint32_t flags);

    bool createGui (const char* api, bool isFloating);
    void destroyGui();
    template <typename Result, typename Function>
    Result withEditor (Result fallback, Function&& function);

    // Host side
    template <typename Extension>
    const Extension* hostExtension (const char* id) const noexcept;
    bool isHostMainThread() const noexcept;
    void attachMessageLoop();
    void detachMessageLoop();
    void juceFdsChanged() override;
    void syncHostFds();
    void requestMainThreadWork();
    void deliverHostValues();
    void sendHostRequests();

    static const clap_abi::clap_plugin_audio_ports audioPortsExtension;
    static const clap_abi::clap_plugin_params paramsExtension;
    static const clap_abi::clap_plugin_state stateExtension;
    static const clap_abi::clap_plugin_latency latencyExtension;
    static const clap_abi::clap_plugin_tail tailExtension;
    static const clap_abi::clap_plugin_render renderExtension;
    static const clap_abi::clap_plugin_track_info trackInfoExtension;
    static const clap_abi::clap_plugin_note_ports notePortsExtension;
    static const clap_abi::clap_plugin_note_name noteNameExtension;
    static const clap_abi::clap_plugin_timer_support timerSupportExtension;
    static const clap_abi::clap_plugin_posix_fd_support posixFdSupportExtension;
    static const clap_abi::clap_plugin_gui guiExtension;

    const clap_abi::clap_host& host;
    clap_abi::clap_plugin plugin {};

    const clap_abi::clap_host_params* hostParams = nullptr;
    const clap_abi::clap_host_state* hostState = nullptr;
    const clap_abi::clap_host_gui* hostGui = nullptr;
    const clap_abi::clap_host_track_info* hostTrackInfo = nullptr;
    const clap_abi::clap_host_timer_support* hostTimers = nullptr;
    const clap_abi::clap_host_posix_fd_support* hostFds = nullptr;
    const clap_abi::clap_host_thread_check* hostThreadCheck = nullptr;
    juce::Thread::ThreadID mainThread = nullptr;

    std::optional<ClapMessageLoop::Use> messageLoopUse;
    std::unique_ptr<QuorvelleAudioProcessor> processor;
    std::unique_ptr<ClapParameterBridge> parameters;
    std::unique_ptr<ClapEditorHost> editor;
    ClapPlayHead playHead;

    clap_abi::clap_id pumpTimer = clap_abi::kInvalidId;
    std::set<int> hostWatchedFds;
    bool active = false;

    // Work for the host's main thread, raised on other threads and done in on_main_thread or our own pump.
    std::atomic<bool> pendingMarkDirty { false };
    std::atomic<bool> pendingFdSync { false };
    std::atomic<uint64_t> pendingResize { 0 }; // width << 32 | height, 0 when none

    juce::AudioBuffer<float> blockBuffer;
    juce::MidiBuffer midi;
};
} // namespace pellingworth::clap_wrapper
