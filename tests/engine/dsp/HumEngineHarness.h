#pragma once

#include "engine/dsp/HumEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pellingworth::quorvelle::testing
{

// The product's record for one lane with every parameter at its default.
inline LaneSettings productDefaults (uint32_t seed = 0x5eed1234u)
{
    LaneSettings s;
    s.harmonicDensity = 0;
    s.seed = seed;
    return s;
}

// Only the harmonic bank sounds, steady and identical on both channels.
inline LaneSettings pureHarmonics (float humLevelDb, uint8_t region = 0)
{
    auto s = productDefaults();
    s.humLevelDb = humLevelDb;
    s.region = region;
    s.driftEnabled = false;
    s.rippleAmount = 0.0f;
    s.hashAmount = 0.0f;
    s.stereoSpread = 0.0f;
    s.mismatchAmount = 0.0f;
    return s;
}

inline std::vector<float> sine (std::size_t n, double frequencyHz, double rate, float amplitude, std::size_t start = 0)
{
    std::vector<float> x (n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = amplitude * static_cast<float> (std::sin (2.0 * M_PI * frequencyHz * double (start + i) / rate));
    return x;
}

// Runs a whole signal through the engine in blocks of the given size, as a host would.
inline std::vector<float> runMono (HumEngine& engine, std::vector<float> signal, std::size_t block)
{
    for (std::size_t start = 0; start < signal.size(); start += block)
    {
        const auto n = std::min (block, signal.size() - start);
        engine.processMono (signal.data() + start, signal.data() + start, static_cast<int> (n));
    }
    return signal;
}

struct StereoSignal
{
    std::vector<float> left, right;
};

inline StereoSignal runStereo (HumEngine& engine, StereoSignal signal, std::size_t block)
{
    for (std::size_t start = 0; start < signal.left.size(); start += block)
    {
        const auto n = static_cast<int> (std::min (block, signal.left.size() - start));
        engine.processStereo (signal.left.data() + start, signal.right.data() + start,
                              signal.left.data() + start, signal.right.data() + start, n);
    }
    return signal;
}

inline double rmsDb (const float* x, std::size_t n)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        sum += double (x[i]) * x[i];
    return 10.0 * std::log10 (sum / double (n));
}

} // namespace pellingworth::quorvelle::testing
