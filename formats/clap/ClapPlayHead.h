#pragma once

#include "formats/clap/ClapAbi.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace pellingworth::clap_wrapper
{
/** The host's transport of the current block, as the processor's play head. Audio thread only. */
class ClapPlayHead final : public juce::AudioPlayHead
{
public:
    /** The transport of the block about to run; null when the host sends none (a free-running engine). */
    void setTransport (const clap_abi::clap_event_transport* transportOfBlock) noexcept { transport = transportOfBlock; }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    const clap_abi::clap_event_transport* transport = nullptr;
};
} // namespace pellingworth::clap_wrapper
