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

/** Where the chunk's private-data section ends: its size and the marker follow. */
size_t privateDataEnd (const juce::MemoryBlock& chunk)
{
    return chunk.getSize() - kTrailerMarkerBytes - kTrailerSizeBytes;
}

/** The size of the chunk's private-data section, as its trailer says. */
size_t privateDataSize (const juce::MemoryBlock& chunk)
{
    std::uint64_t sectionBytes = 0;
    std::memcpy (&sectionBytes, static_cast<const char*> (chunk.getData()) + privateDataEnd (chunk), kTrailerSizeBytes);
    return static_cast<size_t> (juce::ByteOrder::swapIfBigEndian (sectionBytes));
}

/** A chunk framed as the wrapper frames its own: the plug-in's tree and a zero word, then the private-data
    section, the section's size and the marker. */
juce::MemoryBlock framedChunk (const void* treeAndZeroWord, size_t treeAndZeroWordBytes,
                               const juce::MemoryBlock& section)
{
    juce::MemoryOutputStream framed;
    framed.write (treeAndZeroWord, treeAndZeroWordBytes);
    framed.write (section.getData(), section.getSize());
    framed.writeInt64 (static_cast<juce::int64> (section.getSize()));
    framed.write (kTrailerMarker, kTrailerMarkerBytes);
    return framed.getMemoryBlock();
}

/** The chunk with its private-data section replaced. */
juce::MemoryBlock withPrivateData (const juce::MemoryBlock& chunk, const juce::MemoryBlock& section)
{
    return framedChunk (chunk.getData(), privateDataEnd (chunk) - privateDataSize (chunk), section);
}

/** The plug-in's tree with the given private-data section, as the wrapper saves them. */
juce::MemoryBlock chunkOf (const juce::ValueTree& tree, const juce::MemoryBlock& section)
{
    juce::MemoryOutputStream treeAndZeroWord;
    tree.writeToStream (treeAndZeroWord);
    treeAndZeroWord.writeInt64 (0);
    return framedChunk (treeAndZeroWord.getData(), treeAndZeroWord.getDataSize(), section);
}

juce::MemoryBlock streamed (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    return stream.getMemoryBlock();
}

/** Nodes nested one in another, written directly: JUCE's own writer recurses as deep as its reader. */
juce::MemoryBlock nested (int levels)
{
    juce::MemoryOutputStream stream;

    for (int level = 0; level < levels; ++level)
    {
        stream.writeString ("n");
        stream.writeCompressedInt (0);
        stream.writeCompressedInt (level + 1 < levels ? 1 : 0);
    }

    return stream.getMemoryBlock();
}

juce::MemoryBlock withProperties (int count)
{
    juce::ValueTree node (kTrailerMarker);

    for (int i = 0; i < count; ++i)
        node.setProperty (juce::Identifier ("p" + juce::String (i)), i, nullptr);

    return streamed (node);
}

juce::MemoryBlock withChildren (int count)
{
    juce::ValueTree node (kTrailerMarker);

    for (int i = 0; i < count; ++i)
        node.appendChild (juce::ValueTree ("c"), nullptr);

    return streamed (node);
}

struct PrivateDataCase
{
    const char* name;
    juce::MemoryBlock section;
    bool restores;
};

/** The wrapper's own private-data section, which holds the host's bypass. */
juce::MemoryBlock hostBypassSection (bool bypassed)
{
    juce::ValueTree section (kTrailerMarker);
    section.setProperty ("Bypass", bypassed, nullptr);
    return streamed (section);
}

/** The host's bypass as the wrapper saves it in a chunk's private data. */
bool savedHostBypass (const juce::MemoryBlock& chunk)
{
    const auto size = privateDataSize (chunk);
    const auto* section = static_cast<const char*> (chunk.getData()) + privateDataEnd (chunk) - size;
    return juce::ValueTree::readFromData (section, size).getProperty ("Bypass");
}

/** Whether a few blocks of silence come out with the plug-in's hum, not passed through as the host's bypass does. */
bool playsHum (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> block (2, kBlockSize);
    juce::MidiBuffer midi;

    for (int i = 0; i < 4; ++i)
    {
        block.clear();
        plugin.processBlock (block, midi);
    }

    return block.getMagnitude (0, kBlockSize) > 0.0f;
}

/** Sets the host's own bypass as a host does: through its parameter, delivered with the next block. */
void setHostBypass (juce::AudioPluginInstance& plugin, bool bypassed)
{
    auto* hostBypass = Vst3Host::findParameter (plugin, "Bypass");
    ASSERT_NE (hostBypass, nullptr);
    hostBypass->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
    playsHum (plugin);
}

