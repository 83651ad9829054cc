/*
 * Adapts one QuorvelleAudioProcessor to the CLAP plug-in ABI. Static extension tables of lambdas
 * recover the instance through plugin_data and forward each host call to a member. Member
 * functions then move JUCE work onto JUCE's message thread with onMessageThread. Work meant for
 * the host that arises off its main thread is recorded in atomic flags and done later by
 * sendHostRequests, reached from on_main_thread, from the host timer or descriptor pump, or at
 * once when already on that thread. init must run before activate, process or any GUI call; until
 * then the processor, the bridge and the editor are null, and every path checks for that.
 */
#include "formats/clap/ClapPluginInstance.h"

#include "engine/core/QuorvelleCore.h"
#include "formats/clap/ClapStateStreams.h"
#include "processor/PluginConfig.h"
#include "processor/QuorvelleAudioProcessor.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace pellingworth::clap_wrapper
{
using namespace clap_abi;

namespace
{
    // Often enough for the editor's 33 ms timer and smooth repaints, rare enough to cost the host nothing.
    constexpr uint32_t kPumpPeriodMs = 10;
    // The single audio port uses the same id for input and output, which getAudioPort also gives
    // as its in-place pair.
    constexpr clap_id kMainPortId = 0;
    constexpr uint32_t kMainPortChannels = 2;

    // A null on either side counts as different, so a null extension id or window api never
    // matches anything.
    bool isSame (const char* a, const char* b) noexcept
    {
        return a != nullptr && b != nullptr && std::strcmp (a, b) == 0;
    }

    /** Runs JUCE work on JUCE's message thread (directly when already there) and returns its result. */
    template <typename Function>
    auto onMessageThread (Function&& function) -> decltype (function())
    {
        // Void work is only run; otherwise the result starts default-constructed and the lambda
        // fills it by reference, so the result type must be default-constructible.
        if constexpr (std::is_void_v<decltype (function())>)
        {
            ClapMessageLoop::runOnMessageThread (function);
        }
        else
        {
            decltype (function()) result {};
            ClapMessageLoop::runOnMessageThread ([&] { result = function(); });
            return result;
        }
    }

    // Width goes in the high 32 bits and height in the low ones; for example 800 x 600 becomes
    // (800 << 32) | 600. A 0 x 0 request packs to 0, which pendingResize reads as no request.
    uint64_t packSize (uint32_t width, uint32_t height) noexcept
    {
        return (static_cast<uint64_t> (width) << 32) | height;
    }
} // namespace

//==============================================================================
// Extension tables: each entry forwards to the instance behind clap_plugin::plugin_data.

const clap_plugin_audio_ports ClapPluginInstance::audioPortsExtension {
    [] (const clap_plugin* p, bool isInput) { return from (p).audioPortCount (isInput); },
    [] (const clap_plugin* p, uint32_t index, bool isInput, clap_audio_port_info* info)
    { return info != nullptr && from (p).getAudioPort (index, isInput, *info); },
};

// Before init the bridge is null, so the count is 0 and every lookup fails instead of
// dereferencing it.
const clap_plugin_params ClapPluginInstance::paramsExtension {
    [] (const clap_plugin* p) { return from (p).parameters != nullptr ? from (p).parameters->count() : 0u; },
    [] (const clap_plugin* p, uint32_t index, clap_param_info* info)
    { return info != nullptr && from (p).parameters != nullptr && from (p).parameters->getInfo (index, *info); },
    [] (const clap_plugin* p, clap_id id, double* value)
    { return value != nullptr && from (p).parameters != nullptr && from (p).parameters->getValue (id, *value); },
    [] (const clap_plugin* p, clap_id id, double value, char* text, uint32_t capacity)
    { return from (p).parameters != nullptr && from (p).parameters->valueToText (id, value, text, capacity); },
    [] (const clap_plugin* p, clap_id id, const char* text, double* value)
    { return value != nullptr && from (p).parameters != nullptr && from (p).parameters->textToValue (id, text, *value); },
    [] (const clap_plugin* p, const clap_input_events* in, const clap_output_events* out) { from (p).flushParameters (in, out); },
};

// A null stream fails before the instance is reached.
const clap_plugin_state ClapPluginInstance::stateExtension {
    [] (const clap_plugin* p, const clap_ostream* stream) { return stream != nullptr && from (p).saveState (*stream); },
    [] (const clap_plugin* p, const clap_istream* stream) { return stream != nullptr && from (p).loadState (*stream); },
};

const clap_plugin_latency ClapPluginInstance::latencyExtension {
    [] (const clap_plugin* p) { return from (p).getLatency(); },
};

const clap_plugin_tail ClapPluginInstance::tailExtension {
    [] (const clap_plugin* p) { return from (p).getTail(); },
};

// The first entry answers false for every instance; the second accepts only the two modes
// setRenderMode knows.
const clap_plugin_render ClapPluginInstance::renderExtension {
    [] (const clap_plugin*) { return false; },
    [] (const clap_plugin* p, int32_t mode) { return from (p).setRenderMode (mode); },
};

const clap_plugin_track_info ClapPluginInstance::trackInfoExtension {
    [] (const clap_plugin* p) { from (p).trackInfoChanged(); },
};

// Zero note ports in either direction, so the host is told of no note input or output.
const clap_plugin_note_ports ClapPluginInstance::notePortsExtension {
    [] (const clap_plugin*, bool) { return 0u; },
    [] (const clap_plugin*, uint32_t, bool, clap_note_port_info*) { return false; },
};

const clap_plugin_note_name ClapPluginInstance::noteNameExtension {
    [] (const clap_plugin*) { return 0u; },
    [] (const clap_plugin*, uint32_t, clap_note_name*) { return false; },
};

const clap_plugin_timer_support ClapPluginInstance::timerSupportExtension {
    [] (const clap_plugin* p, clap_id timerId) { from (p).onTimer (timerId); },
};

const clap_plugin_posix_fd_support ClapPluginInstance::posixFdSupportExtension {
    [] (const clap_plugin* p, int fd, uint32_t flags) { from (p).onFd (fd, flags); },
};

// Only an embedded X11 window is offered: the first two entries refuse floating windows and report
// X11 as the API. Every editor call below goes through withEditor with false as the fallback, so
// each one fails before create or after destroy.
const clap_plugin_gui ClapPluginInstance::guiExtension {
    [] (const clap_plugin*, const char* api, bool isFloating) { return ! isFloating && isSame (api, kWindowApiX11); },
    [] (const clap_plugin*, const char** api, bool* isFloating)
    {
        // Both out-pointers are required; neither is written when one is missing.
        if (api == nullptr || isFloating == nullptr)
            return false;

        *api = kWindowApiX11;
        *isFloating = false;
        return true;
    },
    [] (const clap_plugin* p, const char* api, bool isFloating) { return from (p).createGui (api, isFloating); },
    [] (const clap_plugin* p) { from (p).destroyGui(); },
    [] (const clap_plugin*, double) { return false; }, // the editor follows the system's scale itself
    [] (const clap_plugin* p, uint32_t* width, uint32_t* height)
    {
        // Out-pointers are checked before withEditor, so a size query never writes through null.
        return width != nullptr && height != nullptr
            && from (p).withEditor (false, [&] (ClapEditorHost& e) { e.getSize (*width, *height); return true; });
    },
    [] (const clap_plugin* p) { return from (p).withEditor (false, [] (ClapEditorHost& e) { return e.canResize(); }); },
    [] (const clap_plugin* p, clap_gui_resize_hints* hints)
    {
        return hints != nullptr && from (p).withEditor (false, [&] (ClapEditorHost& e) { e.getResizeHints (*hints); return true; });
    },
    [] (const clap_plugin* p, uint32_t* width, uint32_t* height)
    {
        return width != nullptr && height != nullptr
            && from (p).withEditor (false, [&] (ClapEditorHost& e) { e.adjustSize (*width, *height); return true; });
    },
    [] (const clap_plugin* p, uint32_t width, uint32_t height)
    { return from (p).withEditor (false, [&] (ClapEditorHost& e) { return e.setSize (width, height); }); },
    [] (const clap_plugin* p, const clap_window* window)
    {
        // The window must name the X11 API before its x11 handle is read from it.
        return window != nullptr && isSame (window->api, kWindowApiX11)
            && from (p).withEditor (false, [&] (ClapEditorHost& e) { return e.setParent (window->x11); });
    },
    [] (const clap_plugin*, const clap_window*) { return false; }, // embedded only, never floating
    [] (const clap_plugin*, const char*) {},
    [] (const clap_plugin* p) { return from (p).withEditor (false, [] (ClapEditorHost& e) { return e.setVisible (true); }); },
    [] (const clap_plugin* p) { return from (p).withEditor (false, [] (ClapEditorHost& e) { return e.setVisible (false); }); },
};

//==============================================================================
ClapPluginInstance::ClapPluginInstance (const clap_host& hostToUse, const clap_plugin_descriptor& descriptor)
    : host (hostToUse)
{
    // plugin_data holds this instance, and from() recovers it in every callback below.
    plugin.desc = &descriptor;
    plugin.plugin_data = this;
    plugin.init = [] (const clap_plugin* p) { return from (p).init(); };
    // destroy takes ownership and deletes the instance when the unique_ptr leaves scope, so the
    // instance must have been allocated with new.
    plugin.destroy = [] (const clap_plugin* p) { std::unique_ptr<ClapPluginInstance> owned (&from (p)); };
    plugin.activate = [] (const clap_plugin* p, double rate, uint32_t minFrames, uint32_t maxFrames)
    { return from (p).activate (rate, minFrames, maxFrames); };
    plugin.deactivate = [] (const clap_plugin* p) { from (p).deactivate(); };
    // start and stop do nothing; readiness for process is settled by activate.
    plugin.start_processing = [] (const clap_plugin*) { return true; };
    plugin.stop_processing = [] (const clap_plugin*) {};
    plugin.reset = [] (const clap_plugin* p) { from (p).reset(); };
    plugin.process = [] (const clap_plugin* p, const clap_process* block)
    { return block != nullptr ? from (p).process (*block) : CLAP_PROCESS_ERROR; };
    plugin.get_extension = [] (const clap_plugin* p, const char* id) { return from (p).getExtension (id); };
    plugin.on_main_thread = [] (const clap_plugin* p) { from (p).onMainThread(); };
}

// Tears down in the reverse order of init: leave the active state, unhook the host pump, destroy
// the JUCE objects on the message thread, then release the message loop.
ClapPluginInstance::~ClapPluginInstance()
{
    // Without init, the processor, bridge and editor are all null and no timer or descriptor was
    // registered.
    if (! messageLoopUse.has_value())
        return; // never initialised: nothing of JUCE was touched

    if (active)
        deactivate();

    // Unregistering first means the host has no timer or descriptor left that would call onTimer
    // or onFd into this instance while it is torn down.
    detachMessageLoop();
    onMessageThread ([this]
                     {
                         // The editor and the bridge are both built on the processor, so they go
                         // before it.
                         editor.reset();
                         parameters.reset();
                         processor.reset();
                     });
    // Released only after the lambda above has run, since that lambda needed the message loop.
    messageLoopUse.reset();
}

template <typename Extension>
const Extension* ClapPluginInstance::hostExtension (const char* id) const noexcept
{
    // Null when the host lacks get_extension or the extension itself, so each host pointer is
    // checked before use.
    return host.get_extension != nullptr ? static_cast<const Extension*> (host.get_extension (&host, id)) : nullptr;
}

bool ClapPluginInstance::init()
{
    // A second init keeps the objects already built and succeeds.
    if (messageLoopUse.has_value())
        return true;

    // The thread calling init is taken as the host's main thread; isHostMainThread falls back to
    // it when the host gives no thread check.
    mainThread = juce::Thread::getCurrentThreadId();
    hostParams = hostExtension<clap_host_params> (kExtParams);
    hostState = hostExtension<clap_host_state> (kExtState);
    hostGui = hostExtension<clap_host_gui> (kExtGui);
    hostTimers = hostExtension<clap_host_timer_support> (kExtTimerSupport);
    hostFds = hostExtension<clap_host_posix_fd_support> (kExtPosixFdSupport);
    hostThreadCheck = hostExtension<clap_host_thread_check> (kExtThreadCheck);
    hostTrackInfo = hostExtension<clap_host_track_info> (kExtTrackInfo);

    // Falls back to the alternate track-info id when the host does not know the primary one.
    if (hostTrackInfo == nullptr)
        hostTrackInfo = hostExtension<clap_host_track_info> (kExtTrackInfoCompat);

    // The loop use is taken before attachMessageLoop and before onMessageThread, both of which
    // need the loop running.
    messageLoopUse.emplace();
    attachMessageLoop();

    onMessageThread ([this]
                     {
                         // building_clap reads true only while the processor is being constructed;
                         // the setter restores the old value when the lambda ends.
                         const juce::ScopedValueSetter<bool> buildingClap (clap_juce_extensions::clap_properties::building_clap, true);
                         processor = std::make_unique<QuorvelleAudioProcessor>();
                         // The processor reads the host transport from playHead, which process
                         // fills before each block.
                         processor->setPlayHead (&playHead);
                         parameters = std::make_unique<ClapParameterBridge> (*processor);
                     });

    // Runs as the bridge takes values from the host, and passes each plain value straight to the
    // core.
    parameters->onHostValue = [this] (int index, float plainValue) noexcept
    {
        return processor->getCore().takeHostValue (index, plainValue);
    };

    // Never told at once, even on the main thread: the listeners must not run inside process or flush.
    parameters->onHostValuesPending = [this]
    {
        // The host answers with on_main_thread, where deliverHostValues hands the waiting values
        // to the listeners.
        if (host.request_callback != nullptr)
            host.request_callback (&host);
    };

    parameters->onChangesPending = [this]
    {
        // The host answers with a flush outside process, where flushParameters sends the pending
        // changes.
        if (hostParams != nullptr && hostParams->request_flush != nullptr)
            hostParams->request_flush (&host);
    };

    parameters->onNonParameterStateChanged = [this]
    {
        // The flag outlives this call, so a mark-dirty raised on any thread is sent once by
        // sendHostRequests.
        pendingMarkDirty.store (true, std::memory_order_relaxed);
        requestMainThreadWork();
    };

    // Pulls the host's current track name and colour once, before the host announces any change.
    trackInfoChanged();
    return true;
}

bool ClapPluginInstance::activate (double sampleRate, uint32_t, uint32_t maxFrames)
{
    // Rejects a second activate, NaN, infinite, zero or negative rates, and buffer sizes of zero
    // or above INT_MAX, since JUCE takes the size as int. minFrames is not used.
    if (processor == nullptr || active || ! std::isfinite (sampleRate) || sampleRate <= 0.0 || maxFrames == 0
        || maxFrames > static_cast<uint32_t> (INT_MAX))
        return false;

    onMessageThread ([this, sampleRate, maxFrames]
                     {
                         // The rate and size are stored before prepareToPlay, so the processor's
                         // getSampleRate already matches during preparation; getTail reads that
                         // rate later.
                         processor->setRateAndBufferSizeDetails (sampleRate, static_cast<int> (maxFrames));
                         processor->prepareToPlay (sampleRate, static_cast<int> (maxFrames));
                     });
    active = true;
    return true;
}

void ClapPluginInstance::deactivate()
{
    // A deactivate while inactive, or a second one, does nothing.
    if (! active)
        return;

    onMessageThread ([this] { processor->releaseResources(); });
    active = false;
}

void ClapPluginInstance::reset() noexcept
{
    if (processor != nullptr)
        processor->reset();
}

clap_process_status ClapPluginInstance::process (const clap_process& block) noexcept
{
    if (processor == nullptr)
        return CLAP_PROCESS_ERROR;

    // Events are exchanged before the audio checks, so parameter changes still flow on a block
    // without usable output.
    parameters->exchangeEvents (block.in_events, block.out_events);

    if (block.audio_outputs_count == 0 || block.audio_outputs == nullptr || block.audio_outputs[0].data32 == nullptr)
        return CLAP_PROCESS_CONTINUE;

    auto& output = block.audio_outputs[0];
    const auto* input = block.audio_inputs_count > 0 && block.audio_inputs != nullptr ? &block.audio_inputs[0] : nullptr;
    // At most two channels are handled: a mono output port gives 1, a six-channel port still gives
    // 2.
    const auto numChannels = static_cast<int> (juce::jmin (output.channel_count, kMainPortChannels));
    const auto numFrames = static_cast<size_t> (block.frames_count);

    // The processor works in place on the output; a host that keeps input and output apart gets the input copied over.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* destination = output.data32[channel];
        // An input channel is used only when the input port has it; mono input into stereo output
        // leaves channel 1 silent.
        const auto* source = input != nullptr && input->data32 != nullptr && static_cast<uint32_t> (channel) < input->channel_count
                               ? input->data32[channel]
                               : nullptr;

        // Channels before this one have already been written when it fails.
        if (destination == nullptr)
            return CLAP_PROCESS_ERROR;

        // With no source the channel starts silent; when host input and output share a buffer
        // nothing is copied.
        if (source == nullptr)
            std::fill (destination, destination + numFrames, 0.0f);
        else if (source != destination)
            std::copy (source, source + numFrames, destination);
    }

    // No output channel is reported as constant, since the processor may write any of them.
    output.constant_mask = 0;

    // Without channels, or with a frame count past int range, the processor is skipped and the
    // output keeps the copied input.
    if (numChannels > 0 && block.frames_count <= static_cast<uint32_t> (INT_MAX))
    {
        // The transport is stored before processBlock, so getPosition during the block sees this
        // block's values.
        playHead.setTransport (block.transport);
        // The buffer refers to the host's own channel memory, so the processor writes the host's
        // output directly.
        blockBuffer.setDataToReferTo (output.data32, numChannels, static_cast<int> (block.frames_count));
        processor->processBlock (blockBuffer, midi);
    }

    return CLAP_PROCESS_CONTINUE;
}

