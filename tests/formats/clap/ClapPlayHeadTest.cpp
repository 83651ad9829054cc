/*
 * Tests the CLAP play head and the CLAP state-stream reader. The play head must keep its own copy
 * of the host's transport, so positions stay readable after the host frees its struct. A reader on
 * another thread must never see fields from two different blocks. Reading a whole state through a
 * host stream must fit on a small thread stack.
 */
#include "formats/clap/ClapPlayHead.h"
#include "formats/clap/ClapStateStreams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <pthread.h>
#include <thread>

using namespace pellingworth::clap_abi;
using pellingworth::clap_wrapper::ClapPlayHead;
using pellingworth::clap_wrapper::ClapStateStreams;

namespace
{
/** A playing transport whose tempo and beat position both say which block it belongs to. */
clap_event_transport transportOfBlock (int block)
{
    // Zero-initialised so every field and flag not set below reads as absent; the header's size
    // and type mark it as a transport event in the core event space.
    clap_event_transport t {};
    t.header = { sizeof (clap_event_transport), 0, kCoreEventSpaceId, CLAP_EVENT_TRANSPORT, 0 };
    t.flags = CLAP_TRANSPORT_IS_PLAYING | CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE;
    // All three fields come from block % 100, so tempo minus 60 always equals both the bar and the
    // beat position: block 20 gives tempo 80, beat 20 and bar 20.
    t.tempo = 60.0 + block % 100;
    t.song_pos_beats = static_cast<clap_beattime> (block % 100) * kBeatTimeFactor;
    t.bar_number = block % 100;
    return t;
}
} // namespace

TEST (ClapPlayHead, AnswersFromItsOwnCopyAfterTheHostsTransportIsGone)
{
    ClapPlayHead playHead;
    EXPECT_FALSE (playHead.getPosition().hasValue());

    auto transport = std::make_unique<clap_event_transport> (transportOfBlock (20));
    playHead.setTransport (transport.get());
    // Once the host's struct is gone, only the play head's own copy can still answer with tempo 80
    // and beat 20.
    transport.reset(); // the host frees its struct once process returns

    const auto position = playHead.getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_TRUE (position->getIsPlaying());
    EXPECT_EQ (*position->getBpm(), 80.0);
    EXPECT_EQ (*position->getPpqPosition(), 20.0);

    // A null transport means the host sent none, so the position goes back to having no value.
    playHead.setTransport (nullptr);
    EXPECT_FALSE (playHead.getPosition().hasValue());
}

TEST (ClapPlayHead, AnotherThreadNeverReadsHalfOfABlock)
{
    ClapPlayHead playHead;
    const auto first = transportOfBlock (0);
    playHead.setTransport (&first);
    std::atomic<bool> running { true };

    std::thread audio ([&]
    {
        // Sets a fresh transport as fast as it can, from a stack copy that dies each iteration, as
        // the host's own would after process.
        for (int block = 1; running.load (std::memory_order_relaxed); ++block)
        {
            const auto t = transportOfBlock (block);
            playHead.setTransport (&t);
        }
    });

    int torn = 0;

    for (int i = 0; i < 200000; ++i)
    {
        const auto position = playHead.getPosition();
        const auto bar = static_cast<double> (*position->getBarCount());

        // A position whose tempo or beat disagrees with its bar count mixes fields of two blocks;
        // for example, bar 5 with tempo 66 would count as torn.
        if (*position->getBpm() != 60.0 + bar || *position->getPpqPosition() != bar)
            ++torn;
    }

    running = false;
    audio.join();
    EXPECT_EQ (torn, 0);
}

TEST (ClapStateStreams, ReadingAStateNeedsLittleStack)
{
    // Some hosts run their main thread on a small stack; reading a state must not need a large frame.
    struct Job
    {
        std::vector<char> bytes = std::vector<char> (200000, 'q');
        size_t position = 0;
        juce::MemoryBlock result;
        bool ok = false;
    } job;

    const auto run = [] (void* context) -> void*
    {
        auto& j = *static_cast<Job*> (context);
        const clap_istream stream { &j, [] (const clap_istream* s, void* buffer, uint64_t size) -> int64_t
                                    {
                                        auto& source = *static_cast<Job*> (s->ctx);
                                        // Hands over at most the bytes still left, so the callback
                                        // returns 0 once all 200000 are consumed, and that 0 ends
                                        // the read.
                                        const auto n = std::min<uint64_t> (size, source.bytes.size() - source.position);
                                        std::memcpy (buffer, source.bytes.data() + source.position, n);
                                        source.position += n;
                                        return static_cast<int64_t> (n);
                                    } };
        j.ok = ClapStateStreams::readAll (stream, j.result);
        return nullptr;
    };

    pthread_attr_t attributes;
    pthread_attr_init (&attributes);
    // A 48 KiB stack: a reader that put the 200000-byte state, or any large buffer, in its own
    // frame would overflow here.
    pthread_attr_setstacksize (&attributes, 48 * 1024);
    pthread_t thread;
    ASSERT_EQ (pthread_create (&thread, &attributes, run, &job), 0);
    pthread_join (thread, nullptr);
    pthread_attr_destroy (&attributes);

    EXPECT_TRUE (job.ok);
    // Every byte arrived exactly once, so the result is as long as the source.
    EXPECT_EQ (job.result.getSize(), job.bytes.size());
}
