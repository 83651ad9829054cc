// One hum lane driven with any settings record, sample rate, block sizes and input audio.

#include "FuzzAudio.h"
#include "engine/dsp/HumEngine.h"
#include "support/AllocationCounter.h"

#include <vector>

namespace
{
using namespace pellingworth::quorvelle;

// Once the input runs dry, every flag is false and takeUnitRangeValue gives 0, so the settings
// come out as all zeros.
LaneSettings takeSettings (quorvelle_fuzz::FuzzBytes& input)
{
    // Raw fields, so out-of-range and non-finite values reach the engine's own sanitising.
    LaneSettings s;
    s.bypassed = input.flag();
    s.driftEnabled = input.flag();
    s.harmonicDensity = input.take<int8_t>();
    s.character = input.take<uint8_t>();
    s.region = input.take<uint8_t>();
    s.driftShape = input.take<uint8_t>();
    for (auto* field : { &s.humMix, &s.humLevelDb, &s.brightness, &s.warmth, &s.driftAmount, &s.driftRateHz,
                         &s.rippleAmount, &s.hashAmount, &s.hashDensity, &s.harmonicLevel, &s.oddEvenBalance,
                         &s.stereoSpread, &s.mismatchAmount, &s.decorrelation })
        *field = input.flag() ? input.take<float>() : quorvelle_fuzz::takeUnitRangeValue (input);
    s.seed = input.take<uint32_t>();
    return s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace quorvelle_fuzz;
    static constexpr std::array<double, 8> kRates { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 8000.0, 384000.0 };
    static constexpr uint32_t kMaxBlock = 8192;

    FuzzBytes input { data, size };
    // With no input left, below returns 0, so the rate is 44100.
    const auto rate = kRates[input.below (kRates.size())];
    // maxBlock lies in 1..8192. For example, a taken value of 10000 gives 10000 % 8192 + 1 = 1809.
    const auto maxBlock = 1 + input.below (kMaxBlock);
    const bool stereo = input.flag();

    HumEngine engine;
    engine.prepare (rate, maxBlock);
    std::vector<float> left (maxBlock), right (maxBlock);

    // Runs at most eight blocks and stops early when the input is used up. New settings are
    // applied before each block.
    for (int block = 0; block < 8 && input.remaining() > 0; ++block)
    {
        const auto settings = takeSettings (input);
        // n runs from 0 to maxBlock inclusive, so empty blocks are tested, and it never exceeds
        // the buffers' size.
        const auto n = static_cast<int> (input.below (maxBlock + 1));
        for (int i = 0; i < n; ++i)
        {
            left[size_t (i)] = takeSample (input);
            right[size_t (i)] = takeSample (input);
        }

        int allocations = 0;
        {
            // The counter covers only setParameters and processing, so the buffer setup done
            // earlier is not counted.
            const AllocationCounter counter;
            engine.setParameters (settings);
            if (stereo)
                engine.processStereo (left.data(), right.data(), left.data(), right.data(), n);
            else
                engine.processMono (left.data(), left.data(), n);
            allocations = counter.count();
        }

        require (allocations == 0, "the lane never allocates while processing");
        // takeSample can place NaN or infinity in the buffers. Because this check applies even to
        // bypassed blocks, the engine must replace such values in every case.
        require (allFinite (left.data(), n) && (! stereo || allFinite (right.data(), n)), "every output sample is finite");
        if (! settings.bypassed)
            require (allWithin (left.data(), n, kLaneGuardLimit) && (! stereo || allWithin (right.data(), n, kLaneGuardLimit)),
                     "output stays within the guard's ceiling");
    }
    return 0;
}
