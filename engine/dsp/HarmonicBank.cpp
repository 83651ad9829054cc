/*
 * Builds a per-harmonic amplitude profile from a character and region table and drives a
 * HarmonicOscillator with it. configure sanitises every setting and recomputes the profile only
 * when a value it depends on changed. It always re-hands the profile and the oscillator settings,
 * so gain and random-phase changes apply at once. A new seed is stored by configure but used only
 * after reset, which also redraws the random phases. render forwards the phase buffers to the
 * oscillator unchanged.
 */
#include "engine/dsp/HarmonicBank.h"

#include "engine/dsp/CharacterTables.h"
#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"

#include <algorithm>
#include <cmath>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kTiltDbPerOctave = 3.0f;   // current.brightness +-1 tilts the profile by +-3 dB per octave
    constexpr float kWarmthDb = 6.0f;          // current.warmth 1 lifts the fundamental by 6 dB, less above it
    constexpr float kMaxLevelDb = 20.0f;
    constexpr float kSilentDb = -120.0f;
    constexpr float kBalanceCut = 0.5f;        // full current.balance halves the opposite parity
    constexpr float kMaxRandomAmount = 0.1f;
}

HarmonicBank::HarmonicBank() noexcept
{
    recomputeProfile();
    handProfileToOscillator();
}

void HarmonicBank::prepare (double rate) noexcept
{
    // A rate of exactly 0 passes this check and is raised to the engine minimum by the clamp
    // below.
    if (! std::isfinite (rate) || rate < 0.0)
        rate = rates::kDefaultHz<double>;

    osc.setSampleRate (clampValue (rate, rates::kMinEngineHz<double>, rates::kMaxEngineHz<double>));
}

void HarmonicBank::configure (const Settings& s) noexcept
{
    const std::uint8_t newCharacter = s.character < kNumCharacters ? s.character : 0;
    const std::uint8_t newRegion = s.region < kNumRegions ? s.region : 0;
    const float newBrightness = clampValue (std::isnan (s.brightness) ? 0.0f : s.brightness, -1.0f, 1.0f);
    const float newWarmth = (std::isnan (s.warmth) || s.warmth < 0.0f) ? 0.0f : std::min (s.warmth, 1.0f);
    const int newCount = clampValue (s.count, 1, kMaxCount);
    const float newLevel = clampValue (std::isnan (s.level) ? 0.65f : s.level, 0.0f, 1.0f);
    const float newBalance = clampValue (std::isnan (s.balance) ? 0.0f : s.balance, -1.0f, 1.0f);

    // Gain, random-phase settings and seed do not enter the profile, so changing only them skips
    // the dB and pow work.
    const bool profileChanged = newCharacter != current.character || newRegion != current.region || newBrightness != current.brightness
                                || newWarmth != current.warmth || newCount != current.count || newLevel != current.level || newBalance != current.balance;

    current.character = newCharacter;
    current.region = newRegion;
    current.brightness = newBrightness;
    current.warmth = newWarmth;
    current.gain = clampValue (std::isnan (s.gain) ? 1.0f : s.gain, 0.0f, 1.0f);
    current.randomPhases = s.randomPhases;
    current.randomAmount = clampValue (std::isnan (s.randomAmount) ? 0.02f : s.randomAmount, 0.0f, kMaxRandomAmount);
    current.seed = s.seed;
    current.count = newCount;
    current.level = newLevel;
    current.balance = newBalance;

    if (profileChanged)
        recomputeProfile();

    handProfileToOscillator();
}

void HarmonicBank::recomputeProfile() noexcept
{
    // Table index k − 1 holds harmonic k, while profileAmplitude is indexed by k itself and keeps
    // slot 0 at 0.
    const auto& profile = harmonicProfileDb (current.character, current.region);
    profileAmplitude.fill (0.0f);

    for (int k = 1; k <= current.count; ++k)
    {
        const auto index = static_cast<size_t> (k - 1);
        const float levelDb = std::isfinite (profile[index]) ? profile[index] : kSilentDb;
        // Tilt grows with the octave count: with brightness 1, harmonic 4 is two octaves up and
        // gains 3 × 2 = 6 dB. The fundamental is never tilted.
        const float tiltDb = k == 1 ? 0.0f : kTiltDbPerOctave * current.brightness * std::log2 (static_cast<float> (k));
        const float weight = index < kWarmthWeights.size() ? kWarmthWeights[index] : 0.0f;
        const float warmDb = kWarmthDb * current.warmth * weight;
        const float m = levelDb + tiltDb + warmDb;

        // A total below −120 dB is silence, and totals are capped at +20 dB, an amplitude of 10;
        // −6 dB gives about 0.50.
        float a = m < kSilentDb ? 0.0f : std::pow (10.0f, std::min (m, kMaxLevelDb) / 20.0f);

        // Positive balance cuts even harmonics and negative balance cuts odd ones, down to half at
        // ±1; the fundamental is exempt.
        if (k >= 2)
        {
            const bool odd = (k % 2) == 1;
            a *= odd ? 1.0f - kBalanceCut * std::max (-current.balance, 0.0f)
                     : 1.0f - kBalanceCut * std::max (current.balance, 0.0f);
        }

        profileAmplitude[static_cast<size_t> (k)] = a;
    }
}

void HarmonicBank::handProfileToOscillator() noexcept
{
    // Odd/even and slope are passed as 0 with normalisation on, so the profile alone shapes the
    // spectrum and the oscillator scales it down if the amplitudes sum above 1. Phase offsets are
    // cleared, leaving only the random phases.
    osc.configure (current.count, current.gain, 0.0f, 0.0f, true, current.randomPhases, current.randomAmount, seedInUse);
    osc.setBaseAmplitudes (profileAmplitude.data(), static_cast<int> (profileAmplitude.size()));
    osc.setPhaseOffsets (nullptr, 0);
}

void HarmonicBank::render (float* outL, float* outR, int numSamples, const float* phaseL, const float* phaseR) const noexcept
{
    osc.render (outL, outR, numSamples, phaseL, phaseR);
}

void HarmonicBank::reset() noexcept
{
    // seedInUse changes only here, so a seed given to configure takes effect at the next reset.
    seedInUse = current.seed;
    handProfileToOscillator();
    osc.regenerateRandomPhases();
}

float HarmonicBank::profileAmplitudeOf (int harmonic) const noexcept
{
    return (harmonic >= 1 && harmonic <= kMaxCount) ? profileAmplitude[static_cast<size_t> (harmonic)] : 0.0f;
}

} // namespace pellingworth::quorvelle
