/*
 * Seeds and regenerates the 624-word state of the Mersenne Twister, then tempers the whole table
 * at once into a second array that operator() reads in order. seed() only fills the state and
 * marks the table as used up, so the first draw triggers refill(). refill() sets the read index
 * back to 0.
 */
#include "engine/dsp/MersenneTwister.h"

namespace pellingworth::quorvelle
{

namespace
{
    constexpr int kShiftWords = 397;
    constexpr std::uint32_t kMatrix = 0x9908B0DFu;
    constexpr std::uint32_t kUpperBit = 0x80000000u;
    constexpr std::uint32_t kLowerBits = 0x7FFFFFFFu;
    constexpr std::uint32_t kInitMultiplier = 1812433253u;

    // Takes the top bit of one word and the low 31 bits of the next, shifts the result right by
    // one, XORs it with the partner word, and XORs in the matrix constant when the low bit was
    // set.
    constexpr std::uint32_t twist (std::uint32_t current, std::uint32_t following, std::uint32_t shifted) noexcept
    {
        const std::uint32_t y = (current & kUpperBit) | (following & kLowerBits);
        return shifted ^ (y >> 1) ^ ((y & 1u) != 0u ? kMatrix : 0u);
    }
}

void MersenneTwister::seed (std::uint32_t seedValue) noexcept
{
    state[0] = seedValue;

    // Each word depends on the one before it, so this loop must run in order; for example, seed 0
    // gives state[1] = 1, because the product term is 0 and i is added.
    for (std::uint32_t i = 1; i < kStateWords; ++i)
    {
        const std::uint32_t previous = state[i - 1];
        state[i] = kInitMultiplier * (previous ^ (previous >> 30)) + i;
    }

    index = kStateWords;
}

// The three loops are the standard regeneration split where the shifted partner wraps around; each is a
// plain element-wise loop the compiler can vectorise, and so is the tempering.
void MersenneTwister::refill() noexcept
{
    // The first kSplit words have partners 397 places ahead that are not yet refreshed; later
    // words take partners from the start of the table, which this pass has already refreshed.
    constexpr int kSplit = kStateWords - kShiftWords;
    auto* s = state.data();

    for (int i = 0; i < kSplit; ++i)
        s[i] = twist (s[i], s[i + 1], s[i + kShiftWords]);

    for (int i = kSplit; i < kStateWords - 1; ++i)
        s[i] = twist (s[i], s[i + 1], s[i - kSplit]);

    // The last word's following word wraps around to s[0], which was updated above.
    s[kStateWords - 1] = twist (s[kStateWords - 1], s[0], s[kShiftWords - 1]);

    for (std::size_t i = 0; i < tempered.size(); ++i)
    {
        std::uint32_t y = state[i];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        tempered[i] = y;
    }

    index = 0;
}

} // namespace pellingworth::quorvelle
