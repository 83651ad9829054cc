#pragma once

#include "engine/analysis/SpectrumFrameAnalyzer.h"

#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

namespace pellingworth::quorvelle
{

/** Display-ready spectra of a few mono signals. The audio thread only copies samples into one
    single-producer/single-consumer ring per channel (pushSamples); the thread that calls update (the
    editor's timer) drains the rings, analyses complete frames, maps them onto log-spaced display points
    from 20 Hz to Nyquist, smooths them and publishes the result for getSnapshot. */
class SpectrumAnalyzer
{
public:
    static constexpr std::size_t kMaxChannels = 8;
    static constexpr float kFloorDb = -120.0f;

    struct ChannelData
    {
        const float* db = nullptr; // pointCount values, lowest frequency first
        bool active = false;
    };

    /** Valid until the next update, prepare, reset or destruction; all zero while unprepared. */
    struct Snapshot
    {
        uint32_t publishCount = 0;
        std::size_t pointCount = 0;
        std::size_t channelCount = 0;
        const ChannelData* channels = nullptr;
        double sampleRate = 0.0; // the rate the points were laid out for
    };

    /** Centre frequency in Hz of a display point: the points divide 20 Hz .. Nyquist logarithmically. */
    static double pointFrequency (std::size_t point, std::size_t pointCount, double sampleRate) noexcept;

    explicit SpectrumAnalyzer (std::size_t numChannels);

    SpectrumAnalyzer (const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator= (const SpectrumAnalyzer&) = delete;

    /** Sizes everything; false for a rate that is not finite or not above 40 Hz. Must not overlap
        pushSamples or update. Keeps the enabled and active flags. */
    bool prepare (double rate, std::size_t fftSize, std::size_t hopSize, std::size_t pointCount);
    void release() noexcept;

    /** Audio thread. Never blocks or allocates; a full ring drops the rest of the block. */
    void pushSamples (std::size_t channel, const float* samples, std::size_t count) noexcept;

    /** Drains, analyses and publishes. Runs on one thread (the message thread in the product). */
    void update() noexcept;
    Snapshot getSnapshot() const noexcept;

    /** Empties the rings and frames and returns every display to the floor. On the thread that drains
        this happens at once; from any other thread it is only requested, and the next update carries
        it out before draining, so a reset can never race the drain. Nothing while unprepared. */
    void reset() noexcept;

    void setEnabled (bool shouldBeEnabled) noexcept { enabled.store (shouldBeEnabled, std::memory_order_relaxed); }
    bool isEnabled() const noexcept { return enabled.load (std::memory_order_relaxed); }
    void setChannelActive (std::size_t channel, bool shouldBeActive) noexcept;

    bool isPrepared() const noexcept { return prepared; }
    double getSampleRate() const noexcept { return sampleRate; }
    std::size_t getChannelCount() const noexcept { return channelCount; }
    std::size_t getFftSize() const noexcept { return fftSize; }
    std::size_t getHopSize() const noexcept { return hopSize; }
    std::size_t getPointCount() const noexcept { return pointCount; }
    std::size_t getBinCount() const noexcept { return binCount; }

private:
    struct Channel
    {
        SpectrumFrameAnalyzer frameAnalyzer;
        std::vector<float> ring;
        std::atomic<std::size_t> writePos { 0 };
        std::atomic<std::size_t> readPos { 0 };
        std::size_t capacity = 0;
        std::size_t mask = 0;
        std::vector<float> frame;
        std::size_t frameFill = 0; // never above the frame length
        std::vector<float> display;
        std::vector<float> latest;
        bool hasFrame = false;
        std::atomic<bool> active { true };
    };

    struct DrainResult
    {
        std::size_t samplesTaken = 0;
        bool frameAnalysed = false;
    };

    bool prepareChannel (Channel& channel);
    void computePointBins() noexcept;
    void resetNow() noexcept;
    DrainResult drain (Channel& channel) noexcept;
    void mapFrameToPoints (const float* db) noexcept;
    void smoothDisplay (Channel& channel, const float* target) noexcept;
    void publishIfChanged() noexcept;
    void rebuildSnapshotChannels() noexcept;

    std::size_t channelCount;
    bool prepared = false;
    double sampleRate = 0.0;
    std::size_t fftSize = 0;
    std::size_t hopSize = 0;
    std::size_t pointCount = 0;
    std::size_t binCount = 0;
    std::atomic<bool> enabled { true };
    std::vector<Channel> channels;
    std::vector<std::pair<int32_t, int32_t>> pointBins; // [first, end) bins of each display point
    std::vector<float> scratch;
    std::vector<float> floorPoints;
    std::vector<std::vector<float>> front;
    std::vector<std::vector<float>> back;
    std::bitset<kMaxChannels> publishedActive;
    std::bitset<kMaxChannels> pendingActive;
    std::vector<ChannelData> snapshotChannels;
    uint32_t publishCount = 0;

    // The drain side owns every consumer-side field; other threads only raise a reset request.
    std::atomic<std::thread::id> drainThread {};
    std::atomic<bool> resetRequested { false };
};

} // namespace pellingworth::quorvelle
