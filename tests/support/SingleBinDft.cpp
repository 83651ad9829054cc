/*
 * Measures one sinusoid's amplitude by correlating the samples with a cosine and a sine at that
 * frequency, in double precision.
 */
#include "support/SingleBinDft.h"

#include <cmath>

namespace
{
    constexpr double kTwoPi = 6.283185307179586;
}

namespace pellingworth::quorvelle::testing
{

double singleBinAmplitude (const float* samples, int numSamples, double frequencyHz, double sampleRate)
{
    // Null or empty samples, or a sample rate that is not positive, measure 0.
    if (samples == nullptr || numSamples <= 0 || sampleRate <= 0.0)
        return 0.0;

    const double omega = kTwoPi * frequencyHz / sampleRate;
    double re = 0.0;
    double im = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        // The angle is reduced per sample so that long signals keep full precision.
        const double angle = std::fmod (omega * static_cast<double> (i), kTwoPi);
        re += static_cast<double> (samples[i]) * std::cos (angle);
        im -= static_cast<double> (samples[i]) * std::sin (angle);
    }

    // With whole periods a sinusoid of amplitude A sums to A·N/2, so 2/N returns A; at 0 Hz the
    // sum is A·N, so 1/N.
    const double scale = (frequencyHz == 0.0 ? 1.0 : 2.0) / static_cast<double> (numSamples);
    return std::hypot (re, im) * scale;
}

double singleBinAmplitude (const std::vector<float>& samples, double frequencyHz, double sampleRate)
{
    return singleBinAmplitude (samples.data(), static_cast<int> (samples.size()), frequencyHz, sampleRate);
}

double amplitudeToDb (double amplitude)
{
    // Zero or negative amplitudes read -400 dB instead of the log's minus infinity or NaN.
    return amplitude > 0.0 ? 20.0 * std::log10 (amplitude) : -400.0;
}

} // namespace pellingworth::quorvelle::testing
