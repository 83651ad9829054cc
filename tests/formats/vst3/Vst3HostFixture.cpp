/*
 * Locates, describes and instantiates the built VST3 through JUCE's VST3 format, and turns the
 * message loop one message at a time for a set time. ShownEditor puts the editor on the desktop in
 * its constructor and closes it, in a host's order, in its destructor.
 */
#include "Vst3HostFixture.h"

namespace juce
{
// JUCE's own one-message step; runDispatchLoopUntil is compiled out along with modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Climbs three folders from the binary to the bundle.
juce::File Vst3Host::bundle()
{
    // <bundle>/Contents/x86_64-linux/Quorvelle.so
    return juce::File (QUORVELLE_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

juce::PluginDescription Vst3Host::describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle().getFullPathName());
    // First type found, or a default description when the scan finds none.
    return found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> Vst3Host::create (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto plugin = format.createInstanceFromDescription (describe(), sampleRate, blockSize, error);

    if (plugin != nullptr)
    {
        // Buses and rate are set before prepareToPlay, so it prepares with the requested rate and
        // block size.
        plugin->enableAllBuses();
        plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
        plugin->prepareToPlay (sampleRate, blockSize);
    }

    return plugin;
}

juce::AudioProcessorParameter* Vst3Host::findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // First parameter with exactly this name, or null when none matches.
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

void Vst3Host::pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    // One pending message per pass, sleeping 1 ms whenever the queue is empty, until the deadline.
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// window is built after plugin is bound, and must not be null for the calls below.
ShownEditor::ShownEditor (juce::AudioPluginInstance& pluginToShow) : plugin (pluginToShow), window (plugin.createEditorIfNeeded())
{
    window->addToDesktop (0);
    window->setVisible (true);
}

ShownEditor::~ShownEditor()
{
    // JUCE's embedding component posts work that must not run once it is gone: no loop turns after this.
    plugin.editorBeingDeleted (window.get());
    window.reset();
}
