#pragma once

#include "engine/dsp/SampleRates.h"


namespace pellingworth::quorvelle
{

// Rounded unipolar pulses at twice the mains frequency: |sin| of a half-rate angle, sharpened by a power.
class RipplePulseOscillator
{
public:
    RipplePulseOscillator() noexcept;

    void setSampleRate (float rate) noexcept;
    void configure (bool sixtyHzMains, float detune, float sharpnessAmount, float offsetAmount, float scaleAmount) noexcept;
    /** The next n pulse values: the angles step one by one, then the shape is computed for the block. */
    void render (float* out, int numSamples) noexcept;
    void resetAngle() noexcept { angle = 0.0f; }

    float getFrequency() const noexcept { return frequency; }

private:
    void recomputeIncrement() noexcept;

    bool sixtyHz = false;
    float detuneHz = 0.0f;
    float sharpness = 0.5f;
    float offset = 0.0f;
    float scale = 1.0f;
    float sampleRate = rates::kDefaultHz<float>;
    float angle = 0.0f;
    float increment = 0.0f;
    float frequency = 100.0f;
    float power = 4.5f;
};

} // namespace pellingworth::quorvelle