const void* ClapPluginInstance::getExtension (const char* id) const noexcept
{
    struct Offer
    {
        const char* id;
        const void* extension;
    };

    // Both track-info ids map to the same table. An unknown or null id falls through to null.
    const Offer offers[] {
        { kExtAudioPorts, &audioPortsExtension },   { kExtParams, &paramsExtension },
        { kExtState, &stateExtension },             { kExtLatency, &latencyExtension },
        { kExtTail, &tailExtension },               { kExtRender, &renderExtension },
        { kExtTrackInfo, &trackInfoExtension },     { kExtTrackInfoCompat, &trackInfoExtension },
        { kExtNotePorts, &notePortsExtension },     { kExtNoteName, &noteNameExtension },
        { kExtTimerSupport, &timerSupportExtension }, { kExtPosixFdSupport, &posixFdSupportExtension },
        { kExtGui, &guiExtension },
    };

    for (const auto& offer : offers)
        if (isSame (id, offer.id))
            return offer.extension;

    return nullptr;
}

void ClapPluginInstance::onMainThread()
{
    // Also called by our own pump, for hosts whose request_callback never leads here: each piece of work is
    // taken by whichever call comes first.
    deliverHostValues();
    sendHostRequests();
}

// The cheap check comes first, so no hop to the message thread happens when nothing waits.
void ClapPluginInstance::deliverHostValues()
{
    if (parameters != nullptr && parameters->hasUndeliveredHostValues())
        onMessageThread ([this] { parameters->deliverHostValues(); });
}

