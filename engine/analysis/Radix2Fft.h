#pragma once

#include <cstddef>
#include <vector>

namespace pellingworth::quorvelle
{

/** In-place radix-2 transform of a real frame, reporting the magnitudes of the positive-frequency bins.
    Tables are built once in prepare; forward allocates nothing. Unscaled: a bin holds the plain DFT sum. */
class Radix2Fft
{
public:
    static constexpr std::size_t kMinSize = 4;
    static constexpr std::size_t kMaxSize = 131072;

    static constexpr std::size_t nextPowerOfTwo (std::size_t n) noexcept
    {
        std::size_t p = 1;
        while (p < n)
            p <<= 1;
        return p;
    }

    /** Rounds the request (clamped to kMinSize..kMaxSize) up to a power of two; false after a failed allocation. */
    bool prepare (std::size_t requestedSize);
    void release() noexcept;

    /** Transforms getSize() real samples; nothing while unprepared or for a null frame. */
    void forward (const float* frame) noexcept;

    /** Magnitude of bin k (0..N / 2), or 0 when unprepared or out of range. */
    float getMagnitude (std::size_t k) const noexcept;
    void clearMagnitudes() noexcept;

    std::size_t getSize() const noexcept { return size; }
    std::size_t getBinCount() const noexcept { return binCount; }
    bool isPrepared() const noexcept { return prepared; }

private:
    std::size_t size = 0;
    std::size_t binCount = 0;
    std::size_t stageCount = 0;
    bool prepared = false;
    std::vector<float> re;
    std::vector<float> im;
    std::vector<float> magnitude;
    std::vector<float> cosTable;
    std::vector<float> negSinTable;
    std::vector<std::size_t> bitReverse;
};

} // namespace pellingworth::quorvelle
