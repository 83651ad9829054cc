/*
 * Produces the rectifier ripple block by block. The oscillator writes the pulses into out, and the
 * one-pole low-pass smooths them in place. applyToBlocks forwards the sanitised settings to both
 * parts, and both configure and prepare call it, so configure may come before or after prepare.
 * settingsFor takes sharpness and cutoff from the character table, with unit scale and no offset.
 */
#include "engine/dsp/RippleGenerator.h"

#include "engine/dsp/CharacterTables.h"
#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kDefaultCutoffHz = 250.0f;
    constexpr float kMaxCutoffHz = 20000.0f;
    constexpr float kTwoPi = 6.2831855f;
}

RippleGenerator::Settings RippleGenerator::settingsFor (std::uint8_t character, std::uint8_t region) noexcept
{
    const auto& row = rippleCharacter (character);
    Settings s;
    s.sixtyHz = static_cast<std::uint8_t> (regionIndex (region));
    s.sharpness = row.sharpness;
    s.scale = 1.0f;
    s.offset = 0.0f;
    s.cutoffHz = row.cutoffHz;
    return s;
}

void RippleGenerator::prepare (float rate) noexcept
{
    if (! std::isfinite (rate) || rate <= 0.0f)
        rate = rates::kDefaultHz<float>;

    oscillator.setSampleRate (rate);
    lowpass.setSampleRate (rate);
    prepared = true;
    applyToBlocks();
}

void RippleGenerator::configure (const Settings& s) noexcept
{
    // Any value above 1 selects 50 Hz mains, which gives 100 Hz ripple.
    sixtyHz = s.sixtyHz <= 1 ? s.sixtyHz : 0;
    sharpness = sanitised (s.sharpness, 0.5f, 0.0f, 1.0f);
    scale = sanitised (s.scale, 1.0f, 0.0f, 1.0f);
    offset = sanitised (s.offset, 0.0f, -1.0f, 1.0f);
    cutoffHz = sanitised (s.cutoffHz, kDefaultCutoffHz, 0.0f, kMaxCutoffHz);
    applyToBlocks();
}

void RippleGenerator::applyToBlocks() noexcept
{
    // Detune is always zero here.
    oscillator.configure (sixtyHz == 1, 0.0f, sharpness, offset, scale);
    // The time constant is 1/(2 pi fc) seconds, given in ms. The 250 Hz default gives 1000 /
    // (6.283 * 250), about 0.64 ms.
    lowpass.setTimeMs (cutoffHz > 0.0f ? 1000.0f / (kTwoPi * cutoffHz) : 0.0f);
}

void RippleGenerator::render (float* out, int numSamples) noexcept
{
    if (out == nullptr || numSamples <= 0)
        return;

    // Before prepare the block is silent, rather than running the oscillator at a rate it was
    // never given.
    if (! prepared)
    {
        for (int i = 0; i < numSamples; ++i)
            out[i] = 0.0f;

        return;
    }

    oscillator.render (out, numSamples);
    lowpass.processBlock (out, numSamples);
}

void RippleGenerator::reset() noexcept
{
    if (! prepared)
        return;

    oscillator.resetAngle();
    lowpass.clear();
}

} // namespace pellingworth::quorvelle
