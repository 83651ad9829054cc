#pragma once

#include "engine/core/LinkedValues.h"
#include "engine/core/ParameterCache.h"
#include "engine/core/ParameterIds.h"
#include "engine/core/UserEditRecorder.h"
#include "engine/dsp/HumEngine.h"
#include "engine/dsp/LaneSettings.h"
#include "engine/dsp/SampleRates.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace pellingworth::quorvelle
{
/** The product's engine-side object: parameter state, the cache the audio thread reads, link mirroring,
    block processing and the state tree. Owned by value by the processor. */
class QuorvelleCore final : public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit QuorvelleCore (juce::AudioProcessor& owner);
    ~QuorvelleCore() override;

    QuorvelleCore (const QuorvelleCore&) = delete;
    QuorvelleCore& operator= (const QuorvelleCore&) = delete;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Life cycle, never concurrently with process.
    void prepare (double sampleRate, int maximumBlockSize);
    void release() noexcept;
    void reset() noexcept;

    /** The block path, in place: input gains, the lanes in the current routing, smoothed output gains.
        A block that does not fit what was prepared passes through untouched. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    bool isPrepared() const noexcept { return prepared.load (std::memory_order_acquire); }

    /** True from a state restore until the next block snaps output gain 1 to the restored value. */
    bool isOutputSnapPending() const noexcept { return snapRequest.load (std::memory_order_relaxed); }

    /** Reloads every cached value from the parameter objects. */
    void syncCachedParameters() noexcept;

    /** Audio thread, for a host value already put into its parameter without telling the listeners
        (they run later, on the main thread): stores the plain value in the cache and, while its pair is
        linked, puts it into the partner's parameter and cache too, so the block that follows and a state
        saved now use it. Returns the partner's index then (the host must hear of it), else -1. Lock-free. */
    int takeHostValue (int parameterIndex, float plainValue) noexcept;

    /** Message thread, outside parameter callbacks: sets the linked partners that changes on any thread left
        waiting, each as a gesture of its own so that every host hears of it. Changes from a user gesture
        join the user's undo step; those that follow the host's stay out of the history. Runs by itself
        soon after a change; the window calls it at once after the user's edits. */
    void applyPendingMirrors() { links.applyPending(); }

    /** The linked pairs (lanes and gains): the window holds the gain links while it resets a control. */
    LinkedValues& getLinkedValues() noexcept { return links; }

    /** Replaces the whole parameter tree exactly as given (no link mirroring while the values arrive),
        clears the undo history and re-reads the cache. Presets, paste and A/B use this. */
    void replaceParameterTree (const juce::ValueTree& newParameters);

    /** Any thread: nothing from before this can be undone or redone (the state it belonged to is gone).
        The history is the message thread's: called elsewhere, it is emptied there before it is next used. */
    void clearHistory() { recorder.endHistory(); }

    /** While one lives, many parameters change as one whole (a state restore, a preset, paste, A/B, an undo
        step): linked values are not mirrored, and those still waiting are dropped. At its end the cache is
        re-read. Scopes nest; only the outermost one counts. A scope on one thread waits for a mirror being
        written on another. */
    class ReplacingScope
    {
    public:
        explicit ReplacingScope (QuorvelleCore& owner);
        ~ReplacingScope();
        ReplacingScope (const ReplacingScope&) = delete;
        ReplacingScope& operator= (const ReplacingScope&) = delete;

    private:
        QuorvelleCore& core;
        std::unique_lock<std::recursive_mutex> writeLock;
    };

    // State chunk.
    juce::ValueTree getStateTree();
    /** True when the state's parameters were taken (this plug-in's tree, of the version it writes); any other
        tree changes nothing. */
    [[nodiscard]] bool setStateTree (const juce::ValueTree& state);
    juce::ValueTree migrateLegacyParameters (const juce::ValueTree& source) const;
    bool validateParameterTree (const juce::ValueTree& tree) const;
    static bool hasLegacyParameters (const juce::ValueTree& tree);

    /** True for the 29 ids and for the older single-lane ids that migration carries over. */
    static bool isKnownParameterId (juce::StringRef id) noexcept;

    static const juce::Identifier stateType;
    static const juce::Identifier stateVersionProperty;
    static const juce::Identifier masterSeedProperty;

    /** The lane record for lane 0 or 1, from the cache; allocation-free. */
    LaneSettings buildLaneSettings (int lane) const noexcept;

    /** Current plain value of a float parameter, or the fallback. */
    float getFloatParameter (juce::StringRef id, float fallback) const;
    static const char* getLanePartner (juce::StringRef id) noexcept;

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return parameters; }
    /** Message thread: the history of the user's edits, empty when a restore ended it. */
    juce::UndoManager& getUndoManager() { return recorder.currentHistory(); }
    const ParameterCache& getCache() const noexcept { return cache; }
    uint32_t getMasterSeed() const noexcept { return masterSeed.load (std::memory_order_relaxed); }

    // Lane 0 is the lane-1 engine, lane 1 the lane-2 engine.
    HumEngine& getLane (int lane) noexcept { return lane == 0 ? lane1 : lane2; }
    float getHumLevelDb (int lane) const noexcept;
    float getOutputLevelDb (int lane) const noexcept;

    /** The message thread's hold on both analysers for one read: while it lives, no prepare can resize
        them, so the snapshot arrays stay valid. Taking it never waits: when a prepare is running on
        another thread the reader holds nothing and every snapshot reads as empty. */
    class AnalyserReader
    {
    public:
        bool isHeld() const noexcept { return lock.owns_lock(); }
        SpectrumAnalyzer::Snapshot getSnapshot (int lane) const noexcept;

    private:
        friend class QuorvelleCore;
        AnalyserReader (QuorvelleCore& owner, std::unique_lock<std::recursive_mutex> heldLock) noexcept;

        QuorvelleCore& core;
        std::unique_lock<std::recursive_mutex> lock;
    };

    AnalyserReader readAnalysers();

    /** Whether an editor wants spectra. Preparing the lanes switches their analysers off; while an editor
        wants them, prepare switches them on again, so the charts keep moving after the host re-prepares. */
    void setAnalysersEnabled (bool enabled);
    bool areAnalysersWanted() const noexcept { return analysersWanted.load (std::memory_order_relaxed); }
    void activateAnalyserChannel (std::size_t channel);

    /** Drains and analyses both lanes; skipped while the core is unprepared or a prepare is running. */
    void updateAnalysers();

