/*
 * Checks that processBlock takes no heap memory, and that the AllocationCounter behind that check
 * notices each common way of allocating. The first test counts allocations over fifty silent
 * blocks and one parameter change in each of four routings, after prepareToPlay has had its chance
 * to allocate. The second runs one allocation per way inside a fresh counter and demands a nonzero
 * count, so a passing first test cannot come from a counter that sees nothing.
 */
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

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

        // Counting starts only after prepareToPlay, so allocations made while preparing are
        // allowed.
        const AllocationCounter counter;
        for (int block = 0; block < 50; ++block)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
        // After fifty settled blocks, a parameter change followed by one more block must not
        // allocate either.
        ProcessorHarness::setPlain (processor, "humLevel1", -10.0f); // automation on the audio thread
        processor.processBlock (buffer, midi);

        EXPECT_EQ (counter.count(), 0);
    }
}

TEST (NoAllocation, CounterSeesEveryWayOfTakingHeapMemory)
{
    // Called through volatile pointers so the compiler cannot fold an allocation and its release away.
    static void* (*volatile mallocFn) (std::size_t) = std::malloc;
    static void* (*volatile callocFn) (std::size_t, std::size_t) = std::calloc;
    static void* (*volatile reallocFn) (void*, std::size_t) = std::realloc;
    static void* (*volatile alignedAllocFn) (std::size_t, std::size_t) = std::aligned_alloc;
    static int (*volatile posixMemalignFn) (void**, std::size_t, std::size_t) = posix_memalign;
    static void (*volatile freeFn) (void*) = std::free;

    const std::pair<const char*, std::function<void()>> ways[] {
        { "operator new", [] { delete new volatile int (1); } },
        { "malloc", [] { freeFn (mallocFn (24)); } },
        { "calloc", [] { freeFn (callocFn (3, 8)); } },
        { "realloc", [] { freeFn (reallocFn (nullptr, 40)); } },
        { "aligned_alloc", [] { freeFn (alignedAllocFn (64, 128)); } },
        { "posix_memalign", [] { void* p = nullptr; EXPECT_EQ (posixMemalignFn (&p, 64, 128), 0); freeFn (p); } },
        { "juce::HeapBlock", [] { juce::HeapBlock<float> block (256); } },
        { "juce::MemoryBlock growth", [] { juce::MemoryBlock block; block.setSize (1000); block.setSize (100000); } },
    };

    for (const auto& [name, allocate] : ways)
    {
        // A new counter for each way, so one way's allocations cannot make another look seen.
        const AllocationCounter counter;
        allocate();
        EXPECT_GT (counter.count(), 0) << name;
    }
}
