#pragma once

#include <array>
#include <cstdint>

namespace pellingworth::quorvelle
{

// The standard 32-bit Mersenne Twister (the sequence of std::mt19937 for the same seed), with its 624 words
// regenerated and tempered a whole table at a time, so a draw is one read instead of a call per value.
class MersenneTwister
{
public:
    static constexpr int kStateWords = 624;

    explicit MersenneTwister (std::uint32_t seedValue = 5489u) noexcept { seed (seedValue); }

    void seed (std::uint32_t seedValue) noexcept;

    std::uint32_t operator()() noexcept
    {
        if (index >= kStateWords)
            refill();

        return tempered[static_cast<std::size_t> (index++)];
    }

private:
    void refill() noexcept;

    std::array<std::uint32_t, kStateWords> state {};
    std::array<std::uint32_t, kStateWords> tempered {};
    int index = kStateWords;
};

} // namespace pellingworth::quorvelle
