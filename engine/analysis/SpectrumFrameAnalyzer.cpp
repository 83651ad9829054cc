/*
 * Turns one frame of samples into dB levels of its bins. prepare sizes the transform and every
 * per-bin buffer and builds the window table; it is the only place that allocates. Each
 * processFrame call first windows and transforms the frame, then scales the result into db. The
 * smoothing stage and then the peak stage both read that db array, so the three outputs always
 * describe the same newest frame. Setters only store settings; a new window takes effect at once
 * if prepared, while the stage times are read on each frame.
 */
#include "engine/analysis/SpectrumFrameAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kTwoPi = 6.2831855f;
    constexpr std::size_t kDefaultFrameSize = 1024;
    constexpr float kMinWindowGain = 0.1f;
    constexpr float kMagnitudeFloor = 1.0e-6f;
    constexpr float kMaxSmoothingMs = 1000.0f;
    constexpr float kMaxPeakHoldMs = 5000.0f;

    // A non-finite time falls back to the default before clamping, e.g. NaN smoothing becomes 50
    // ms; a negative time becomes 0, which switches that stage off.
    float clampedTime (float ms, float fallback, float maxMs) noexcept
    {
        return std::clamp (std::isfinite (ms) ? ms : fallback, 0.0f, maxMs);
    }
}

bool SpectrumFrameAnalyzer::prepare (double rate, std::size_t frameSize)
{
    // A frame size of 0 asks for 1024. Any failure calls release, leaving the object unprepared.
    if (! std::isfinite (rate) || rate <= 0.0 || ! fft.prepare (frameSize == 0 ? kDefaultFrameSize : frameSize))
    {
        release();
        return false;
    }

    try
    {
        windowTable.resize (fft.getSize());
        work.assign (fft.getSize(), 0.0f);
        db.assign (fft.getBinCount(), kFloorDb);
        smoothedDb.assign (fft.getBinCount(), kFloorDb);
        peakDb.assign (fft.getBinCount(), kFloorDb);
        holdCounters.assign (fft.getBinCount(), 0);
    }
    catch (const std::bad_alloc&)
    {
        release();
        return false;
    }

    // Set only once every buffer exists. size and binCount are taken from the transform, not from
    // the request.
    sampleRate = rate;
    size = fft.getSize();
    binCount = fft.getBinCount();
    buildWindow();
    prepared = true;
    return true;
}

void SpectrumFrameAnalyzer::release() noexcept
{
    fft.release();
    // release also returns the window and both stage times to their defaults, so a failed prepare
    // discards earlier settings.
    window = SpectrumWindow::Hann;
    smoothingMs = kDefaultSmoothingMs;
    peakHoldMs = kDefaultPeakHoldMs;
    peakDecayDbPerSecond = kPeakDecayDbPerSecond;
    sampleRate = 0.0;
    size = binCount = 0;
    prepared = false;
    windowTable.clear();
    work.clear();
    db.clear();
    smoothedDb.clear();
    peakDb.clear();
    holdCounters.clear();
    windowGain = 1.0f;
}

void SpectrumFrameAnalyzer::resetState() noexcept
{
    if (! prepared)
        return;

    // Clears the history of all three stages but keeps the sizes, window and times.
    std::fill (db.begin(), db.end(), kFloorDb);
    std::fill (smoothedDb.begin(), smoothedDb.end(), kFloorDb);
    std::fill (peakDb.begin(), peakDb.end(), kFloorDb);
    std::fill (holdCounters.begin(), holdCounters.end(), std::size_t { 0 });
    fft.clearMagnitudes();
}

void SpectrumFrameAnalyzer::setWindow (SpectrumWindow newWindow) noexcept
{
    window = newWindow;

    if (prepared)
        buildWindow();
}

void SpectrumFrameAnalyzer::setSmoothingMs (float ms) noexcept
{
    smoothingMs = clampedTime (ms, kDefaultSmoothingMs, kMaxSmoothingMs);
}

void SpectrumFrameAnalyzer::setPeakHoldMs (float ms) noexcept
{
    peakHoldMs = clampedTime (ms, kDefaultPeakHoldMs, kMaxPeakHoldMs);
}

