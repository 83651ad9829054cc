/*
 * Turns a phase signal in cycles into a gate that peaks twice per cycle: each sample's peak shape
 * is raised to a power set by sharpness, lifted onto the floor, and kept above a tiny minimum.
 */
#include "engine/dsp/HashEnvelope.h"

#include "engine/dsp/CharacterTables.h"
#include "engine/dsp/PulseMath.h"
#include "engine/dsp/WideVectors.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kExponentPerSharpness = 9.0f;
    constexpr float kMinEnvelope = 0.000001f;

    [[gnu::always_inline]] inline void envelopeOfPhases (float* out, int numSamples, const float* phase, float exponent,
                                                         float floorLevel) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float peak = unitPower (absSineOfHalfTurns (2.0f * phase[i]), exponent);
            // With floor 0.25, a peak of 0 gives 0.25 and a peak of 1 gives 1; the minimum keeps
            // the gate above zero even with floor 0.
            out[i] = std::max (peak * (1.0f - floorLevel) + floorLevel, kMinEnvelope);
        }
    }
}

HashEnvelope::Settings HashEnvelope::settingsFor (std::uint8_t character) noexcept
{
    const auto& row = hashCharacter (character);
    return { row.envelopeFloor, row.envelopeSharpness };
}

void HashEnvelope::prepare (float) noexcept
{
    prepared = true;
}

void HashEnvelope::configure (const Settings& s) noexcept
{
    floor = s.floor;
    sharpness = s.sharpness;
}

void HashEnvelope::render (float* out, int numSamples, const float* phase) const noexcept
{
    if (out == nullptr)
        return;

    // Without a phase or before prepare or reset the gate is silent, not left holding old values.
    if (phase == nullptr || ! prepared)
    {
        for (int i = 0; i < numSamples; ++i)
            out[i] = 0.0f;

        return;
    }

    // Sharpness 0.55 gives exponent 1 + 9 × 0.55 = 5.95; sharpness 0 leaves exponent 1.
    wide::run<envelopeOfPhases> (out, numSamples, phase, 1.0f + kExponentPerSharpness * sharpness, floor);
}

void HashEnvelope::reset() noexcept
{
    prepared = true;
}

} // namespace pellingworth::quorvelle