//==============================================================================
uint32_t ClapPluginInstance::audioPortCount (bool) const noexcept
{
    // Exactly one port in each direction.
    return 1;
}

bool ClapPluginInstance::getAudioPort (uint32_t index, bool isInput, clap_audio_port_info& info) const noexcept
{
    if (index != 0)
        return false;

    // Zeroing first leaves unset fields at 0; copying at most kNameSize - 1 bytes keeps the name
    // null-terminated.
    info = {};
    info.id = kMainPortId;
    std::strncpy (info.name, isInput ? quorvelle::config::kInputBusName : quorvelle::config::kOutputBusName, kNameSize - 1);
    info.flags = CLAP_AUDIO_PORT_IS_MAIN;
    info.channel_count = kMainPortChannels;
    info.port_type = kPortStereo;
    // Pairing the input with the output port lets the host share one buffer, which process handles
    // by skipping the copy.
    info.in_place_pair = kMainPortId;
    return true;
}

void ClapPluginInstance::flushParameters (const clap_input_events* in, const clap_output_events* out) noexcept
{
    if (parameters == nullptr)
        return;

    parameters->exchangeEvents (in, out);

    // Outside process the host calls this on its main thread: the listeners hear of the values now, the
    // linked values they leave waiting are written, and what that changes goes out with this flush.
    if (isHostMainThread())
    {
        onMessageThread ([this]
                         {
                             parameters->deliverHostValues();
                             processor->getCore().applyPendingMirrors();
                         });
        // Sent after delivery, so the changes the listeners and mirrors make in response go out in
        // this same flush.
        parameters->sendPendingChanges (out);
    }
}

