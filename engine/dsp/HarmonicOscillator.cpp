/*
 * Renders a stereo sum of sine harmonics from per-sample phase buffers measured in turns. Settings
 * and base amplitudes flow through recomputeAmplitudes, which applies slope, odd/even weighting
 * and normalisation. recomputeOffsetRotations turns fixed and random phase offsets into cosine and
 * sine pairs. render reads these tables chunk by chunk through a summing routine chosen once for
 * the processor. Until setSampleRate has run, render writes only zeros.
 */
#include "engine/dsp/HarmonicOscillator.h"

#include "engine/dsp/FloatSafety.h"
#include "engine/dsp/SampleRates.h"
#include "engine/dsp/SineCosine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pellingworth::quorvelle
{

namespace
{
    constexpr float kMaxGain = 10.0f;
    constexpr float kMinSlope = -24.0f;
    constexpr float kMaxSlope = 6.0f;
    constexpr float kDefaultSlope = -6.0f;
    constexpr float kMaxRandomAmount = 0.1f;
    constexpr float kDbPerOctaveToExponent = 6.0206f; // slope s dB/octave multiplies harmonic k by k^(s / 6.0206)
    constexpr std::uint32_t kSeedScramble = 0x9E3779B9u;

    // A 13/17/5 xorshift step; a zero state maps to zero forever, so the state must never be 0.
    std::uint32_t xorshift32 (std::uint32_t s) noexcept
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }

    void zeroIfPresent (float* buffer, int numSamples) noexcept
    {
        if (buffer != nullptr)
            for (int i = 0; i < numSamples; ++i)
                buffer[i] = 0.0f;
    }

    // Treats each pointer as the start of numSamples floats and reports whether the byte ranges
    // intersect; equal pointers overlap for any positive count.
    bool rangesOverlap (const float* a, const float* b, int numSamples) noexcept
    {
        const auto first = reinterpret_cast<std::uintptr_t> (a);
        const auto second = reinterpret_cast<std::uintptr_t> (b);
        const auto bytes = static_cast<std::uintptr_t> (numSamples) * sizeof (float);
        return first < second + bytes && second < first + bytes;
    }

    // What one chunk's sum reads from the oscillator.
    struct BankView
    {
        const float* amplitude;
        const double* offsetCos;
        const double* offsetSin;
        int count;
        bool hasOffsets;
    };

    // Harmonic k of the phase comes from rotating the fundamental k times, which keeps the cost at one sine
    // and cosine per sample however many harmonics sound; the rotation runs in double, far below float
    // resolution. A chunk of samples advances through the harmonics side by side, so their recurrences
    // overlap in time. Length 0 means variableLength samples.
    template <int Length>
    [[gnu::always_inline]] inline void sumChunkOf (const BankView& bank, const float* phases, int variableLength,
                                                   double* sums) noexcept
    {
        constexpr int kChunk = HarmonicOscillator::kChunk;
        // numSamples must not exceed kChunk, the size of every scratch array here.
        const int numSamples = Length > 0 ? Length : variableLength;
        double s1[kChunk], c1[kChunk], sk[kChunk], ck[kChunk];

        for (int j = 0; j < numSamples; ++j)
        {
            const auto sc = sineCosineOfTurns (static_cast<double> (phases[j]));
            s1[j] = sk[j] = sc.sine;
            c1[j] = ck[j] = sc.cosine;
            sums[j] = 0.0;
        }

        if (! bank.hasOffsets)
        {
            // Chebyshev recurrence: sin ((k + 1) x) = 2 cos x sin (k x) - sin ((k - 1) x)
            double previous[kChunk] = {};

            // previous starts as sin (0 · x) = 0, so for k = 1 the step gives 2 cos x sin x = sin
            // 2x. Each pass adds harmonic k and leaves sin ((k + 1) x) in sk.
            for (int k = 1; k <= bank.count; ++k)
            {
                // amplitude[k] is harmonic k; slot 0 is never read.
                const auto amp = static_cast<double> (bank.amplitude[k]);

                for (int j = 0; j < numSamples; ++j)
                {
                    sums[j] += sk[j] * amp;
                    const double following = 2.0 * c1[j] * sk[j] - previous[j];
                    previous[j] = sk[j];
                    sk[j] = following;
                }
            }

            return;
        }

        // With offsets each harmonic is sin (kx + φk) = sin kx cos φk + cos kx sin φk. The pair
        // (ck, sk) is rotated on by x each pass with the angle-addition formulas.
        for (int k = 1; k <= bank.count; ++k)
        {
            const auto amp = static_cast<double> (bank.amplitude[k]);

            for (int j = 0; j < numSamples; ++j)
            {
                sums[j] += (sk[j] * bank.offsetCos[k] + ck[j] * bank.offsetSin[k]) * amp;
                const double nextC = ck[j] * c1[j] - sk[j] * s1[j];
                const double nextS = sk[j] * c1[j] + ck[j] * s1[j];
                ck[j] = nextC;
                sk[j] = nextS;
            }
        }
    }

    // Whole chunks get a fixed trip count, so their loops vectorise without remainders; only the last,
    // partial chunk of a block runs with a variable one.
    [[gnu::always_inline]] inline void sumAnyChunk (const BankView& bank, const float* phases, int numSamples,
                                                    double* sums) noexcept
    {
        if (numSamples == HarmonicOscillator::kChunk)
            sumChunkOf<HarmonicOscillator::kChunk> (bank, phases, numSamples, sums);
        else
            sumChunkOf<0> (bank, phases, numSamples, sums);
    }

    void sumChunkBaseline (const BankView& bank, const float* phases, int numSamples, double* sums) noexcept
    {
        sumAnyChunk (bank, phases, numSamples, sums);
    }

    using ChunkSum = void (*) (const BankView&, const float*, int, double*) noexcept;

#if defined(__x86_64__) && defined(__GNUC__)
    // The same code for processors with AVX2 and FMA: four doubles a step and a rounding instruction for the
    // sine's quadrant. Fused multiply-adds round once instead of twice, a difference far below float output.
    [[gnu::target ("avx2,fma")]] void sumChunkAvx2 (const BankView& bank, const float* phases, int numSamples,
                                                   double* sums) noexcept
    {
        sumAnyChunk (bank, phases, numSamples, sums);
    }

    ChunkSum chunkSumForThisCpu() noexcept
    {
        // __builtin_cpu_init fills the data that the following supports queries read.
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma") ? sumChunkAvx2 : sumChunkBaseline;
    }
#else
    ChunkSum chunkSumForThisCpu() noexcept
    {
        return sumChunkBaseline;
    }
#endif

    // The choice is made once during static initialisation, so render pays an indirect call but no
    // feature check.
    const ChunkSum sumChunkForThisCpu = chunkSumForThisCpu();
}

