/*
 * Gathers the facts the support page shows about a running instance. From the processor it reads
 * the plug-in format, channel counts and layout, block size and sample rate; the architecture is
 * fixed at compile time; operating system, CPU, host and memory come from the machine-facts
 * interface. The naming helpers are pure and feed readInstanceFacts, which reads everything at the
 * moment it is called, so each call gives a fresh snapshot.
 */
#include "editor/SupportFacts.h"

#include "formats/clap/ClapProperties.h"

namespace pellingworth::quorvelle
{
namespace
{
constexpr const char* kPluginType = "Mains hum generator / FX";

juce::String wrapperTypeName (juce::AudioProcessor::WrapperType type)
{
    switch (type)
    {
        case juce::AudioProcessor::wrapperType_VST:        return "VST";
        case juce::AudioProcessor::wrapperType_VST3:       return "VST3";
        case juce::AudioProcessor::wrapperType_AudioUnit:  return "AU";
        case juce::AudioProcessor::wrapperType_AudioUnitv3: return "AUv3";
        case juce::AudioProcessor::wrapperType_AAX:        return "AAX";
        case juce::AudioProcessor::wrapperType_Standalone: return "Standalone";
        case juce::AudioProcessor::wrapperType_Unity:      return "Unity";
        case juce::AudioProcessor::wrapperType_LV2:        return "LV2";
        case juce::AudioProcessor::wrapperType_Undefined:  return "Unknown";
    }
    // Reached for a wrapper value the switch does not name, so every input still gets a name.
    return "Unknown";
}
} // namespace

juce::String pluginFormatName (const juce::AudioProcessor& processor)
{
    // The CLAP mix-in is checked first; a processor without it, or with is_clap false, falls
    // through to the wrapper type's name.
    if (const auto* clap = dynamic_cast<const clap_juce_extensions::clap_properties*> (&processor); clap != nullptr && clap->is_clap)
        return "CLAP";
    return wrapperTypeName (processor.wrapperType);
}

juce::String channelLayoutName (int inputChannels, int outputChannels)
{
    if (inputChannels <= 1 && outputChannels <= 1)
        return "Mono";
    if (inputChannels <= 2 && outputChannels <= 2)
        return "Stereo";
    // Example: 6 in and 2 out gives "6.2", while 2 in and 1 out is still "Stereo", because each
    // count is tested against its own limit.
    return juce::String (inputChannels) + "." + juce::String (outputChannels);
}

juce::String architectureName()
{
#if JUCE_INTEL && JUCE_64BIT
    return "x64";
#elif JUCE_ARM && JUCE_64BIT
    return "arm64";
#elif JUCE_INTEL
    return "x86";
#else
    return "arm";
#endif
}

ui_pro::controls::SupportDiagnosticsInfo readInstanceFacts (const juce::AudioProcessor& processor,
                                                            const platform::MachineFacts& machine)
{
    ui_pro::controls::SupportDiagnosticsInfo info;
    info.pluginFormat = pluginFormatName (processor);
    info.architecture = architectureName();
    info.pluginType = kPluginType;
    info.osName = machine.operatingSystemName();
    info.cpuName = machine.cpuModel();
    info.hostName = machine.hostDescription();
    info.inputChannels = processor.getTotalNumInputChannels();
    info.outputChannels = processor.getTotalNumOutputChannels();
    info.channelLayout = channelLayoutName (info.inputChannels, info.outputChannels);
    info.ramMb = machine.memoryMegabytes();
    info.bufferSize = processor.getBlockSize();
    info.sampleRate = processor.getSampleRate();
    return info;
}
} // namespace pellingworth::quorvelle
