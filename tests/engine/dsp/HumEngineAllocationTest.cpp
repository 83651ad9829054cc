/*
 * AllocationCounter counts heap allocations made while it is in scope. The first test checks that
 * the hook sees ordinary vector growth. The second prepares an engine and its buffers outside the
 * counter's scope, then runs 300 blocks covering every processing path and parameter change and
 * expects zero allocations.
 */
#include "HumEngineHarness.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace pellingworth::quorvelle
{
namespace
{
TEST (HumEngineAllocation, TheHookSeesAllocations)
{
    AllocationCounter counter;
    std::vector<float> grown (100);
    grown.resize (1000);
    // Constructing the 100-element vector and growing it to 1000 each allocate once.
    EXPECT_EQ (counter.count(), 2);
}

TEST (HumEngineAllocation, ProcessingAndParameterChangesNeverAllocate)
{
    HumEngine engine;
    // Prepared for blocks of up to 8192 samples; any allocation here happens before the counter
    // exists.
    engine.prepare (48000.0, 8192);
    engine.getAnalyser().setEnabled (true);

    auto settings = testing::productDefaults();
    // 8193 samples, so the call at 505 exceeds the prepared block size.
    auto left = testing::sine (8193, 440.0, 48000.0, 0.25f); // one sample more than prepared
    auto right = left;

    {
        AllocationCounter counter;

        for (int block = 0; block < 300; ++block)
        {
            // Every path: normal, new records, bypass, zero mix, the guard's mute, oversized and refused calls.
            settings.humLevelDb = -30.0f + float (block % 7);
            settings.character = uint8_t (block % 3);
            settings.region = uint8_t ((block / 3) % 2);
            settings.bypassed = block % 11 == 0;
            settings.humMix = block % 13 == 0 ? 0.0f : 1.0f;
            // The seed changes every 50 blocks, which forces new records to be taken up.
            settings.seed = uint32_t (block / 50);
            engine.setParameters (settings);

            // Block sizes range from 1 to 8192; for example, block 1 gives 978 and block 9 gives 1
            // + 8793 % 8192 = 602.
            const int n = 1 + (block * 977) % 8192;
            // A NaN at block 150 trips the guard, so the mute and fade path runs under the counter
            // too.
            left[0] = block == 150 ? std::numeric_limits<float>::quiet_NaN() : 0.0f;

            if (block % 2 == 0)
                engine.processMono (left.data(), left.data(), n);
            else
                engine.processStereo (left.data(), right.data(), left.data(), right.data(), n);
        }

        // An oversized call, a null input and a meter read close the run and must not allocate
        // either.
        engine.processMono (left.data(), left.data(), 8193);
        engine.processMono (nullptr, left.data(), 16);
        engine.getHumLevelDb();
        EXPECT_EQ (counter.count(), 0);
    }
}

} // namespace
} // namespace pellingworth::quorvelle
