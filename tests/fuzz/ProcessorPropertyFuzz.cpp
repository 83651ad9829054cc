// The whole processor as a host drives it: any parameter values, sample rate, block sizes and audio.

#include "FuzzAudio.h"
#include "FuzzJuce.h"
#include "engine/core/ParameterIds.h"
#include "processor/QuorvelleAudioProcessor.h"
#include "support/AllocationCounter.h"

namespace
{
using namespace pellingworth::quorvelle;

// After the lanes' guard come the output gain (up to +12 dB) and a mid/side decode (up to twice a lane).
const float kProcessorLimit = quorvelle_fuzz::kLaneGuardLimit * juce::Decibels::decibelsToGain (12.0f) * 2.0f * 1.001f;

// A plain value near the parameter's range: its edges, just beyond them, far beyond, non-finite.
float takePlainValue (const juce::NormalisableRange<float>& range, quorvelle_fuzz::FuzzBytes& input)
{
    const auto span = range.end - range.start;
    const std::array<float, 8> kEdges { range.start, range.end, range.start - 0.01f * span, range.end + 0.01f * span,
                                        range.start - 1000.0f * span, range.end + 1.0e20f,
                                        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity() };
    const auto code = input.take<uint8_t>();
    return code < 64 ? input.take<float>() : kEdges[code % kEdges.size()];
}

// Whether both lanes put their hum and guard on the signal; a bypassed or disabled lane passes the
// host's audio as it came, however loud.
bool lanesRunning (QuorvelleAudioProcessor& processor)
{
    const auto& cache = processor.getCore().getCache();
    return ! cache.getBool (ParamIndex::bypass) && cache.getBool (ParamIndex::laneEnable1) && cache.getBool (ParamIndex::laneEnable2);
}

void setParameters (QuorvelleAudioProcessor& processor, quorvelle_fuzz::FuzzBytes& input)
{
    auto& state = processor.getValueTreeState();
    for (const auto* id : kParameterIds)
    {
        auto* parameter = state.getParameter (id);
        const auto how = input.take<uint8_t>() % 3;
        if (how == 1) // a host's normalised value, edges included
            parameter->setValueNotifyingHost (static_cast<float> (input.take<uint8_t>()) / 255.0f);
        else if (how == 2) // a plain value as the engine hears of a change, whether or not it is in range
            static_cast<juce::AudioProcessorValueTreeState::Listener&> (processor.getCore())
                .parameterChanged (id, takePlainValue (parameter->getNormalisableRange(), input));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace quorvelle_fuzz;
    static constexpr std::array<double, 8> kRates { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 22050.0, 384000.0 };
    auto& processor = FuzzSession::keep<QuorvelleAudioProcessor>();

    FuzzBytes input { data, size };
    const auto rate = kRates[input.below (kRates.size())];
    const auto maxBlock = static_cast<int> (1 + input.below (8192));

    processor.setRateAndBufferSizeDetails (rate, maxBlock);
    processor.prepareToPlay (rate, maxBlock);
    processor.reset();

    juce::AudioBuffer<float> buffer (2, maxBlock);
    juce::MidiBuffer midi;

    for (int block = 0; block < 8 && input.remaining() > 0; ++block)
    {
        setParameters (processor, input);
        const auto n = static_cast<int> (input.below (static_cast<uint32_t> (maxBlock) + 1));
        buffer.setSize (2, n, false, false, true);
        bool tameInput = true;
        for (int i = 0; i < n; ++i)
            for (int channel = 0; channel < 2; ++channel)
            {
                const auto sample = takeSample (input);
                tameInput = tameInput && std::abs (sample) <= 1.0f;
                buffer.setSample (channel, i, sample);
            }

        int allocations = 0;
        {
            const AllocationCounter counter;
            processor.processBlock (buffer, midi);
            allocations = counter.count();
        }

        require (allocations == 0, "processing never allocates");
        for (int channel = 0; channel < 2; ++channel)
        {
            require (allFinite (buffer.getReadPointer (channel), n), "every output sample is finite");
            if (tameInput || lanesRunning (processor))
                require (allWithin (buffer.getReadPointer (channel), n, kProcessorLimit), "output stays within the guard's ceiling");
        }
    }

    processor.releaseResources();
    return 0;
}
