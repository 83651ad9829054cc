/*
 * Turns multichannel audio into log-spaced spectrum curves for display. pushSamples writes each
 * channel into a single-producer, single-consumer ring. update, on the drain thread, empties the
 * rings into overlapping frames. Each full frame goes through that channel's frameAnalyzer, and
 * its bins are mapped onto display points. The points are smoothed with separate rise and fall
 * rates, then copied to the back buffers. publishIfChanged swaps back and front only when
 * something differs and bumps publishCount. A reset asked for from another thread is deferred to
 * the next update, so only the drain thread touches frames and displays.
 */
#include "engine/analysis/SpectrumAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr double kMinRateHz = 40.0; // the lowest display frequency must lie below Nyquist
    constexpr double kLowestDisplayHz = 20.0;
    constexpr std::size_t kDefaultFftSize = 4096;
    constexpr std::size_t kMinFftSize = 256;
    constexpr std::size_t kMaxFftSize = 65536;
    constexpr std::size_t kRingFrames = 4;
    constexpr std::size_t kMinPoints = 64;
    constexpr std::size_t kMaxPoints = 2048;
    constexpr int32_t kMinBinsForMaximum = 3;
    constexpr float kRiseCoefficient = 0.35f;
    constexpr float kFallCoefficient = 0.08f;
    constexpr float kFloorSnapDb = 0.01f;

    static_assert (std::atomic<std::size_t>::is_always_lock_free);
}

SpectrumAnalyzer::SpectrumAnalyzer (std::size_t numChannels)
    : channelCount (std::clamp (numChannels, std::size_t { 1 }, kMaxChannels)),
      channels (channelCount)
{
}

bool SpectrumAnalyzer::prepare (double rate, std::size_t requestedSize, std::size_t requestedHop, std::size_t requestedPoints)
{
    release();

    if (! std::isfinite (rate) || rate <= kMinRateHz)
        return false;

    // A size of 0 means 4096. Any other size is rounded up to a power of two and kept within
    // 256..65536, so 3000 gives 4096 and 100 gives 256.
    const auto size = std::clamp (Radix2Fft::nextPowerOfTwo (std::clamp (requestedSize == 0 ? kDefaultFftSize : requestedSize,
                                                              std::size_t { 1 }, kMaxFftSize)),
                                  kMinFftSize, kMaxFftSize);
    sampleRate = rate;
    fftSize = size;
    // A hop of 0 means a quarter frame, 1024 for 4096, so frames overlap by three quarters.
    hopSize = std::clamp (requestedHop == 0 ? size / 4 : requestedHop, std::size_t { 1 }, size);
    pointCount = std::clamp (requestedPoints, kMinPoints, kMaxPoints);
    binCount = size / 2 + 1;

    try
    {
        for (auto& channel : channels)
            if (! prepareChannel (channel))
            {
                release();
                return false;
            }

        scratch.assign (pointCount, kFloorDb);
        floorPoints.assign (pointCount, kFloorDb);
        pointBins.resize (pointCount);
        front.assign (channelCount, floorPoints);
        back.assign (channelCount, floorPoints);
        snapshotChannels.resize (channelCount);
    }
    catch (const std::bad_alloc&)
    {
        release();
        return false;
    }

    computePointBins();

    for (std::size_t c = 0; c < channelCount; ++c)
        pendingActive[c] = channels[c].active.load (std::memory_order_relaxed);

    publishedActive = pendingActive;
    rebuildSnapshotChannels();
    publishCount = 0;
    resetRequested.store (false, std::memory_order_relaxed);
    prepared = true;
    return true;
}

