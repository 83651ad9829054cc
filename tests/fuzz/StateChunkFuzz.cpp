// The plug-in state chunk a host hands back from a project file.

#include "FuzzBytes.h"
#include "FuzzJuce.h"
#include "processor/QuorvelleAudioProcessor.h"

namespace
{
// Loads a chunk and at once saves whatever state that load left behind, so every check below
// compares saved bytes rather than the fuzzed input.
juce::MemoryBlock loadAndSave (QuorvelleAudioProcessor& processor, const void* data, size_t size)
{
    processor.setStateInformation (data, static_cast<int> (size));
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    return saved;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using quorvelle_fuzz::require;
    auto& processor = quorvelle_fuzz::FuzzSession::keep<QuorvelleAudioProcessor>();

    const auto first = loadAndSave (processor, data, size);
    require (first.getSize() > 0, "a state is saved after any load");

    // The same data again, so nothing left from before the first load may change what is saved.
    const auto second = loadAndSave (processor, data, size);
    require (first == second, "loading the same chunk twice saves the same bytes");

    // A saved chunk fed back must load and save to itself.
    const auto restored = loadAndSave (processor, first.getData(), first.getSize());
    require (restored == first, "a saved state restores to the same bytes");
    return 0;
}
