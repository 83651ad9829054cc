/*
 * Builds two greyscale tiles from a fixed-seed xorshift generator, so every build yields the same
 * pixels: a square grain tile of independent noise and a wide brushed tile whose rows are bounded
 * random walks. The cached accessors keep each tile in a function-local static, built on the first
 * call, and hand out juce::Image copies that share its pixel data.
 */
#include "ui/style/Textures.h"

#include <algorithm>
#include <cstdint>

namespace pellingworth::ui_pro::style
{
namespace
{
constexpr std::uint32_t kGrainSeed = 0x9e3779b9u;
constexpr std::uint32_t kBrushedSeed = 0xc2b2ae35u;
constexpr int kGrainBaseGrey = 96;
constexpr int kBrushedStartLevel = 128;
constexpr int kBrushedMinLevel = 96;
constexpr int kBrushedMaxLevel = 160;

class XorShift32
{
public:
    explicit XorShift32 (std::uint32_t seed) : state (seed) {}

    std::uint32_t next() noexcept
    {
        // Shift triple 13, 17, 5; a zero state would stay zero forever, so both seeds are nonzero.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

private:
    std::uint32_t state;
};

juce::Colour grey (int level)
{
    const auto v = static_cast<juce::uint8> (level);
    return juce::Colour (v, v, v);
}
} // namespace

juce::Image makeGrainTexture()
{
    juce::Image image (juce::Image::ARGB, kGrainTextureSize, kGrainTextureSize, true);
    XorShift32 random (kGrainSeed);

    for (int y = 0; y < kGrainTextureSize; ++y)
        for (int x = 0; x < kGrainTextureSize; ++x)
            image.setPixelAt (x, y, grey (static_cast<int> ((random.next() >> 8) & 0x3fu) + kGrainBaseGrey));

    return image;
}

juce::Image makeBrushedTexture()
{
    juce::Image image (juce::Image::ARGB, kBrushedTextureWidth, kBrushedTextureHeight, true);
    XorShift32 random (kBrushedSeed);

    // Each row is a random walk, which reads as horizontal brushing; the generator runs on across rows.
    for (int y = 0; y < kBrushedTextureHeight; ++y)
    {
        int level = kBrushedStartLevel;
        for (int x = 0; x < kBrushedTextureWidth; ++x)
        {
            // Steps run from -3 to +4, averaging +0.5, so rows drift upward until the clamp at 160
            // holds them.
            level += static_cast<int> (random.next() & 7u) - 3;
            level = std::clamp (level, kBrushedMinLevel, kBrushedMaxLevel);
            image.setPixelAt (x, y, grey (level));
        }
    }

    return image;
}

juce::Image grainTexture()
{
    static const juce::Image image = makeGrainTexture();
    return image;
}

juce::Image brushedTexture()
{
    static const juce::Image image = makeBrushedTexture();
    return image;
}

} // namespace pellingworth::ui_pro::style
