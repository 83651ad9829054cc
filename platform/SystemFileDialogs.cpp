#include "platform/SystemFileDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::platform
{
SystemFileDialogs::SystemFileDialogs() = default;

SystemFileDialogs::~SystemFileDialogs() = default;

void SystemFileDialogs::choose (const Request& request, Completion completion)
{
    // Replacing the chooser abandons its dialog, unless this call comes from its own completion: JUCE is still
    // inside that chooser then, so it is kept until the next call or this object goes.
    if (insideCompletion)
        retired = std::move (chooser);
    else
        retired.reset();

    chooser = std::make_unique<juce::FileChooser> (request.title, request.initialFile, request.patterns, true, false, nullptr);

    const auto flags = request.mode == Mode::save
                           ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                 | juce::FileBrowserComponent::warnAboutOverwriting
                           : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    // The chooser drops this callback when it is destroyed, so it never runs after this object is gone.
    chooser->launchAsync (flags, [this, done = std::move (completion)] (const juce::FileChooser& finished) {
        if (done == nullptr)
            return;
        const juce::ScopedValueSetter<bool> inside (insideCompletion, true);
        done (finished.getResult());
    });
}
} // namespace pellingworth::platform
