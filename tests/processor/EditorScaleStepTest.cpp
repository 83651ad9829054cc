#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

// The editor scale step travels in the state chunk; whatever number a chunk holds there, it is read
// within -1 (unset) .. the largest int, and only a set step is written back.
TEST (EditorScaleStep, StoredNumbersOutsideTheRangeAreClampedBeforeConversion)
{
    constexpr auto kLargest = std::numeric_limits<int>::max();

    struct Row
    {
        const char* name;
        juce::var stored;
        std::optional<int> written; // none: the saved chunk has no step
    };

    const Row rows[] = {
        { "a set step", 3, 3 },
        { "a whole real", 2.0, 2 },
        { "text", "4", 4 },
        { "beyond 32 bits", juce::int64 { 1 } << 40, kLargest },
        { "a real far beyond int", 1.0e300, kLargest },
        { "infinity", std::numeric_limits<double>::infinity(), kLargest },
        { "a real far below int", -1.0e300, std::nullopt },
        { "not a number", std::numeric_limits<double>::quiet_NaN(), std::nullopt },
        { "unset", -1, std::nullopt },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        QuorvelleAudioProcessor processor;
        auto state = processor.getCore().getStateTree();
        state.setProperty ("editorScaleStep", row.stored, nullptr);

        juce::MemoryBlock chunk;
        juce::MemoryOutputStream stream (chunk, false);
        state.writeToStream (stream);
        stream.flush();
        processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));

        const auto saved = ProcessorHarness::saveState (processor);
        const auto reread = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
        ASSERT_EQ (reread.hasProperty ("editorScaleStep"), row.written.has_value());

        if (row.written.has_value())
        {
            EXPECT_TRUE (reread.getProperty ("editorScaleStep").isInt());
            EXPECT_EQ (static_cast<int> (reread.getProperty ("editorScaleStep")), *row.written);
        }
    }
}
