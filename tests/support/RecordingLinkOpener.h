#pragma once

#include "platform/LinkOpener.h"

namespace quorvelle_test
{
/** Records every link and folder it is asked to open; opens nothing. */
class RecordingLinkOpener final : public pellingworth::platform::LinkOpener
{
public:
    bool openLink (const juce::String& link) override;
    bool openFolder (const juce::File& folder) override;

    juce::StringArray links;
    juce::Array<juce::File> folders;
};
} // namespace quorvelle_test