private:
    void parameterChanged (const juce::String& parameterId, float newValue) override;
    void matchParametersToTree();
    // Found once, so the listener's path on an audio thread does no lookup by name.
    juce::RangedAudioParameter* parameterAt (ParamIndex index) const noexcept { return parameterObjects[static_cast<size_t> (index)]; }
    void addListeners();
    void removeListeners();
    float outputGainTarget (ParamIndex gain) const noexcept;
    struct GainTargets
    {
        float first = 1.0f;
        float second = 1.0f;
        bool midSide = false;
    };

    /** One gain stage's linear gains for this block: auto gain holds unity, linked gains follow the first. */
    GainTargets gainTargets (ParamIndex gainLink, ParamIndex autoGain, ParamIndex gain1, ParamIndex gain2,
                             int channels) const noexcept;
    void applyInputGains (juce::AudioBuffer<float>& buffer) const noexcept;
    void applyOutputGains (juce::AudioBuffer<float>& buffer) noexcept;
    void runLanes (juce::AudioBuffer<float>& buffer, bool linkedOrMono) noexcept;

    juce::UndoManager undoManager;
    // The value-tree state starts its flush timer before its parameters have trees. A host may build
    // the plug-in off the message thread (JUCE's Linux VST3 wrapper runs a message thread of its own),
    // so the message thread is held off until construction is complete.
    std::unique_ptr<juce::MessageManagerLock> constructionLock;
    juce::AudioProcessorValueTreeState parameters;
    HumEngine lane1;
    HumEngine lane2;
    std::vector<float> midScratch;
    std::vector<float> sideScratch;
    LinkedValues::Parameters parameterObjects {};
    ParameterCache cache;
    UserEditRecorder recorder;
    LinkedValues links;
    int replacingDepth = 0; // under the links' write guard
    std::atomic<uint32_t> masterSeed { 0 };

    float outputGain1 = 1.0f;
    float outputGain2 = 1.0f;
    float outputSmoothing = 1.0f;
    std::atomic<bool> snapRequest { false };
    std::atomic<float> snapGain { 1.0f };
    double sampleRate = rates::kDefaultHz<double>;
    int blockSize = 512;
    int maximumBlockSize = 0;
    std::atomic<bool> prepared { false };

    // Held by prepare while it resizes the analysers and by the editor's reads of them, never on the audio
    // thread. Recursive, so a read nested in another read on the message thread simply holds it again.
    std::recursive_mutex analyserGuard;
    std::atomic<bool> analysersWanted { false };

    juce::ValueTree defaultState;
};

/** Clamps dB to -12..+12 and converts to a linear gain; NaN or anything not above -100 dB gives 0. */
float decibelsToGainClamped (float decibels) noexcept;

/** The fallback when the value is not finite, else the value clamped to low..high. */
float clampFiniteOr (float value, float low, float high, float fallback) noexcept;

/** One-pole coefficient for a time constant; 1 when either argument is not above 0. */
float smoothingCoefficient (float milliseconds, double sampleRate) noexcept;
} // namespace pellingworth::quorvelle
