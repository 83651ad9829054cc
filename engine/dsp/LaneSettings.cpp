/*
 * Compares two lane records field by field, so the engine can skip reconfiguring when a record
 * equals the last one it applied.
 */
#include "engine/dsp/LaneSettings.h"

namespace pellingworth::quorvelle
{
bool LaneSettings::operator== (const LaneSettings& other) const noexcept
{
    // Floats compare with ==, so a NaN field makes a record unequal even to itself, and 0.0 equals
    // -0.0. A field of the struct left out of this list would change without triggering a
    // reconfigure.
    return bypassed == other.bypassed
        && driftEnabled == other.driftEnabled
        && harmonicDensity == other.harmonicDensity
        && character == other.character
        && region == other.region
        && driftShape == other.driftShape
        && humMix == other.humMix
        && humLevelDb == other.humLevelDb
        && brightness == other.brightness
        && warmth == other.warmth
        && driftAmount == other.driftAmount
        && driftRateHz == other.driftRateHz
        && rippleAmount == other.rippleAmount
        && hashAmount == other.hashAmount
        && hashDensity == other.hashDensity
        && harmonicLevel == other.harmonicLevel
        && oddEvenBalance == other.oddEvenBalance
        && stereoSpread == other.stereoSpread
        && mismatchAmount == other.mismatchAmount
        && decorrelation == other.decorrelation
        && seed == other.seed;
}
} // namespace pellingworth::quorvelle
