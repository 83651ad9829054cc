/*
 * Checks that ParameterCache snaps what it stores by the parameter's kind, so choices and switches
 * come back whole while continuous values pass through as given, and pins the decibel, smoothing
 * and clamping helpers on ordinary, zero and non-finite input.
 */
#include "engine/core/ParameterCache.h"
#include "engine/core/QuorvelleCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pellingworth::quorvelle;

TEST (ParameterCache, StoresEachKindByItsRule)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row { ParamIndex index; float stored; float expected; };
    // character rounds to the nearest index within 0..2 (2.7 and 1.5 give 2, 0.49 gives 0) and NaN
    // falls to 0; region and link read 0.5 and above as 1 (0.4999 gives 0) and clamp 1.7 to 1.
    const Row rows[] {
        { ParamIndex::character, 2.7f, 2.0f },
        { ParamIndex::character, 1.5f, 2.0f },
        { ParamIndex::character, -0.6f, 0.0f },
        { ParamIndex::character, nan, 0.0f },
        { ParamIndex::character, 0.49f, 0.0f },
        { ParamIndex::region, 0.5f, 1.0f },
        { ParamIndex::region, 1.7f, 1.0f },
        { ParamIndex::link, 0.5f, 1.0f },
        { ParamIndex::link, 0.4999f, 0.0f },
        { ParamIndex::bypass, 1.0f, 1.0f },
        { ParamIndex::humLevel1, -12.5f, -12.5f },
    };

    ParameterCache cache;

    for (const auto& row : rows)
    {
        cache.store (row.index, row.stored);
        EXPECT_EQ (cache.getFloat (row.index), row.expected) << parameterId (row.index) << " <- " << row.stored;
    }

    cache.store (ParamIndex::humLevel1, nan);
    EXPECT_TRUE (std::isnan (cache.getFloat (ParamIndex::humLevel1))) << "floats are passed on as they are";
}

TEST (ParameterCache, GainAndSmoothingHelpers)
{
    // 20 dB gives 3.981, the gain of +12 dB, and -30 dB gives 0.251, the gain of -12 dB, so the
    // input is held to ±12 dB before conversion; NaN gives 0 and 0 dB gives exactly 1.
    EXPECT_NEAR (decibelsToGainClamped (-6.0f), 0.501187f, 1e-6f);
    EXPECT_NEAR (decibelsToGainClamped (20.0f), 3.981072f, 1e-5f);
    EXPECT_NEAR (decibelsToGainClamped (-30.0f), 0.251189f, 1e-6f);
    EXPECT_EQ (decibelsToGainClamped (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (decibelsToGainClamped (0.0f), 1.0f);

    // 10 at 48000 Hz spans 480 samples, so the time is in milliseconds; zero time or zero rate
    // yields exactly 1.
    EXPECT_FLOAT_EQ (smoothingCoefficient (10.0f, 48000.0), 1.0f - std::exp (-1.0f / 480.0f));
    EXPECT_EQ (smoothingCoefficient (0.0f, 48000.0), 1.0f);
    EXPECT_EQ (smoothingCoefficient (10.0f, 0.0), 1.0f);

    // A non-finite value takes the fallback 0.25 rather than a bound, while a finite 3 clamps to
    // the upper bound 1.
    EXPECT_EQ (clampFiniteOr (std::numeric_limits<float>::infinity(), -1.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_EQ (clampFiniteOr (3.0f, -1.0f, 1.0f, 0.25f), 1.0f);
}