bool SpectrumAnalyzer::prepareChannel (Channel& channel)
{
    auto& stage = channel.frameAnalyzer;
    // No smoothing or peak hold here, because update does its own smoothing.
    stage.setSmoothingMs (0.0f);
    stage.setPeakHoldMs (0.0f);
    stage.setWindow (SpectrumWindow::Hann);

    if (! stage.prepare (sampleRate, fftSize))
        return false;

    // fftSize is a power of two, so the four-frame capacity is one too, and the mask wraps
    // positions.
    channel.capacity = kRingFrames * fftSize;
    channel.mask = channel.capacity - 1;
    channel.ring.assign (channel.capacity, 0.0f);
    channel.writePos.store (0, std::memory_order_relaxed);
    channel.readPos.store (0, std::memory_order_relaxed);
    channel.frame.assign (fftSize, 0.0f);
    channel.frameFill = 0;
    channel.display.assign (pointCount, kFloorDb);
    channel.latest.assign (pointCount, kFloorDb);
    channel.hasFrame = false;
    return true;
}

void SpectrumAnalyzer::computePointBins() noexcept
{
    // Point i covers 20 · (Nyquist / 20)^(i / N) to the next edge, rounded out to whole bins. At
    // 48000 Hz with 4096 bins and 512 points, point 0 spans 20..20.28 Hz. That is bin range [1,
    // 2), a single bin, so mapFrameToPoints interpolates it.
    const double nyquist = sampleRate * 0.5;
    const auto size = static_cast<double> (fftSize);
    const auto bins = static_cast<int32_t> (binCount);
    const auto frequencyAt = [&] (double x) { return kLowestDisplayHz * std::pow (nyquist / kLowestDisplayHz, x); };

    for (std::size_t i = 0; i < pointCount; ++i)
    {
        const double lower = frequencyAt (static_cast<double> (i) / static_cast<double> (pointCount));
        const double upper = frequencyAt (static_cast<double> (i + 1) / static_cast<double> (pointCount));
        auto first = static_cast<int32_t> (std::floor (size * lower / sampleRate));
        auto end = static_cast<int32_t> (std::ceil (size * upper / sampleRate));

        first = std::clamp (first, int32_t { 0 }, bins - 1);
        // A range is never empty and never passes the last bin.
        end = end > bins ? bins : std::max (end, first + 1);
        pointBins[i] = { first, end };
    }
}

void SpectrumAnalyzer::release() noexcept
{
    prepared = false;
    sampleRate = 0.0;
    fftSize = hopSize = pointCount = binCount = 0;
    publishCount = 0;

    for (auto& channel : channels)
    {
        channel.frameAnalyzer.release();
        channel.ring.clear();
        channel.writePos.store (0, std::memory_order_relaxed);
        channel.readPos.store (0, std::memory_order_relaxed);
        channel.capacity = channel.mask = 0;
        channel.frame.clear();
        channel.frameFill = 0;
        channel.display.clear();
        channel.latest.clear();
        channel.hasFrame = false;
    }

    pointBins.clear();
    scratch.clear();
    floorPoints.clear();
    front.clear();
    back.clear();
    snapshotChannels.clear();
}

void SpectrumAnalyzer::pushSamples (std::size_t channelIndex, const float* samples, std::size_t count) noexcept
{
    if (! prepared || channelIndex >= channelCount || samples == nullptr || count == 0
        || ! enabled.load (std::memory_order_relaxed))
        return;

    auto& channel = channels[channelIndex];
    if (! channel.active.load (std::memory_order_relaxed))
        return;

    const auto write = channel.writePos.load (std::memory_order_relaxed);
    const auto read = channel.readPos.load (std::memory_order_acquire);
    // One slot is kept empty so that equal positions mean an empty ring. Samples beyond the free
    // space are dropped. With capacity 16384, write 16000 and read 100, 483 slots are free: 384 go
    // at the end and 99 wrap to the start.
    const auto free = channel.capacity - 1 - ((write - read) & channel.mask);
    const auto toWrite = std::min (count, free);
    const auto firstPart = std::min (toWrite, channel.capacity - write);

    std::copy_n (samples, firstPart, channel.ring.data() + write);
    std::copy_n (samples + firstPart, toWrite - firstPart, channel.ring.data());

    // The release store publishes the copied samples to the drain thread's acquire load.
    channel.writePos.store ((write + toWrite) & channel.mask, std::memory_order_release);
}

