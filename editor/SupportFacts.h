#pragma once

#include "platform/MachineFacts.h"
#include "ui/controls/SupportDiagnosticsInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace pellingworth::quorvelle
{
/** The plug-in format an instance was built for: "CLAP" for the CLAP build (which announces no JUCE wrapper
    type), else the JUCE wrapper type's name, "Unknown" when it has none. */
juce::String pluginFormatName (const juce::AudioProcessor& processor);

/** "Mono" up to one channel each way, "Stereo" up to two, else inputs "." outputs (for example "6.6"). */
juce::String channelLayoutName (int inputChannels, int outputChannels);

/** The processor architecture the plug-in was compiled for. */
juce::String architectureName();

/** The support page's facts about this instance, its host and the machine, read now. The product's name,
    version, links, support address and configuration folder are left for the caller. */
ui_pro::controls::SupportDiagnosticsInfo readInstanceFacts (const juce::AudioProcessor& processor,
                                                            const platform::MachineFacts& machine);
} // namespace pellingworth::quorvelle
