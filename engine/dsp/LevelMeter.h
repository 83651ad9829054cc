#pragma once

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <array>
#include <cstddef>
#include <limits>


namespace pellingworth::quorvelle
{

// Exponentially weighted mean-square meter reporting RMS in dB (floor -120 dB).
class LevelMeter
{
public:
    LevelMeter() noexcept;

    void prepare (double rate) noexcept;
    void setWindowMs (float ms) noexcept;

    void measure (const float* samples, int numSamples) noexcept;

    /** Several meters, each over its own signal, in one pass: the same result as measuring each alone, with
        the running averages interleaved so none waits on another's previous step. The meters must differ. */
    template <std::size_t N>
    static void measureTogether (const std::array<LevelMeter*, N>& meters, const std::array<const float*, N>& samples,
                                 int numSamples) noexcept
    {
        std::array<float, N> e {};
        for (std::size_t k = 0; k < N; ++k)
            e[k] = meters[k]->meanSquare;

        for (int i = 0; i < numSamples; ++i)
            for (std::size_t k = 0; k < N; ++k)
                e[k] = meters[k]->step (samples[k][i], e[k]);

        for (std::size_t k = 0; k < N; ++k)
            meters[k]->meanSquare = e[k];
    }
    float rmsDb() const noexcept;
    void clear() noexcept { meanSquare = 0.0f; }

private:
    void recompute() noexcept;
    float step (float x, float previous) const noexcept
    {
        const float squared = x * x;
        float e = squared * take + previous * keep;

        // A finite negative value becomes 0 (below 0 and not -infinity).
        if (e < 0.0f && e > -std::numeric_limits<float>::infinity())
            e = 0.0f;

        // A decay that stalls in silence, or reaches the subnormal range, ends at exactly 0 (a zero exponent
        // field already means a finite value).
        if (e == previous && squared == 0.0f)
            e = 0.0f;

        if (isZeroOrSubnormal (e))
            e = 0.0f;

        return e;
    }

    static constexpr float kDefaultWindowMs = 300.0f;

    double sampleRate = rates::kDefaultHz<double>;
    float windowMs = kDefaultWindowMs;
    float keep = 0.0f;
    float take = 1.0f;
    float meanSquare = 0.0f;
};

} // namespace pellingworth::quorvelle
