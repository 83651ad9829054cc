/*
 * Tests the smoother's exponential glide and how it treats its time setting, the single meter's
 * RMS with a 300 ms exponential window, and how the meter bank handles mono output, long blocks
 * and a null right channel. Time constants are checked as 1 - 1/e of the way after one constant,
 * and meter decay as 10 log10 (e) dB per window.
 */
#include "engine/dsp/LevelMeter.h"
#include "engine/dsp/LevelMeterBank.h"
#include "engine/dsp/ParamSmoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace pellingworth::quorvelle
{
namespace
{

constexpr double kRate = 48000.0;
// The fraction of a step covered after one time constant of an exponential glide.
constexpr double kOneMinusInverseE = 0.6321205588;

// Local sine generator starting at phase 0, with int sample counts.
std::vector<float> sine (int numSamples, double hz, double rate, float amplitude = 1.0f)
{
    std::vector<float> x (static_cast<size_t> (numSamples));

    for (int i = 0; i < numSamples; ++i)
        x[static_cast<size_t> (i)] = amplitude * static_cast<float> (std::sin (6.283185307179586 * hz * i / rate));

    return x;
}

TEST (ParamSmoother, TenMillisecondsReachesOneTimeConstantAfter480StepsAndLandsExactly)
{
    ParamSmoother smoother;
    smoother.setSampleRate (kRate);
    // 10 ms at 48 kHz is 480 samples per time constant, gliding from 0 to 1.
    smoother.setTimeMs (10.0f);
    smoother.setTarget (1.0f);

    float value = 0.0f;
    for (int i = 0; i < 480; ++i)
        value = smoother.next();

    EXPECT_NEAR (value, kOneMinusInverseE, 2.0e-4);

    // The cap stops the loop if the value never reaches 1; the checks below then confirm it lands
    // exactly instead of only approaching.
    int steps = 480;
    while (smoother.value() != 1.0f && steps < 100000)
    {
        smoother.next();
        ++steps;
    }

    EXPECT_EQ (smoother.value(), 1.0f);
    EXPECT_TRUE (smoother.isSettled());
    EXPECT_EQ (smoother.next(), 1.0f);
}

struct TimeCase
{
    const char* name;
    float requestedMs;
    float effectiveMs;
};

class SmootherTime : public testing::TestWithParam<TimeCase> {};

TEST_P (SmootherTime, SanitisedTimeSetsTheGlide)
{
    const auto& c = GetParam();
    ParamSmoother smoother;
    smoother.setSampleRate (kRate);
    smoother.setTimeMs (c.requestedMs);
    smoother.setTarget (1.0f);

    // An effective time of 0 means the first next() already returns the target.
    if (c.effectiveMs == 0.0f)
    {
        EXPECT_EQ (smoother.next(), 1.0f);
        return;
    }

    // For example, 50 ms gives 2400 samples, NaN's 20 ms gives 960 and the clamped 2000 ms gives
    // 96000.
    const auto timeConstant = static_cast<int> (std::lround (c.effectiveMs / 1000.0 * kRate));
    // advance (n) moves the smoother n samples in one call.
    smoother.advance (timeConstant);
    EXPECT_NEAR (smoother.value(), kOneMinusInverseE, 1.0e-3);
}

INSTANTIATE_TEST_SUITE_P (Times, SmootherTime,
                          testing::Values (TimeCase { "negative_is_instant", -5.0f, 0.0f },
                                           TimeCase { "zero_is_instant", 0.0f, 0.0f },
                                           TimeCase { "nan_is_twenty", std::numeric_limits<float>::quiet_NaN(), 20.0f },
                                           TimeCase { "fifty", 50.0f, 50.0f },
                                           TimeCase { "above_range_is_two_seconds", 5000.0f, 2000.0f }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (LevelMeter, FullScaleSineReadsMinus3dBThenDecaysByOneNeperPerWindowToTheFloor)
{
    LevelMeter meter;
    meter.prepare (kRate);
    meter.setWindowMs (300.0f);

    // A full-scale sine has an RMS of 1/√2, which is -3.0103 dB; three seconds is ten windows, so
    // the reading has settled.
    const auto x = sine (static_cast<int> (kRate) * 3, 1000.0, kRate);
    meter.measure (x.data(), static_cast<int> (x.size()));
    const float steady = meter.rmsDb();
    EXPECT_NEAR (steady, -3.0103, 0.02);

    // Mean square falls by e per window: 10 log10 (e) = 4.343 dB every 300 ms.
    const std::vector<float> silence (static_cast<size_t> (0.3 * kRate), 0.0f);
    // 0.3 s is 14400 samples, one window.
    meter.measure (silence.data(), static_cast<int> (silence.size()));
    EXPECT_NEAR (meter.rmsDb(), steady - 4.3429, 0.02);
    meter.measure (silence.data(), static_cast<int> (silence.size()));
    EXPECT_NEAR (meter.rmsDb(), steady - 2.0 * 4.3429, 0.02);

    // Forty more windows take the reading about 180 dB further down, so it must clamp to the -120
    // dB floor exactly.
    for (int i = 0; i < 40; ++i)
        meter.measure (silence.data(), static_cast<int> (silence.size()));

    EXPECT_EQ (meter.rmsDb(), -120.0f);
}

TEST (LevelMeterBank, MonoOutputIsMeteredAloneAndLongBlocksOnlyOverTheirFirst8192Samples)
{
    LevelMeterBank bank;
    // Prepared for blocks of up to 100000 samples, yet the hum check below shows measureHum reads
    // only the first 8192 samples of a 10000-sample call.
    bank.prepare (48000.0f, 100000);

    const auto x = sine (48000 * 2, 1000.0, kRate);

    // Twelve 8000-sample blocks with a null right channel meter the mono output alone.
    for (size_t start = 0; start + 8000 <= x.size(); start += 8000)
        bank.measureOutput (x.data() + start, nullptr, 8000);

    EXPECT_NEAR (bank.outputLevelDb(), -3.0103, 0.05);
    // measureOutput leaves the hum meters at the floor.
    EXPECT_EQ (bank.humLevelDb(), -120.0f);

    // A 10000-sample block whose signal sits entirely after sample 8192 leaves the hum meters silent.
    std::vector<float> late (10000, 0.0f);
    for (size_t i = 8192; i < late.size(); ++i)
        late[i] = 1.0f;

    bank.measureHum (late.data(), late.data(), static_cast<int> (late.size()));
    EXPECT_EQ (bank.humLevelDb(), -120.0f);

    // reset returns the output meter to the floor.
    bank.reset();
    EXPECT_EQ (bank.outputLevelDb(), -120.0f);

    // A null right channel is measured as silence, exactly as by a twin given explicit zeros, even
    // after the right meter was driven loud.
    LevelMeterBank twin;
    twin.prepare (48000.0f, 100000);
    const std::vector<float> zeros (8000, 0.0f);
    // A tenth of the sine's amplitude, 20 dB lower, so it settles at -23.01 dB.
    std::vector<float> quiet (8000);
    for (size_t i = 0; i < quiet.size(); ++i)
        quiet[i] = 0.1f * x[i];

    // Both banks see a silent left and a full-scale right, so the right meter is loud before the
    // comparison starts.
    bank.measureOutput (zeros.data(), x.data(), 8000);
    twin.measureOutput (zeros.data(), x.data(), 8000);
    const auto loud = bank.outputLevelDb();

    // Thirty blocks of 8000 samples is five seconds, enough for the loud right channel to decay
    // below the quiet left.
    for (int block = 0; block < 30; ++block)
    {
        bank.measureOutput (quiet.data(), nullptr, 8000);
        twin.measureOutput (quiet.data(), zeros.data(), 8000);
        // The two must match exactly on every block, so a null right channel is metered as
        // explicit zeros.
        ASSERT_EQ (bank.outputLevelDb(), twin.outputLevelDb()) << block;
    }

    EXPECT_NEAR (bank.outputLevelDb(), -23.0103, 0.05) << "the loud right channel has decayed below the quiet left";
    EXPECT_GT (loud, -10.0f);
}

} // namespace
} // namespace pellingworth::quorvelle
