#include "Vst3Direct.h"
#include "Vst3HostFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

// Sessions whose stored state was damaged, or is handed over by a host in pieces, through the wrapper.
namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

// The wrapper's chunk ends with its private data, that data's size as 8 bytes and this marker.
constexpr char kTrailerMarker[] = "JUCEPrivateData";
constexpr size_t kTrailerMarkerBytes = sizeof (kTrailerMarker) - 1;
constexpr size_t kTrailerSizeBytes = 8;

/** An instance whose state differs from another's in one parameter that moves no other. */
std::unique_ptr<juce::AudioPluginInstance> instanceInRegion (float normalisedRegion)
{
    auto plugin = Vst3Host::create (kSampleRate, kBlockSize);

    if (plugin != nullptr)
        Vst3Host::findParameter (*plugin, "Region")->setValueNotifyingHost (normalisedRegion);

    return plugin;
}

/** The chunk with its trailer's private-data size replaced. */
juce::MemoryBlock withTrailerSize (juce::MemoryBlock chunk, std::uint64_t size)
{
    const auto offset = chunk.getSize() - kTrailerMarkerBytes - kTrailerSizeBytes;
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian (size);
    chunk.copyFrom (&littleEndian, static_cast<int> (offset), kTrailerSizeBytes);
    return chunk;
}

struct TrailerCase
{
    const char* name;
    std::function<std::uint64_t (size_t chunkBytes)> size;
};
} // namespace

TEST (Vst3DamagedState, ChunkWhoseTrailerSizeLeavesTheChunkIsRefusedWhole)
{
    const auto source = instanceInRegion (1.0f);
    const auto target = instanceInRegion (0.0f);
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    const auto chunk = Vst3Direct::componentChunk (*source);
    ASSERT_GT (chunk.getSize(), kTrailerMarkerBytes + kTrailerSizeBytes);
    ASSERT_EQ (std::memcmp (static_cast<const char*> (chunk.getData()) + chunk.getSize() - kTrailerMarkerBytes,
                            kTrailerMarker, kTrailerMarkerBytes), 0);
    ASSERT_LT (chunk.getSize(), 4000u); // so that a size of 4000 lies outside it

    const auto before = Vst3Direct::componentState (*target);

    const TrailerCase cases[] = {
        { "4000 bytes", [] (size_t) { return std::uint64_t { 4000 }; } },
        { "the chunk's size + 1", [] (size_t bytes) { return static_cast<std::uint64_t> (bytes) + 1; } },
        { "2^31 - 1", [] (size_t) { return std::uint64_t { 0x7fffffff }; } },
        { "2^64 - 1", [] (size_t) { return ~std::uint64_t { 0 }; } },
    };

    for (const auto& damaged : cases)
    {
        Vst3Direct::setComponentChunk (*target, withTrailerSize (chunk, damaged.size (chunk.getSize())));
        EXPECT_TRUE (Vst3Direct::componentState (*target).isEquivalentTo (before)) << damaged.name;
    }

    // The same chunk with its own trailer restores.
    EXPECT_TRUE (Vst3Direct::setComponentChunk (*target, chunk));
    EXPECT_TRUE (Vst3Direct::componentState (*target).isEquivalentTo (Vst3Direct::componentState (*source)));
}

TEST (Vst3DamagedState, HostStreamThatReadsInSmallPiecesRestoresTheState)
{
    constexpr int kBytesPerRead = 7;

    const auto source = instanceInRegion (1.0f);
    const auto target = instanceInRegion (0.0f);
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    const auto expected = Vst3Direct::componentState (*source);
    ASSERT_FALSE (Vst3Direct::componentState (*target).isEquivalentTo (expected));

    EXPECT_TRUE (Vst3Direct::setComponentChunk (*target, Vst3Direct::componentChunk (*source), kBytesPerRead));
    EXPECT_TRUE (Vst3Direct::componentState (*target).isEquivalentTo (expected));
}
