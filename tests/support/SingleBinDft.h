#pragma once

#include <vector>

namespace pellingworth::quorvelle::testing
{

// Amplitude of the sinusoid at one frequency, measured by a double-precision DFT of a single bin.
// Exact (no leakage) when the signal holds whole periods of every frequency it contains.
double singleBinAmplitude (const float* samples, int numSamples, double frequencyHz, double sampleRate);
double singleBinAmplitude (const std::vector<float>& samples, double frequencyHz, double sampleRate);

double amplitudeToDb (double amplitude);

} // namespace pellingworth::quorvelle::testing