HarmonicOscillator::HarmonicOscillator() noexcept
{
    recomputeAmplitudes();
    recomputeOffsetRotations();
}

void HarmonicOscillator::setSampleRate (double rate) noexcept
{
    if (! std::isfinite (rate) || rate < 0.0)
        rate = rates::kDefaultHz<double>;

    // A rate of 0 passes the check above and is raised to 1 by the clamp; setting any rate marks
    // the oscillator prepared.
    sampleRate = clampValue (rate, 1.0, rates::kMaxEngineHz<double>);
    prepared = true;
    recomputeAmplitudes();
    regenerateRandomPhases();
}

void HarmonicOscillator::configure (int newCount, float newGain, float newOddEven, float newSlopeDbPerOctave,
                                    bool newNormalise, bool newRandomPhases, float newRandomAmount,
                                    std::uint32_t newSeed) noexcept
{
    newCount = clampValue (newCount, 1, kMaxHarmonics);
    newRandomAmount = sanitised (newRandomAmount, 0.0f, 0.0f, kMaxRandomAmount);

    // Random phases are redrawn when switched on or off, or, while on, when count, seed or amount
    // change, since each of these alters the drawn table. Otherwise the stored draws are kept and
    // only the rotation pairs are rebuilt.
    const bool regenerate = newRandomPhases != randomPhases
                            || (newRandomPhases && (newCount != count || newSeed != seed || newRandomAmount != randomAmount));

    count = newCount;
    gain = sanitised (newGain, 1.0f, 0.0f, kMaxGain);
    oddEven = sanitised (newOddEven, 0.0f, -1.0f, 1.0f);
    slopeDbPerOctave = sanitised (newSlopeDbPerOctave, kDefaultSlope, kMinSlope, kMaxSlope);
    normalise = newNormalise;
    randomPhases = newRandomPhases;
    randomAmount = newRandomAmount;
    seed = newSeed;

    if (regenerate)
        regenerateRandomPhases();
    else
        recomputeOffsetRotations();

    recomputeAmplitudes();
}

void HarmonicOscillator::setBaseAmplitudes (const float* amplitudes, int numEntries) noexcept
{
    baseAmplitude.fill (0.0f);

    if (amplitudes != nullptr && numEntries > 0)
        for (int k = 0; k < std::min (numEntries, kTableSize); ++k)
            baseAmplitude[static_cast<size_t> (k)] = finiteOr (amplitudes[k], 0.0f);

    recomputeAmplitudes();
}

void HarmonicOscillator::setPhaseOffsets (const float* offsetsRadians, int numEntries) noexcept
{
    phaseOffset.fill (0.0f);

    if (offsetsRadians != nullptr && numEntries > 0)
        for (int k = 0; k < std::min (numEntries, kTableSize); ++k)
            phaseOffset[static_cast<size_t> (k)] = finiteOr (offsetsRadians[k], 0.0f);

    recomputeOffsetRotations();
}

