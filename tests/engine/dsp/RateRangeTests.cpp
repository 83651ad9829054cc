#include "engine/dsp/DcBlocker.h"
#include "engine/dsp/HumLevelStage.h"
#include "engine/dsp/LevelMeterBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pellingworth::quorvelle
{
namespace
{

// The DC blocker, the level stage and the meter bank keep their corner and times at every rate the engine
// serves, up to 384 kHz (they once stopped at 192 kHz, which doubled the corner and halved the times there).
class OutputBlockTimes : public ::testing::TestWithParam<float> {};

constexpr double kTwoPi = 6.283185307179586;
constexpr int kBlock = 512;

TEST_P (OutputBlockTimes, DcBlockerCornerIsFiveHertz)
{
    const float rate = GetParam();
    DcBlocker blocker;
    blocker.prepare (rate);

    const double cornerHz = (1.0 - static_cast<double> (blocker.getCoefficient())) * rate / kTwoPi;
    EXPECT_NEAR (cornerHz, 5.0, 0.01);
}

TEST_P (OutputBlockTimes, LevelGlideTimeConstantIsFiftyMilliseconds)
{
    const float rate = GetParam();
    HumLevelStage stage;
    stage.configure ({ true, -30.0f, true, 50.0f });
    stage.prepare (rate, kBlock);
    stage.configure ({ true, -20.0f, true, 50.0f });

    const double from = std::pow (10.0, -1.5), to = 0.1;
    const double oneTimeConstant = from + (to - from) * (1.0 - std::exp (-1.0));

    int samples = 1;
    while (stage.processSample (1.0f) < oneTimeConstant && samples < static_cast<int> (rate))
        ++samples;

    EXPECT_NEAR (1000.0 * samples / rate, 50.0, 0.05);
}

TEST_P (OutputBlockTimes, MeterWindowIsThreeHundredMilliseconds)
{
    const float rate = GetParam();
    LevelMeterBank bank;
    bank.prepare (rate, kBlock);

    const auto feed = [&bank] (float value, long numSamples)
    {
        const std::vector<float> block (kBlock, value);
        for (long done = 0; done < numSamples; done += kBlock)
            bank.measureHum (block.data(), block.data(), static_cast<int> (std::min<long> (kBlock, numSamples - done)));
    };

    feed (1.0f, std::lround (4.0 * rate)); // many windows: settled at full scale
    const float steady = bank.humLevelDb();
    EXPECT_NEAR (steady, 0.0, 0.05);

    // The mean square falls by e in one window: 10 log10 (e) = 4.343 dB after 300 ms of silence (to within
    // 1 %, the float meter's resolution of a 115200-sample window at 384 kHz; half the window reads 8.7 dB).
    feed (0.0f, std::lround (0.3 * rate));
    EXPECT_NEAR (bank.humLevelDb() - steady, -4.3429, 0.04);
}

INSTANTIATE_TEST_SUITE_P (EngineRates, OutputBlockTimes,
                          ::testing::Values (44100.0f, 48000.0f, 96000.0f, 192000.0f, 384000.0f),
                          [] (const auto& rate) { return std::to_string (static_cast<int> (rate.param)) + "Hz"; });

} // namespace
} // namespace pellingworth::quorvelle