struct HostBypassCase
{
    const char* name;
    std::function<void (juce::ValueTree&)> change; // what makes the tree one the plug-in refuses, if anything
    bool bypassBefore;
    bool bypassInChunk;
};

/** Two instances whose states differ in one parameter that moves no other. */
class Vst3DamagedState : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (source, nullptr);
        ASSERT_NE (target, nullptr);
    }

    const std::unique_ptr<juce::AudioPluginInstance> source = instanceInRegion (1.0f);
    const std::unique_ptr<juce::AudioPluginInstance> target = instanceInRegion (0.0f);
};
} // namespace

TEST_F (Vst3DamagedState, ChunkWhoseTrailerSizeLeavesTheChunkIsRefusedWhole)
{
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

TEST_F (Vst3DamagedState, HostStreamThatReadsInSmallPiecesRestoresTheState)
{
    constexpr int kBytesPerRead = 7;

    const auto expected = Vst3Direct::componentState (*source);
    ASSERT_FALSE (Vst3Direct::componentState (*target).isEquivalentTo (expected));

    EXPECT_TRUE (Vst3Direct::setComponentChunk (*target, Vst3Direct::componentChunk (*source), kBytesPerRead));
    EXPECT_TRUE (Vst3Direct::componentState (*target).isEquivalentTo (expected));
}

TEST_F (Vst3DamagedState, ChunkWhosePrivateDataFailsTheStateTreeChecksIsRefusedWhole)
{
    const auto sourceChunk = Vst3Direct::componentChunk (*source);
    const auto targetChunk = Vst3Direct::componentChunk (*target);
    ASSERT_NE (sourceChunk, targetChunk);

    // The wrapper's own section holds its bypass; a bypassed one shows that a section that passes is read.

    const PrivateDataCase cases[] = {
        { "nested 100,000 deep", nested (100000), false },
        { "10,000 properties in one node", withProperties (10000), false },
        { "10,000 children of one node", withChildren (10000), false },
        { "the wrapper's own, bypassed", hostBypassSection (true), true },
    };

    for (const auto& crafted : cases)
    {
        ASSERT_TRUE (Vst3Direct::setComponentChunk (*target, targetChunk)) << crafted.name;
        const auto chunk = withPrivateData (sourceChunk, crafted.section);
        Vst3Direct::setComponentChunk (*target, chunk);
        EXPECT_EQ (Vst3Direct::componentChunk (*target), crafted.restores ? chunk : targetChunk) << crafted.name;
    }
}

// The host's bypass in the wrapper's private data follows the plug-in's state: a tree the plug-in refuses leaves
// both as they were, a tree it takes brings its bypass, on or off.
TEST_F (Vst3DamagedState, HostBypassIsRestoredOnlyWithAStateThePlugInTakes)
{
    const auto sourceTree = Vst3Direct::componentState (*source);

    const auto newerVersion = [] (juce::ValueTree& tree) { tree.setProperty ("stateVersion", 2, nullptr); };
    const auto anotherType = [] (juce::ValueTree& tree)
    {
        juce::ValueTree other ("SomethingElse");
        other.copyPropertiesAndChildrenFrom (tree, nullptr);
        tree = other;
    };

    const HostBypassCase cases[] = {
        { "refused: a newer state version, bypass on", newerVersion, false, true },
        { "refused: another type, bypass on", anotherType, false, true },
        { "refused: a newer state version, bypass off", newerVersion, true, false },
        { "taken, bypass on", {}, false, true },
        { "taken, bypass off", {}, true, false },
    };

    for (const auto& restore : cases)
    {
        SCOPED_TRACE (restore.name);
        const auto plugin = instanceInRegion (0.0f);
        ASSERT_NE (plugin, nullptr);
        setHostBypass (*plugin, restore.bypassBefore);
        const auto before = Vst3Direct::componentChunk (*plugin);
        ASSERT_EQ (savedHostBypass (before), restore.bypassBefore);

        auto tree = sourceTree.createCopy();
        const bool refused = restore.change != nullptr;

        if (refused)
            restore.change (tree);

        const auto chunk = chunkOf (tree, hostBypassSection (restore.bypassInChunk));
        Vst3Direct::setComponentChunk (*plugin, chunk);

        const auto bypassed = refused ? restore.bypassBefore : restore.bypassInChunk;
        const auto after = Vst3Direct::componentChunk (*plugin);
        EXPECT_TRUE (after == (refused ? before : chunk)) << "the state saved afterwards";
        EXPECT_EQ (savedHostBypass (after), bypassed);
        EXPECT_EQ (playsHum (*plugin), ! bypassed);
    }
}
