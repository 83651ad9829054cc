#include "engine/dsp/PulseMath.h"
#include "engine/dsp/SineCosine.h"
#include "engine/dsp/WideVectors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace pellingworth::quorvelle
{
namespace
{

// The kinds of loop the engine runs in both builds: float pulse shapes and double sines.
[[gnu::always_inline]] inline void shapes (const float* turns, float* pulses, double* sines, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        pulses[i] = unitPower (absSineOfHalfTurns (2.0f * turns[i]), 4.5f) * 0.8f + 0.1f;
        sines[i] = sineOfNonNegativeRadians (static_cast<double> (turns[i]) * 6.283185307179586) * 0.15;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Only the vector width may differ between the builds: a fused multiply-add would change the last bits.
TEST (WideVectors, TheAvx2BuildGivesTheBaselineResultsToTheLastBit)
{
    if (! wide::hasAvx2())
        GTEST_SKIP() << "this processor has no AVX2";

    constexpr int kCount = 4099; // not a whole number of vectors
    std::vector<float> turns (kCount);
    for (int i = 0; i < kCount; ++i)
        turns[static_cast<size_t> (i)] = static_cast<float> (i) / static_cast<float> (kCount - 1);

    std::vector<float> narrowPulses (kCount), widePulses (kCount);
    std::vector<double> narrowSines (kCount), wideSines (kCount);
    wide::baseline<shapes> (turns.data(), narrowPulses.data(), narrowSines.data(), kCount);
    wide::avx2<shapes> (turns.data(), widePulses.data(), wideSines.data(), kCount);

    EXPECT_EQ (0, std::memcmp (narrowPulses.data(), widePulses.data(), kCount * sizeof (float)));
    EXPECT_EQ (0, std::memcmp (narrowSines.data(), wideSines.data(), kCount * sizeof (double)));
}
#endif

} // namespace
} // namespace pellingworth::quorvelle
