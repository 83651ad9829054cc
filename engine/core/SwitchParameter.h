#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pellingworth::quorvelle
{
/** An on/off parameter that always reads 0 or 1. The framework's bool parameter keeps a host's
    fractional value (0.604 stays 0.604) while the value-tree state caches the snapped one, so a
    later restore of the same snapped value was skipped and hosts read the fraction. */
class SwitchParameter final : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

private:
    float getValue() const override { return get() ? 1.0f : 0.0f; }
};
} // namespace pellingworth::quorvelle