void SpectrumAnalyzer::reset() noexcept
{
    if (! prepared)
        return;

    // Before the first update the stored id matches no thread, so the reset is deferred.
    if (drainThread.load (std::memory_order_relaxed) == std::this_thread::get_id())
        resetNow();
    else
        resetRequested.store (true, std::memory_order_relaxed);
}

void SpectrumAnalyzer::resetNow() noexcept
{
    for (auto& channel : channels)
    {
        channel.frameAnalyzer.resetState();

        // Emptied from the consumer's side: the producer's position is never written from here.
        channel.readPos.store (channel.writePos.load (std::memory_order_acquire), std::memory_order_release);
        std::fill (channel.frame.begin(), channel.frame.end(), 0.0f);
        channel.frameFill = 0;
        std::fill (channel.display.begin(), channel.display.end(), kFloorDb);
        std::fill (channel.latest.begin(), channel.latest.end(), kFloorDb);
        channel.hasFrame = false;
    }

    for (std::size_t c = 0; c < channelCount; ++c)
    {
        std::fill (front[c].begin(), front[c].end(), kFloorDb);
        std::fill (back[c].begin(), back[c].end(), kFloorDb);
        pendingActive[c] = channels[c].active.load (std::memory_order_relaxed);
    }

    // Both buffers are back at the floor and publishCount restarts from 0.
    publishedActive = pendingActive;
    rebuildSnapshotChannels();
    publishCount = 0;
}

void SpectrumAnalyzer::setChannelActive (std::size_t channel, bool shouldBeActive) noexcept
{
    if (channel < channelCount)
        channels[channel].active.store (shouldBeActive, std::memory_order_relaxed);
}

void SpectrumAnalyzer::update() noexcept
{
    if (! prepared)
        return;

    // Records the calling thread so reset knows whether it may run at once.
    drainThread.store (std::this_thread::get_id(), std::memory_order_relaxed);

    if (resetRequested.exchange (false, std::memory_order_relaxed))
        resetNow();

    const bool analysing = enabled.load (std::memory_order_relaxed);

    for (std::size_t c = 0; c < channelCount; ++c)
    {
        auto& channel = channels[c];
        const bool active = channel.active.load (std::memory_order_relaxed);
        pendingActive[c] = active;

        // While analysis is disabled the display is pinned to the floor and the rings are left
        // undrained.
        if (! analysing)
        {
            std::fill (channel.display.begin(), channel.display.end(), kFloorDb);
        }
        else
        {
            const auto drained = drain (channel);
            const float* target = floorPoints.data(); // inactive, or the source has stopped

            if (active && drained.frameAnalysed)
            {
                mapFrameToPoints (channel.frameAnalyzer.getDb());
                channel.latest = scratch;
                channel.hasFrame = true;
                target = scratch.data();
            }
            else if (active && drained.samplesTaken > 0 && channel.hasFrame)
            {
                target = channel.latest.data();
            }

            smoothDisplay (channel, target);
        }

        back[c] = channel.display;
    }

    publishIfChanged();
}

SpectrumAnalyzer::DrainResult SpectrumAnalyzer::drain (Channel& channel) noexcept
{
    DrainResult result;
    const auto write = channel.writePos.load (std::memory_order_acquire);
    auto read = channel.readPos.load (std::memory_order_relaxed);
    // The mask difference counts the used slots even when write has wrapped below read.
    auto available = (write - read) & channel.mask;
    result.samplesTaken = available;

    while (available > 0)
    {
        const auto contiguous = std::min (available, channel.capacity - read);
        // take is never zero, because after each analysis frameFill is fftSize − hopSize, below
        // fftSize.
        const auto take = std::min (contiguous, fftSize - channel.frameFill);

        std::copy_n (channel.ring.data() + read, take, channel.frame.data() + channel.frameFill);
        channel.frameFill += take;
        read = (read + take) & channel.mask;
        available -= take;

        // A full frame is always due: after each analysis exactly hopSize new samples refill it.
        if (channel.frameFill == fftSize)
        {
            channel.frameAnalyzer.processFrame (channel.frame.data());
            result.frameAnalysed = true;
            // Keeping the last fftSize − hopSize samples gives the overlap. With 4096 and a hop of
            // 1024, each new frame needs 1024 samples.
            std::copy (channel.frame.begin() + static_cast<std::ptrdiff_t> (hopSize), channel.frame.end(), channel.frame.begin());
            channel.frameFill = fftSize - hopSize;
        }
    }

    channel.readPos.store (read, std::memory_order_release);
    return result;
}

