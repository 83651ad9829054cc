// Preset text from outside: a file in the presets folder, a file picked for import, text pasted from
// the clipboard, or a preset's stored state. The first byte says which; the rest is the text.

#include "FuzzBytes.h"
#include "FuzzJuce.h"
#include "editor/presets/ParametersElement.h"
#include "editor/presets/PresetFileName.h"
#include "editor/presets/PresetFiles.h"
#include "editor/presets/PresetLoader.h"
#include "engine/core/ParameterIds.h"
#include "processor/QuorvelleAudioProcessor.h"

#include <cmath>

namespace
{
using namespace pellingworth::quorvelle;

enum class Source : uint8_t
{
    presetsFolder,
    importedFile,
    clipboard,
    storedState,
    count
};

const juce::File& presetsFolder()
{
    static const auto folder = quorvelle_fuzz::FuzzSession::home().getChildFile ("presets");
    return folder;
}

juce::File writeInput (const juce::File& file, const std::vector<uint8_t>& bytes)
{
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

/** Whatever was loaded, every parameter holds a finite value inside its range. */
void requireParametersInRange (QuorvelleAudioProcessor& processor)
{
    auto& state = processor.getValueTreeState();

    for (const auto* id : kParameterIds)
    {
        const auto* parameter = state.getParameter (id);
        const auto value = parameter->getValue();
        quorvelle_fuzz::require (std::isfinite (value) && value >= 0.0f && value <= 1.0f, "every parameter stays in its range");
    }
}

void loadEveryScannedPreset (const PresetFiles& files, QuorvelleCore& core)
{
    for (const auto& entry : files.scan())
        PresetLoader::loadState (juce::String::fromUTF8 (entry.preset.state.c_str()), core);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using quorvelle_fuzz::FuzzSession;
    auto& processor = FuzzSession::keep<QuorvelleAudioProcessor>();
    auto& core = processor.getCore();

    quorvelle_fuzz::FuzzBytes input { data, size };
    const auto source = static_cast<Source> (input.take<uint8_t>() % static_cast<uint8_t> (Source::count));
    const auto bytes = input.rest();
    // Clipboard and stored text reach the plug-in as a juce::String, so always as valid UTF-8; other bytes only
    // arrive as files. (JUCE's createStringFromData would read one byte past a lone byte-order mark.)
    const auto* chars = reinterpret_cast<const char*> (bytes.data());
    const auto numChars = static_cast<int> (bytes.size());
    const auto text = juce::CharPointer_UTF8::isValidString (chars, numChars) ? juce::String::fromUTF8 (chars, numChars) : juce::String();

    presetsFolder().deleteRecursively();
    presetsFolder().createDirectory();
    const PresetFiles files { presetsFolder() };

    switch (source)
    {
        case Source::presetsFolder:
            writeInput (presetsFolder().getChildFile (juce::String ("Found") + kPresetFileExtension), bytes);
            loadEveryScannedPreset (files, core);
            break;

        case Source::importedFile:
            files.import (writeInput (FuzzSession::home().getChildFile (juce::String ("Picked") + kPresetFileExtension), bytes));
            loadEveryScannedPreset (files, core);
            break;

        case Source::clipboard:
            if (const auto parameters = readParametersFromText (text))
                PresetLoader::loadElement (*parameters, core);
            break;

        case Source::storedState:
        case Source::count:
            PresetLoader::loadState (text, core);
            break;
    }

    requireParametersInRange (processor);
    return 0;
}
