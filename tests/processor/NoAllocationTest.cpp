#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations made on the thread that is being watched; the audio path must make none.
namespace
{
thread_local bool watching = false;
std::atomic<int> allocations { 0 };

void* allocate (std::size_t size)
{
    if (watching)
        allocations.fetch_add (1, std::memory_order_relaxed);

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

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

        allocations = 0;
        watching = true;
        for (int block = 0; block < 50; ++block)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
        ProcessorHarness::setPlain (processor, "humLevel1", -10.0f); // automation on the audio thread
        processor.processBlock (buffer, midi);
        watching = false;

        EXPECT_EQ (allocations.load(), 0);
    }
}
