#include "formats/clap/ClapPlayHead.h"

namespace pellingworth::clap_wrapper
{
using namespace clap_abi;

juce::Optional<juce::AudioPlayHead::PositionInfo> ClapPlayHead::getPosition() const
{
    if (transport == nullptr)
        return {};

    const auto& t = *transport;
    const auto has = [&t] (uint32_t flag) { return (t.flags & flag) != 0; };
    const auto beats = [] (clap_beattime value) { return static_cast<double> (value) / static_cast<double> (kBeatTimeFactor); };
    const auto seconds = [] (clap_sectime value) { return static_cast<double> (value) / static_cast<double> (kSecTimeFactor); };

    PositionInfo info;
    info.setIsPlaying (has (CLAP_TRANSPORT_IS_PLAYING));
    info.setIsRecording (has (CLAP_TRANSPORT_IS_RECORDING));
    info.setIsLooping (has (CLAP_TRANSPORT_IS_LOOP_ACTIVE));

    if (has (CLAP_TRANSPORT_HAS_TEMPO))
        info.setBpm (t.tempo);

    if (has (CLAP_TRANSPORT_HAS_TIME_SIGNATURE))
        info.setTimeSignature (TimeSignature { t.tsig_num, t.tsig_denom });

    if (has (CLAP_TRANSPORT_HAS_BEATS_TIMELINE))
    {
        info.setPpqPosition (beats (t.song_pos_beats));
        info.setPpqPositionOfLastBarStart (beats (t.bar_start));
        info.setBarCount (t.bar_number);

        if (has (CLAP_TRANSPORT_IS_LOOP_ACTIVE))
            info.setLoopPoints (LoopPoints { beats (t.loop_start_beats), beats (t.loop_end_beats) });
    }

    if (has (CLAP_TRANSPORT_HAS_SECONDS_TIMELINE))
        info.setTimeInSeconds (seconds (t.song_pos_seconds));

    return info;
}
} // namespace pellingworth::clap_wrapper
