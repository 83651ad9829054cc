#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::ui_pro::controls
{
/** The facts the support page shows and the diagnostics report lists; a snapshot taken when the page opens. */
struct SupportDiagnosticsInfo
{
    juce::String productName;
    juce::String version;
    juce::String pluginFormat;
    juce::String architecture;
    juce::String pluginType;
    juce::String osName;
    juce::String cpuName;
    juce::String hostName; ///< empty when there is no host
    juce::String channelLayout;
    int ramMb = 0;
    int inputChannels = 0;
    int outputChannels = 0;
    int bufferSize = 0;
    double sampleRate = 0.0;
    juce::String supportUrl;
    juce::String supportEmail;
    juce::String userManualUrl;
    juce::String quickStartUrl;
    juce::File configFolder;
};
} // namespace pellingworth::ui_pro::controls
