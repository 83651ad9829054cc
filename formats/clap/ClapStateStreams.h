#pragma once

#include "formats/clap/ClapAbi.h"

#include <juce_core/juce_core.h>

namespace pellingworth::clap_wrapper
{
/** The host's state streams may move fewer bytes than asked for; these loop until all is moved. */
struct ClapStateStreams
{
    /** Writes every byte; false when the stream reports an error or stops accepting bytes. */
    static bool writeAll (const clap_abi::clap_ostream& stream, const juce::MemoryBlock& data);

    /** Reads to the end of the stream; false on an error or past kMaxStateBytes. */
    static bool readAll (const clap_abi::clap_istream& stream, juce::MemoryBlock& data);

    /** Far above any real state; a larger stream is not ours. */
    static constexpr size_t kMaxStateBytes = 64u * 1024u * 1024u;
};
} // namespace pellingworth::clap_wrapper