void SpectrumFrameAnalyzer::buildWindow() noexcept
{
    // Periodic windows (denominator N): the frames overlap and tile, they are not symmetric filters.
    const auto n = static_cast<float> (windowTable.size());
    double sum = 0.0;

    for (std::size_t i = 0; i < windowTable.size(); ++i)
    {
        const float theta = static_cast<float> (i) * kTwoPi / n;
        float w = 1.0f;

        if (window == SpectrumWindow::Hann)
            w = 0.5f - 0.5f * std::cos (theta);
        else if (window == SpectrumWindow::BlackmanHarris4)
            w = 0.35875f - 0.48829f * std::cos (theta) + 0.14128f * std::cos (2.0f * theta) - 0.01168f * std::cos (3.0f * theta);

        windowTable[i] = w;
        sum += w;
    }

    // windowGain is the window's mean: 1 for rectangular, 0.5 for Hann, 0.35875 for
    // Blackman-Harris. The 0.1 floor keeps the scale below finite.
    windowGain = windowTable.empty() ? 1.0f : std::max (static_cast<float> (sum / n), kMinWindowGain);
}

void SpectrumFrameAnalyzer::processFrame (const float* samples) noexcept
{
    if (! prepared || samples == nullptr)
        return;

    for (std::size_t i = 0; i < size; ++i)
        work[i] = (std::isfinite (samples[i]) ? samples[i] : 0.0f) * windowTable[i];

    fft.forward (work.data());

    // Single-sided spectrum: every bin but DC and Nyquist carries half of its sine's energy.
    const float scale = 1.0f / (static_cast<float> (size) * windowGain);

    for (std::size_t k = 0; k < binCount; ++k)
    {
        float m = fft.getMagnitude (k);
        if (k > 0 && k + 1 < binCount)
            m *= 2.0f;
        m *= scale;

        // Magnitudes at or below 1e-6 (-120 dB) go straight to the floor, so log10 never sees
        // zero; the clamp caps the level at 0 dB.
        db[k] = m <= kMagnitudeFloor ? kFloorDb : std::clamp (20.0f * std::log10 (m), kFloorDb, 0.0f);
    }

    runSmoothingStage();
    runPeakStage();
}

void SpectrumFrameAnalyzer::runSmoothingStage() noexcept
{
    if (smoothingMs <= 0.0f)
    {
        std::copy (db.begin(), db.end(), smoothedDb.begin());
        return;
    }

    // One frame per N samples, whatever the hop: the stage's time is in frames of the frame length.
    const double framesPerSecond = sampleRate / static_cast<double> (size);
    // c is the per-frame weight kept from the previous level. At 48 kHz with N = 1024 there are
    // 46.875 frames per second; at 50 ms, c = exp(-1 / 2.34) ≈ 0.65.
    const auto c = static_cast<float> (std::exp (-1.0 / (framesPerSecond * (smoothingMs / 1000.0))));

    for (std::size_t k = 0; k < binCount; ++k)
        smoothedDb[k] = (1.0f - c) * db[k] + c * smoothedDb[k];
}

void SpectrumFrameAnalyzer::runPeakStage() noexcept
{
    if (peakHoldMs <= 0.0f)
    {
        std::copy (db.begin(), db.end(), peakDb.begin());
        std::fill (holdCounters.begin(), holdCounters.end(), std::size_t { 0 });
        return;
    }

    const double framesPerSecond = sampleRate / static_cast<double> (size);
    // The hold truncates to whole frames: 1000 ms at 46.875 frames per second gives 46 frames. The
    // decay is 20 / 46.875 ≈ 0.43 dB per frame.
    const auto holdFrames = static_cast<std::size_t> ((peakHoldMs / 1000.0) * framesPerSecond);
    const auto decayPerFrame = static_cast<float> (peakDecayDbPerSecond / framesPerSecond);

    for (std::size_t k = 0; k < binCount; ++k)
    {
        // A new level above the peak replaces it and restarts the hold count.
        if (db[k] > peakDb[k])
        {
            peakDb[k] = db[k];
            holdCounters[k] = 0;
            continue;
        }

        ++holdCounters[k];
        // Once the hold has run out, the peak falls each frame but never below the current level.
        if (holdCounters[k] >= holdFrames)
            peakDb[k] = std::max (peakDb[k] - decayPerFrame, db[k]);
    }
}

const float* SpectrumFrameAnalyzer::getDb() const noexcept
{
    // Callers must check for null; the arrays have getBinCount() values once prepared.
    return prepared ? db.data() : nullptr;
}

const float* SpectrumFrameAnalyzer::getSmoothedDb() const noexcept
{
    return prepared ? smoothedDb.data() : nullptr;
}

const float* SpectrumFrameAnalyzer::getPeakDb() const noexcept
{
    return prepared ? peakDb.data() : nullptr;
}

} // namespace pellingworth::quorvelle