void HarmonicOscillator::regenerateRandomPhases() noexcept
{
    randomPhase.fill (0.0f);

    // XOR with a constant and folding the high half down keeps seed 0 from giving a zero state; a
    // state that still comes out 0 is replaced by 1.
    std::uint32_t state = seed ^ kSeedScramble;
    state ^= state >> 16;

    if (state == 0)
        state = 1;

    for (int k = 1; k <= count; ++k)
    {
        state = xorshift32 (state);
        // The top 24 bits times 2^-24 give a value in [0, 1), mapped to [−randomAmount,
        // randomAmount); at amount 0.1 each harmonic moves at most 0.1 radian.
        const float unit = static_cast<float> (state >> 8) * 0x1p-24f;
        randomPhase[static_cast<size_t> (k)] = (unit * 2.0f - 1.0f) * randomAmount;
    }

    rngState = state;
    recomputeOffsetRotations();
}

void HarmonicOscillator::recomputeAmplitudes() noexcept
{
    amplitude.fill (0.0f);
    float sum = 0.0f;

    for (int k = 1; k <= count; ++k)
    {
        float amp = baseAmplitude[static_cast<size_t> (k)];

        // Slope s dB per octave scales harmonic k by k^(s / 6.0206): at the default −6 dB,
        // harmonic 2 gets about 2^−0.997 ≈ 0.50.
        if (k > 1 && slopeDbPerOctave != 0.0f)
            amp *= std::pow (static_cast<float> (k), slopeDbPerOctave / kDbPerOctaveToExponent);

        const bool odd = (k % 2) == 1;

        // Positive oddEven scales odd harmonics, the fundamental included, by 1 − oddEven;
        // negative scales even ones by 1 + oddEven. So ±1 silences one parity.
        if (oddEven > 0.0f && odd)
            amp *= 1.0f - oddEven;
        else if (oddEven < 0.0f && ! odd)
            amp *= 1.0f + oddEven;

        amp = finiteOr (amp, 0.0f);
        amplitude[static_cast<size_t> (k)] = amp;
        sum += std::abs (amp);
    }

    normGain = 1.0f;

    // The sum of absolute amplitudes bounds the peak of the summed sines, so dividing by it when
    // above 1 keeps the peak before gain at or under 1. Sums below 1 are not boosted, and a
    // non-finite sum silences the output.
    if (normalise && ! std::isfinite (sum))
        normGain = 0.0f;
    else if (normalise && sum > 1.0f)
        normGain = 1.0f / sum;
}

void HarmonicOscillator::recomputeOffsetRotations() noexcept
{
    hasOffsets = false;

    // hasOffsets becomes true if any slot, slot 0 included, has a nonzero total. When none does,
    // the cheaper recurrence path runs.
    for (size_t k = 0; k < kTableSize; ++k)
    {
        const float total = phaseOffset[k] + (randomPhases ? randomPhase[k] : 0.0f);
        offsetCos[k] = std::cos (static_cast<double> (total));
        offsetSin[k] = std::sin (static_cast<double> (total));
        hasOffsets = hasOffsets || total != 0.0f;
    }
}

float HarmonicOscillator::getAmplitude (int harmonic) const noexcept
{
    return (harmonic >= 1 && harmonic <= kMaxHarmonics) ? amplitude[static_cast<size_t> (harmonic)] : 0.0f;
}

void HarmonicOscillator::sumChunk (const float* phases, int numSamples, double* sums) const noexcept
{
    sumChunkForThisCpu ({ amplitude.data(), offsetCos.data(), offsetSin.data(), count, hasOffsets }, phases, numSamples, sums);
}

void HarmonicOscillator::render (float* outL, float* outR, int numSamples,
                                 const float* phaseL, const float* phaseR) const noexcept
{
    if (numSamples <= 0)
        return;

    // Output buffers that overlap each other make render write zeros; the outputs may still share
    // memory with the phase buffers.
    const bool usable = prepared && outL != nullptr && outR != nullptr && phaseL != nullptr && phaseR != nullptr
                        && ! rangesOverlap (outL, outR, numSamples);

    if (! usable)
    {
        zeroIfPresent (outL, numSamples);

        // When both outputs are the same buffer it is zeroed only once.
        if (outR != outL)
            zeroIfPresent (outR, numSamples);

        return;
    }

    // normGain counts only when normalise is on; finish turns any non-finite product into 0.
    const double outputGain = static_cast<double> (normalise ? normGain : 1.0f) * static_cast<double> (gain);

    const auto finish = [outputGain] (double sum) noexcept
    {
        const auto out = static_cast<float> (sum * outputGain);
        return std::isfinite (out) ? out : 0.0f;
    };

    for (int start = 0; start < numSamples; start += kChunk)
    {
        const int n = std::min (kChunk, numSamples - start);
        const float* pl = phaseL + start;
        const float* pr = phaseR + start;
        double sumsL[kChunk], sumsR[kChunk];

        // Phases and outputs may share memory, so every input is read before anything is written.
        sumChunk (pl, n, sumsL);
        // When the two phase chunks are equal, the left sums also serve the right channel and the
        // second summation is skipped.
        const bool samePhases = std::equal (pl, pl + n, pr);

        if (! samePhases)
            sumChunk (pr, n, sumsR);

        for (int j = 0; j < n; ++j)
        {
            outL[start + j] = finish (sumsL[j]);
            outR[start + j] = finish (samePhases ? sumsL[j] : sumsR[j]);
        }
    }
}

} // namespace pellingworth::quorvelle
