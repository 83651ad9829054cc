#pragma once

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/** A VST3 host of its own over the built bundle, with no window: its user interface runs on the thread that made
    it, its audio on a thread of its own, and its component handler notes the thread of every call the plug-in
    makes to it. Like a DAW, it sends its changes to the processor as parameter changes of the next block (and to
    the controller on its own thread when it says so), keeps its own copy of the values from what the plug-in
    tells it, sends an edit the plug-in tells it on to the processor with its next block, as it does its own
    control's, and, on its own thread, hands the controller what the processor reported, as a DAW does when it
    draws or saves. It can open the plug-in's window in a window of its own, and then runs the plug-in's events
    in its loop, as a Linux host's run loop does. JUCE's hosting cannot show which thread the plug-in calls from:
    it moves such calls onto its own message thread. */
class ThreadCheckingVst3Host
{
public:
    /** A call the plug-in made to the host's component handler. */
    struct HandlerCall
    {
        const char* what;
        Steinberg::Vst::ParamID id;
        double value;
        bool onHostThread;
    };

    ThreadCheckingVst3Host();
    ~ThreadCheckingVst3Host();

    ThreadCheckingVst3Host (const ThreadCheckingVst3Host&) = delete;
    ThreadCheckingVst3Host& operator= (const ThreadCheckingVst3Host&) = delete;

    bool isReady() const noexcept { return processor != nullptr; }

    /** The plug-in's number for the parameter the controller lists under this title. */
    Steinberg::Vst::ParamID idOf (const juce::String& title) const;

    /** The host's automation: the value goes to the processor with the next block, on the audio thread, and to
        the controller at the host loop's next turn. */
    void automate (Steinberg::Vst::ParamID id, double normalisedValue);

    /** The host's own control, on its own thread: the controller takes the value now, the processor with the
        next block. */
    void setFromHostControl (Steinberg::Vst::ParamID id, double normalisedValue);

    /** The processor's and the controller's state, saved and restored on the host's thread. A restore takes the
        host's copy of every value from the controller, as a DAW's preset load does; what its audio thread had
        still to send goes with the next block. */
    juce::MemoryBlock saveState();
    void restoreState (const juce::MemoryBlock& state);

    /** What a host does on its own thread to read or draw its controls: hands the controller its copy of
        each value. */
    void drawControls();

    /** Holds the host's audio thread between two blocks until released, so what the host's thread does
        meanwhile meets no block. */
    void holdAudio (bool shouldHold);

    /** The plug-in's window, in a window of the host's on the display DISPLAY names, and closed again: the view
        is released, as a host does when the user closes it. */
    bool openWindow();
    void closeWindow();

    /** Turns the host's own loop for the given time: what the host automated and what the processor reported
        go to the controller, and the plug-in's events are run while its window is open. */
    void runHostLoop (int milliseconds);

    /** The host's copy of a value, as the plug-in last told it (performEdit or the processor's output). */
    double hostValue (Steinberg::Vst::ParamID id) const;
    double controllerValue (Steinberg::Vst::ParamID id) const { return controller->getParamNormalized (id); }

    std::vector<HandlerCall> handlerCalls() const;

private:
    class Handler;
    class ParameterChanges;
    class Frame;

    void play();
    void playBlock (std::vector<float>& left, std::vector<float>& right);
    void hearEdit (Steinberg::Vst::ParamID id, double value);

    void* module = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
    std::unique_ptr<Handler> handler;
    std::unique_ptr<Frame> frame;
    Steinberg::IPlugView* view = nullptr;

    const std::thread::id hostThread = std::this_thread::get_id();
    mutable std::mutex lock; // a test host's own bookkeeping; the plug-in never waits for it
    // What the next block takes, what the host's loop hands the controller, and the host's copy of every value.
    std::map<Steinberg::Vst::ParamID, double> automation, toController, values;
    std::atomic<bool> playing { false };
    std::mutex blockGuard; // held by the audio thread for each block
    bool audioHeld = false; // under blockGuard
    std::thread audio;
};