bool ClapPluginInstance::saveState (const clap_ostream& stream)
{
    if (processor == nullptr)
        return false;

    // Values the host has sent but the listeners have not yet heard are delivered first, so the
    // saved state includes them.
    deliverHostValues();
    juce::MemoryBlock block;
    onMessageThread ([this, &block] { processor->getStateInformation (block); });
    return ClapStateStreams::writeAll (stream, block);
}

bool ClapPluginInstance::loadState (const clap_istream& stream)
{
    juce::MemoryBlock block;

    // An unreadable or empty stream fails before the processor is touched.
    if (processor == nullptr || ! ClapStateStreams::readAll (stream, block) || block.isEmpty())
        return false;

    deliverHostValues();
    bool parametersLoaded = false;

    onMessageThread ([this, &block, &parametersLoaded]
                     {
                         // Reporting is off during restore, so the load's many changes are not
                         // reported one by one; the rescan below replaces them.
                         parameters->setReportingSuspended (true);
                         parametersLoaded = processor->restoreState (block.getData(), static_cast<int> (block.getSize()));
                         parameters->setReportingSuspended (false);
                     });

    // The host reads every value anew; a value it hands over later is its own, even one we sent before.
    parameters->forgetHeldValues();

    // The host asks for every value again instead of hearing each change of the load.
    if (hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (&host, CLAP_PARAM_RESCAN_VALUES);

    // The result of restoreState is returned even though the rescan goes out either way.
    return parametersLoaded;
}

uint32_t ClapPluginInstance::getLatency() const noexcept
{
    // A negative latency from the processor is reported as 0.
    return processor != nullptr ? static_cast<uint32_t> (juce::jmax (0, processor->getLatencySamples())) : 0u;
}

uint32_t ClapPluginInstance::getTail() const noexcept
{
    if (processor == nullptr)
        return 0;

    const auto samples = processor->getTailLengthSeconds() * processor->getSampleRate();

    // The negated comparison also turns a NaN product into 0, along with zero and negative tails.
    if (! (samples > 0.0))
        return 0;

    // Rounds up: 1.5 s at 48000 Hz gives 72000, and 0.00001 s at 44100 Hz gives 0.441, reported as
    // 1. Infinite or huge tails clamp to UINT32_MAX.
    return samples >= static_cast<double> (UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t> (std::ceil (samples));
}

bool ClapPluginInstance::setRenderMode (int32_t mode)
{
    // Any mode other than realtime or offline is refused and leaves the processor's setting
    // unchanged.
    if (processor == nullptr || (mode != CLAP_RENDER_REALTIME && mode != CLAP_RENDER_OFFLINE))
        return false;

    processor->setNonRealtime (mode == CLAP_RENDER_OFFLINE);
    return true;
}

void ClapPluginInstance::trackInfoChanged()
{
    // Zeroed so the flags read 0 for any field the host leaves unfilled.
    clap_track_info info {};

    if (processor == nullptr || hostTrackInfo == nullptr || hostTrackInfo->get == nullptr || ! hostTrackInfo->get (&host, &info))
        return;

    juce::AudioProcessor::TrackProperties properties;

    if ((info.flags & CLAP_TRACK_INFO_HAS_TRACK_NAME) != 0)
        properties.name = juce::String::fromUTF8 (info.name, static_cast<int> (strnlen (info.name, kNameSize)));

    if ((info.flags & CLAP_TRACK_INFO_HAS_TRACK_COLOR) != 0)
        properties.colour = juce::Colour (info.color.red, info.color.green, info.color.blue, info.color.alpha);

    onMessageThread ([this, &properties] { processor->updateTrackProperties (properties); });
}

void ClapPluginInstance::onTimer (clap_id timerId)
{
    // Only the pump timer registered in attachMessageLoop is handled; other ids are ignored.
    if (timerId != pumpTimer)
        return;

    onMainThread();
    // Pending host work is done first, then JUCE's queued messages are run on this thread.
    ClapMessageLoop::pumpPendingMessages();
}

void ClapPluginInstance::onFd (int fd, uint32_t)
{
    // Only descriptors this instance registered with the host are handled.
    if (hostWatchedFds.count (fd) == 0)
        return;

    onMainThread();
    ClapMessageLoop::dispatchFd (fd);
}

//==============================================================================
template <typename Result, typename Function>
Result ClapPluginInstance::withEditor (Result fallback, Function&& function)
{
    // Runs on the message thread, so reading editor here cannot overlap createGui or destroyGui;
    // the fallback answers when no editor exists.
    return onMessageThread ([&]() -> Result { return editor != nullptr ? function (*editor) : fallback; });
}

bool ClapPluginInstance::createGui (const char* api, bool isFloating)
{
    if (processor == nullptr || isFloating || ! isSame (api, kWindowApiX11))
        return false;

    return onMessageThread ([this]
                            {
                                // A second create while an editor exists fails and keeps the
                                // first.
                                if (editor != nullptr)
                                    return false;

                                editor = std::make_unique<ClapEditorHost> (*processor);

                                // An editor that fails to build is discarded, so editor stays null
                                // on failure.
                                if (! editor->isValid())
                                {
                                    editor.reset();
                                    return false;
                                }

                                editor->onResizeRequested = [this] (uint32_t width, uint32_t height)
                                {
                                    // Only the latest size is kept: a later request replaces one
                                    // not yet sent to the host.
                                    pendingResize.store (packSize (width, height), std::memory_order_relaxed);
                                    requestMainThreadWork();
                                };
                                return true;
                            });
}

void ClapPluginInstance::destroyGui()
{
    onMessageThread ([this] { editor.reset(); });
}

//==============================================================================
bool ClapPluginInstance::isHostMainThread() const noexcept
{
    // The host's own answer is preferred over the thread id recorded at init.
    if (hostThreadCheck != nullptr && hostThreadCheck->is_main_thread != nullptr)
        return hostThreadCheck->is_main_thread (&host);

    return juce::Thread::getCurrentThreadId() == mainThread;
}

void ClapPluginInstance::attachMessageLoop()
{
    clap_id timer = kInvalidId;

    // A timer id is stored only when registration succeeds, so pumpTimer stays invalid otherwise.
    if (hostTimers != nullptr && hostTimers->register_timer != nullptr && hostTimers->register_timer (&host, kPumpPeriodMs, &timer))
        pumpTimer = timer;

    // Descriptors are used only when the host can both register and unregister them.
    if (hostFds != nullptr && hostFds->register_fd != nullptr && hostFds->unregister_fd != nullptr)
    {
        ClapMessageLoop::addFdListener (*this);
        syncHostFds();
    }

    // The module runs its own message thread only when neither a timer nor any host-watched
    // descriptor is in place, which includes a host whose registrations all failed.
    if (pumpTimer == kInvalidId && hostWatchedFds.empty())
        ClapMessageLoop::startOwnMessageThread();
}

void ClapPluginInstance::detachMessageLoop()
{
    if (hostFds != nullptr && hostFds->unregister_fd != nullptr)
    {
        ClapMessageLoop::removeFdListener (*this);

        for (const auto fd : hostWatchedFds)
            hostFds->unregister_fd (&host, fd);

        hostWatchedFds.clear();
    }

    // pumpTimer is valid only after a successful register_timer, so hostTimers is non-null here.
    if (pumpTimer != kInvalidId && hostTimers->unregister_timer != nullptr)
        hostTimers->unregister_timer (&host, pumpTimer);

    pumpTimer = kInvalidId;
}

void ClapPluginInstance::juceFdsChanged()
{
    // May be called off the host's main thread, so the sync is flagged and done by
    // sendHostRequests.
    pendingFdSync.store (true, std::memory_order_relaxed);
    requestMainThreadWork();
}

void ClapPluginInstance::syncHostFds()
{
    const auto current = ClapMessageLoop::getFds();
    const std::set<int> wanted (current.begin(), current.end());

    // Descriptors JUCE no longer has are unregistered first; for example watched {5, 7} and wanted
    // {7, 9} unregister 5 here and register 9 below.
    for (auto it = hostWatchedFds.begin(); it != hostWatchedFds.end();)
    {
        if (wanted.count (*it) == 0)
        {
            hostFds->unregister_fd (&host, *it);
            it = hostWatchedFds.erase (it);
        }
        else
        {
            ++it;
        }
    }

    for (const auto fd : wanted)
        if (hostWatchedFds.count (fd) == 0 && hostFds->register_fd (&host, fd, CLAP_POSIX_FD_READ))
            hostWatchedFds.insert (fd);
}

void ClapPluginInstance::requestMainThreadWork()
{
    // On the host's main thread the work is done now; elsewhere it waits for on_main_thread or,
    // when the host has no request_callback, for the pump.
    if (isHostMainThread())
        sendHostRequests();
    else if (host.request_callback != nullptr)
        host.request_callback (&host);
}

void ClapPluginInstance::sendHostRequests()
{
    // exchange clears each flag as it reads it, so each request is handled once; no sync happens
    // once the message loop use is released.
    if (pendingFdSync.exchange (false, std::memory_order_relaxed) && hostFds != nullptr && messageLoopUse.has_value())
        syncHostFds();

    if (pendingMarkDirty.exchange (false, std::memory_order_relaxed) && hostState != nullptr && hostState->mark_dirty != nullptr)
        hostState->mark_dirty (&host);

    const auto resize = pendingResize.exchange (0, std::memory_order_relaxed);

    // Unpacks packSize: the high 32 bits are the width, the low 32 the height.
    if (resize != 0 && hostGui != nullptr && hostGui->request_resize != nullptr)
        hostGui->request_resize (&host, static_cast<uint32_t> (resize >> 32), static_cast<uint32_t> (resize & 0xffffffffu));
}
} // namespace pellingworth::clap_wrapper
