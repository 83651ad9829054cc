/*
 * Computes the magnitude spectrum of a real frame with an iterative radix-2 transform. prepare
 * sizes the buffers and builds the twiddle and bit-reversal tables. forward then loads the frame
 * in bit-reversed order, runs log2 N butterfly stages in place and fills the magnitudes of bins
 * 0..N/2.
 */
#include "engine/analysis/Radix2Fft.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kTwoPi = 6.2831855f;

    // Returns value's low bitCount bits in reverse order; 3 (011) with 3 bits gives 6 (110).
    std::size_t reverseBits (std::size_t value, std::size_t bitCount) noexcept
    {
        std::size_t reversed = 0;
        for (std::size_t b = 0; b < bitCount; ++b)
        {
            reversed = (reversed << 1) | (value & 1u);
            value >>= 1;
        }
        return reversed;
    }
}

bool Radix2Fft::prepare (std::size_t requestedSize)
{
    // Releasing first means a failed allocation leaves the object unprepared, with empty buffers.
    release();

    // A request of 1000 gives 1024.
    const auto n = nextPowerOfTwo (std::clamp (requestedSize, kMinSize, kMaxSize));

    try
    {
        re.assign (n, 0.0f);
        im.assign (n, 0.0f);
        magnitude.assign (n / 2 + 1, 0.0f);
        cosTable.resize (n / 2);
        negSinTable.resize (n / 2);
        bitReverse.resize (n);
    }
    catch (const std::bad_alloc&)
    {
        release();
        return false;
    }

    std::size_t stages = 0;
    while ((std::size_t { 1 } << stages) < n)
        ++stages;

    for (std::size_t k = 0; k < n / 2; ++k)
    {
        // The twiddle factors exp (−2πik / N) are stored as cos and −sin. Only N/2 are needed
        // because the index t · stride stays below N/2.
        const float angle = static_cast<float> (k) * kTwoPi / static_cast<float> (n);
        cosTable[k] = std::cos (angle);
        negSinTable[k] = -std::sin (angle);
    }

    for (std::size_t i = 0; i < n; ++i)
        bitReverse[i] = reverseBits (i, stages);

    size = n;
    binCount = n / 2 + 1;
    stageCount = stages;
    prepared = true;
    return true;
}

void Radix2Fft::release() noexcept
{
    size = binCount = stageCount = 0;
    prepared = false;
    re.clear();
    im.clear();
    magnitude.clear();
    cosTable.clear();
    negSinTable.clear();
    bitReverse.clear();
}

void Radix2Fft::forward (const float* frame) noexcept
{
    if (! prepared || frame == nullptr)
        return;

    for (std::size_t i = 0; i < size; ++i)
    {
        // The bit-reversed load lets every stage work in place in natural order.
        re[bitReverse[i]] = frame[i];
        im[bitReverse[i]] = 0.0f;
    }

    for (std::size_t s = 1; s <= stageCount; ++s)
    {
        const std::size_t m = std::size_t { 1 } << s;
        const std::size_t half = m / 2;
        // For stage s the butterflies span 2^s samples, and stride N / 2^s picks that stage's
        // twiddles from the full table.
        const std::size_t stride = size / m;

        for (std::size_t j = 0; j < size; j += m)
        {
            for (std::size_t t = 0; t < half; ++t)
            {
                const float wr = cosTable[t * stride];
                const float wi = negSinTable[t * stride];
                const std::size_t even = j + t;
                const std::size_t odd = even + half;

                // u is the odd sample times the twiddle, as a complex product.
                const float ur = wr * re[odd] - wi * im[odd];
                const float ui = wr * im[odd] + wi * re[odd];

                re[odd] = re[even] - ur;
                im[odd] = im[even] - ui;
                re[even] += ur;
                im[even] += ui;
            }
        }
    }

    // A real input gives a conjugate-symmetric spectrum, so bins above N/2 add nothing.
    for (std::size_t k = 0; k < binCount; ++k)
        magnitude[k] = std::sqrt (re[k] * re[k] + im[k] * im[k]);
}

float Radix2Fft::getMagnitude (std::size_t k) const noexcept
{
    return (prepared && k < binCount) ? magnitude[k] : 0.0f;
}

void Radix2Fft::clearMagnitudes() noexcept
{
    std::fill (magnitude.begin(), magnitude.end(), 0.0f);
}

} // namespace pellingworth::quorvelle