double SpectrumAnalyzer::pointFrequency (std::size_t point, std::size_t count, double rate) noexcept
{
    if (count == 0 || ! (rate > kMinRateHz))
        return kLowestDisplayHz;

    // Centre of the point on the log scale; point 0 of 512 at 48000 Hz is about 20.14 Hz.
    const double centre = (static_cast<double> (point) + 0.5) / static_cast<double> (count);
    return kLowestDisplayHz * std::pow (rate * 0.5 / kLowestDisplayHz, centre);
}

void SpectrumAnalyzer::mapFrameToPoints (const float* db) noexcept
{
    const auto lastBin = binCount - 1;

    for (std::size_t i = 0; i < pointCount; ++i)
    {
        const auto [first, end] = pointBins[i];

        if (end - first < kMinBinsForMaximum)
        {
            // Too few bins at the low end to take a maximum: interpolate at the point's centre.
            const double position = pointFrequency (i, pointCount, sampleRate) * static_cast<double> (fftSize) / sampleRate;
            // For 20.14 Hz the position is about 1.719 bins, so bins 1 and 2 are blended with a
            // weight of 0.719 on bin 2.
            const auto k0 = std::min (static_cast<std::size_t> (position), lastBin);
            const auto k1 = std::min (k0 + 1, lastBin);
            scratch[i] = db[k0] + (db[k1] - db[k0]) * static_cast<float> (position - static_cast<double> (k0));
        }
        else
        {
            // Wider ranges show their loudest bin, kept no lower than the floor.
            scratch[i] = std::max (*std::max_element (db + first, db + end), kFloorDb);
        }
    }
}

void SpectrumAnalyzer::smoothDisplay (Channel& channel, const float* target) noexcept
{
    for (std::size_t i = 0; i < pointCount; ++i)
    {
        auto& value = channel.display[i];
        // Rising moves 35% of the gap per update and falling 8%. From −90 toward −30 the first
        // step reaches −69.
        const float coefficient = target[i] > value ? kRiseCoefficient : kFallCoefficient;
        value += (target[i] - value) * coefficient;

        // Snapping to exactly the floor lets publishIfChanged's byte comparison stop publishing
        // once a curve has fully decayed.
        if (std::abs (value - kFloorDb) <= kFloorSnapDb)
            value = kFloorDb;
    }
}

void SpectrumAnalyzer::publishIfChanged() noexcept
{
    bool changed = pendingActive != publishedActive;

    for (std::size_t c = 0; c < channelCount && ! changed; ++c)
        changed = std::memcmp (back[c].data(), front[c].data(), pointCount * sizeof (float)) != 0;

    if (! changed)
        return;

    // Swapping the vectors exchanges the buffers without copying. back then holds the old front,
    // which the next update overwrites.
    std::swap (front, back);
    std::swap (publishedActive, pendingActive);
    ++publishCount;
    // The swap moved the front data, so the snapshot pointers must be rebuilt.
    rebuildSnapshotChannels();
}

void SpectrumAnalyzer::rebuildSnapshotChannels() noexcept
{
    for (std::size_t c = 0; c < channelCount; ++c)
        snapshotChannels[c] = { front[c].data(), publishedActive[c] };
}

SpectrumAnalyzer::Snapshot SpectrumAnalyzer::getSnapshot() const noexcept
{
    if (! prepared)
        return {};

    // The pointers lead into the front buffers. A change in publishCount tells a reader that a new
    // curve was published.
    return { publishCount, pointCount, channelCount, snapshotChannels.data(), sampleRate };
}

} // namespace pellingworth::quorvelle
