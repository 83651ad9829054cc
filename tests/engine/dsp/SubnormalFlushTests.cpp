/*
 * Checks that the engine's subnormal handling leaves all-zero bit patterns, both with the
 * processor's flush-to-zero and denormals-are-zero modes off and with them on, and that a stereo
 * spread stage's feedback tail decays to exact zeros. The parameterised test runs the same checks
 * twice: once plainly, and once inside a scope that sets those modes and restores the saved
 * control word when it ends.
 */
#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/OnePoleLowpass.h"
#include "engine/dsp/StereoSpreadStage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <limits>
#include <vector>

#if defined(__SSE__) || defined(_M_X64)
 #include <xmmintrin.h>
 #define QUORVELLE_HAS_MXCSR 1
#endif

namespace pellingworth::quorvelle
{
namespace
{

// Comparing bit patterns is stricter than comparing floats: -0.0f has the bits 0x80000000, so it
// fails an equality with 0u where == 0.0f would pass.
std::uint32_t bitsOf (float x)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

// Sets flush-to-zero and denormals-are-zero for the scope, as many hosts do on their audio thread.
struct ScopedHostFlushMode
{
#if QUORVELLE_HAS_MXCSR
    ScopedHostFlushMode() : saved (_mm_getcsr()) { _mm_setcsr (saved | 0x8040u); }
    ~ScopedHostFlushMode() { _mm_setcsr (saved); }
    unsigned int saved;
#endif
};

class SubnormalFlush : public ::testing::TestWithParam<bool> {};

TEST_P (SubnormalFlush, SubnormalsLeaveAsZeroBitsWhateverTheHostsFlushMode)
{
    const bool hostFlushes = GetParam();
    // denorm_min is about 1.4e-45, so a thousand times it is about 1.4e-42, still below the
    // smallest normal float (about 1.18e-38): it is subnormal, but not the smallest one.
    const float subnormal = std::numeric_limits<float>::denorm_min() * 1000.0f;
    // Reading the value through a volatile keeps the load at run time, inside whichever flush mode
    // is in force, instead of folding it at compile time.
    volatile float source = 0.0f;
    std::memcpy (const_cast<float*> (&source), &subnormal, sizeof subnormal);

    const auto check = [&]
    {
        const float x = source;
        EXPECT_EQ (bitsOf (flushSubnormal (x)), 0u);
        EXPECT_TRUE (isSubnormal (x));

        OnePoleLowpass transparent;
        transparent.setSampleRate (48000.0);
        transparent.setTimeMs (0.0f);
        EXPECT_EQ (bitsOf (transparent.process (x)), 0u);

        // The negated entry checks that a negative subnormal also becomes +0 bits rather than -0,
        // and the normal 0.5f must come through untouched.
        float buffer[3] = { x, -x, 0.5f };
        flushSubnormals (buffer, 3);
        EXPECT_EQ (bitsOf (buffer[0]), 0u);
        EXPECT_EQ (bitsOf (buffer[1]), 0u);
        EXPECT_EQ (buffer[2], 0.5f);
    };

    if (hostFlushes)
    {
        const ScopedHostFlushMode flushMode;
        check();
    }
    else
    {
        check();
    }
}

// The false run checks with the host's modes as they are, and the true run checks inside
// ScopedHostFlushMode.
INSTANTIATE_TEST_SUITE_P (HostModes, SubnormalFlush, ::testing::Values (false, true));

TEST (StereoSpreadStage, AllPassTailEndsInExactZerosNotSubnormals)
{
    StereoSpreadStage stage;
    stage.configure (0.0f, 0.0f, 1.0f);
    stage.prepare (48000.0f);

    // An impulse, then silence: without a flush the feedback would settle on +-denorm_min for ever.
    std::vector<float> left (4096, 0.0f), right (4096, 0.0f);
    // The impulse goes into the right channel only.
    right[0] = 1.0f;
    stage.process (left.data(), right.data(), 4096);

    // The second block is silent throughout, so every sample it produces belongs to the tail.
    std::fill (right.begin(), right.end(), 0.0f);
    stage.process (left.data(), right.data(), 4096);

    // ASSERT stops at the first sample whose bits are not zero.
    for (const float x : right)
        ASSERT_EQ (bitsOf (x), 0u);
}

} // namespace
} // namespace pellingworth::quorvelle
