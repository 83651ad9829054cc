#pragma once

#include "engine/analysis/Radix2Fft.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pellingworth::quorvelle
{

enum class SpectrumWindow : int32_t
{
    Rectangular = 0,
    Hann = 1,
    BlackmanHarris4 = 2
};

/** Turns one frame of samples into dB levels of its positive-frequency bins: window, transform,
    single-sided magnitude normalised so that a full-scale sine centred on a bin reads 0 dB.
    Optional stages smooth the levels over time and keep decaying peaks. Allocates only in prepare. */
class SpectrumFrameAnalyzer
{
public:
    static constexpr float kFloorDb = -120.0f;
    static constexpr float kDefaultSmoothingMs = 50.0f;
    static constexpr float kDefaultPeakHoldMs = 1000.0f;
    static constexpr float kPeakDecayDbPerSecond = 20.0f;

    bool prepare (double sampleRate, std::size_t frameSize);
    void release() noexcept;
    void resetState() noexcept;

    /** Analyses getSize() samples; a non-finite sample counts as 0. Nothing while unprepared or for null. */
    void processFrame (const float* samples) noexcept;

    /** Levels of the newest frame (getBinCount() values, -120..0 dB); null while unprepared. */
    const float* getDb() const noexcept;
    const float* getSmoothedDb() const noexcept;
    const float* getPeakDb() const noexcept;

    void setWindow (SpectrumWindow newWindow) noexcept;
    void setSmoothingMs (float ms) noexcept;
    void setPeakHoldMs (float ms) noexcept;

    SpectrumWindow getWindow() const noexcept { return window; }
    float getSmoothingMs() const noexcept { return smoothingMs; }
    float getPeakHoldMs() const noexcept { return peakHoldMs; }
    float getWindowGain() const noexcept { return windowGain; }
    std::size_t getSize() const noexcept { return size; }
    std::size_t getBinCount() const noexcept { return binCount; }
    bool isPrepared() const noexcept { return prepared; }

private:
    void buildWindow() noexcept;
    void runSmoothingStage() noexcept;
    void runPeakStage() noexcept;

    Radix2Fft fft;
    SpectrumWindow window = SpectrumWindow::Hann;
    float smoothingMs = kDefaultSmoothingMs;
    float peakHoldMs = kDefaultPeakHoldMs;
    float peakDecayDbPerSecond = kPeakDecayDbPerSecond;
    double sampleRate = 0.0;
    std::size_t size = 0;
    std::size_t binCount = 0;
    bool prepared = false;
    std::vector<float> windowTable;
    std::vector<float> work;
    std::vector<float> db;
    std::vector<float> smoothedDb;
    std::vector<float> peakDb;
    std::vector<std::size_t> holdCounters;
    float windowGain = 1.0f;
};

} // namespace pellingworth::quorvelle
