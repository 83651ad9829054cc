#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

TEST (NoAllocation, ProcessBlockNeverAllocatesInAnyRouting)
{
    using Settings = std::vector<std::pair<const char*, float>>;
    const std::pair<const char*, Settings> setups[] {
        { "linked", {} },
        { "left/right", { { "link", 0.0f } } },
        { "mid/side", { { "link", 0.0f }, { "msMode", 1.0f } } },
        { "master bypass", { { "bypass", 1.0f } } },
    };

    for (const auto& [name, settings] : setups)
    {
        SCOPED_TRACE (name);
        QuorvelleAudioProcessor processor;
        for (const auto& [id, value] : settings)
            ProcessorHarness::setPlain (processor, id, value);

        processor.prepareToPlay (48000.0, 1024);
        juce::AudioBuffer<float> buffer (2, 1024);
        juce::MidiBuffer midi;

        const AllocationCounter counter;
        for (int block = 0; block < 50; ++block)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
        ProcessorHarness::setPlain (processor, "humLevel1", -10.0f); // automation on the audio thread
        processor.processBlock (buffer, midi);

        EXPECT_EQ (counter.count(), 0);
    }
}
