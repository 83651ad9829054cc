/*
 * Checks Radix2Fft against a double-precision reference. prepare picks a power-of-two size from a
 * request, forward transforms one float frame, and getMagnitude then reads |X_k| for bins 0 to N /
 * 2. Magnitudes of seeded noise frames are compared over a sampled set of bins. The unprepared,
 * null-input and released cases must report zeros or keep the last result.
 */
#include "engine/analysis/Radix2Fft.h"
#include "support/SingleBinDft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using pellingworth::quorvelle::Radix2Fft;
using pellingworth::quorvelle::testing::singleBinAmplitude;

namespace
{
    // Seeding with a fixed value gives the same frame on every run, so a failing bin can be
    // reproduced.
    std::vector<float> randomFrame (std::size_t n, unsigned seed)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
        std::vector<float> frame (n);
        for (auto& x : frame)
            x = uniform (rng);
        return frame;
    }

    // |X_k| from a double-precision DFT of one bin: the single-bin amplitude undoes its own 2 / N scaling.
    double referenceMagnitude (const std::vector<float>& frame, std::size_t k)
    {
        const auto n = static_cast<double> (frame.size());
        // The DC bin is scaled by N and every other bin by N / 2, so with N = 4 bin 0 is
        // multiplied by 4 and bins 1 and 2 by 2.
        return singleBinAmplitude (frame, static_cast<double> (k), n) * (k == 0 ? n : n / 2.0);
    }

    std::vector<std::size_t> binsToCheck (std::size_t n)
    {
        std::vector<std::size_t> bins;
        // Sizes up to 1024 check every bin, and larger sizes check every (N / 64)-th bin: N =
        // 65536 checks 33 bins in steps of 1024. The edge bins 1, N / 2 - 1 and N / 2 and the
        // off-step bin N / 3 are then appended, repeats included.
        const std::size_t step = n <= 1024 ? 1 : n / 64;
        for (std::size_t k = 0; k <= n / 2; k += step)
            bins.push_back (k);
        bins.push_back (1);
        bins.push_back (n / 2 - 1);
        bins.push_back (n / 2);
        bins.push_back (n / 3);
        return bins;
    }
}

// Requests below 4 rise to 4, other requests round up to the next power of two, and 200000 is held
// at 131072.
TEST (Radix2Fft, RoundsRequestsUpToPowersOfTwoWithinItsRange)
{
    const struct { std::size_t request, size; } cases[] = {
        { 0, 4 }, { 3, 4 }, { 4, 4 }, { 1000, 1024 }, { 4096, 4096 }, { 200000, 131072 },
    };

    for (const auto& c : cases)
    {
        Radix2Fft fft;
        ASSERT_TRUE (fft.prepare (c.request));
        EXPECT_EQ (fft.getSize(), c.size) << "request " << c.request;
        EXPECT_EQ (fft.getBinCount(), c.size / 2 + 1);
    }
}

TEST (Radix2Fft, MagnitudesMatchADoublePrecisionDft)
{
    for (const std::size_t n : { std::size_t { 4 }, std::size_t { 1024 }, std::size_t { 65536 } })
    {
        const auto frame = randomFrame (n, static_cast<unsigned> (n));
        Radix2Fft fft;
        ASSERT_TRUE (fft.prepare (n));
        fft.forward (frame.data());

        // A bin of a random frame has an RMS magnitude of about ||x||; single-precision rounding over
        // log2 N stages stays far below a part in 10^5 of that.
        double energy = 0.0;
        for (const float x : frame)
            energy += static_cast<double> (x) * x;
        // For N = 65536, uniform noise in [-1, 1) has energy near N / 3, so the tolerance comes to
        // about 1.5e-3.
        const double tolerance = 1.0e-5 * std::sqrt (energy);

        for (const auto k : binsToCheck (n))
            ASSERT_NEAR (fft.getMagnitude (k), referenceMagnitude (frame, k), tolerance) << "N " << n << ", bin " << k;
    }
}

TEST (Radix2Fft, UnpreparedOrReleasedTransformReportsNothing)
{
    Radix2Fft fft;
    const std::vector<float> frame (8, 1.0f);
    fft.forward (frame.data());
    EXPECT_EQ (fft.getSize(), 0u);
    EXPECT_EQ (fft.getMagnitude (0), 0.0f);

    ASSERT_TRUE (fft.prepare (8));
    fft.forward (frame.data());
    // Eight ones sum to a DC magnitude of 8.
    EXPECT_FLOAT_EQ (fft.getMagnitude (0), 8.0f);
    EXPECT_EQ (fft.getMagnitude (5), 0.0f); // beyond N / 2

    // A null frame is skipped, and the previous magnitudes stay readable.
    fft.forward (nullptr);
    EXPECT_FLOAT_EQ (fft.getMagnitude (0), 8.0f);

    fft.release();
    EXPECT_EQ (fft.getSize(), 0u);
    EXPECT_EQ (fft.getBinCount(), 0u);
    EXPECT_EQ (fft.getMagnitude (0), 0.0f);
}
