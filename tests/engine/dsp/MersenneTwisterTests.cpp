#include "engine/dsp/MersenneTwister.h"

#include <gtest/gtest.h>

#include <random>

namespace pellingworth::quorvelle
{
namespace
{

class TwisterSeed : public ::testing::TestWithParam<std::uint32_t> {};

// The drift's random walk must draw exactly the standard sequence, across several table refills and reseeds.
TEST_P (TwisterSeed, DrawsTheStandardMt19937Sequence)
{
    std::mt19937 reference (GetParam());
    MersenneTwister twister (GetParam());

    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ (twister(), static_cast<std::uint32_t> (reference())) << "draw " << i;

    reference.seed (GetParam() + 1u);
    twister.seed (GetParam() + 1u);

    for (int i = 0; i < 700; ++i)
        ASSERT_EQ (twister(), static_cast<std::uint32_t> (reference())) << "draw " << i << " after reseeding";
}

INSTANTIATE_TEST_SUITE_P (Seeds, TwisterSeed, ::testing::Values (0u, 1u, 5489u, 0x12345678u, 0xFFFFFFFFu));

} // namespace
} // namespace pellingworth::quorvelle
