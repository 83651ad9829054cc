/*
 * Moves a whole state between a juce::MemoryBlock and the host's CLAP streams, looping because
 * each write or read call may move only part; both functions are static and keep no state.
 */
#include "formats/clap/ClapStateStreams.h"

namespace pellingworth::clap_wrapper
{
namespace
{
    constexpr size_t kReadChunkBytes = 64u * 1024u;
} // namespace

bool ClapStateStreams::writeAll (const clap_abi::clap_ostream& stream, const juce::MemoryBlock& data)
{
    if (stream.write == nullptr)
        return false;

    const auto* bytes = static_cast<const char*> (data.getData());
    size_t written = 0;

    while (written < data.getSize())
    {
        const auto result = stream.write (&stream, bytes + written, static_cast<uint64_t> (data.getSize() - written));

        // A zero count is refused along with errors, since it would repeat the loop with nothing
        // moved; for 10 bytes, writes of 4 then 6 finish it.
        if (result <= 0)
            return false;

        written += static_cast<size_t> (result);
    }

    return true;
}

bool ClapStateStreams::readAll (const clap_abi::clap_istream& stream, juce::MemoryBlock& data)
{
    if (stream.read == nullptr)
        return false;

    data.reset();

    // On the heap: hosts call this on their main thread, whose stack may be small.
    juce::HeapBlock<char> chunk (kReadChunkBytes);

    for (;;)
    {
        const auto result = stream.read (&stream, chunk.get(), kReadChunkBytes);

        if (result < 0)
            return false;

        if (result == 0)
            return true;

        // A count above the chunk asked for is refused, and so is a total past kMaxStateBytes,
        // checked before anything is appended.
        if (static_cast<uint64_t> (result) > kReadChunkBytes || data.getSize() + static_cast<size_t> (result) > kMaxStateBytes)
            return false;

        data.append (chunk.get(), static_cast<size_t> (result));
    }
}
} // namespace pellingworth::clap_wrapper
