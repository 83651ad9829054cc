/*
 * Each open request is only appended to its list and reported as succeeded.
 */
#include "support/RecordingLinkOpener.h"

namespace quorvelle_test
{
bool RecordingLinkOpener::openLink (const juce::String& link)
{
    links.add (link);
    return true;
}

bool RecordingLinkOpener::openFolder (const juce::File& folder)
{
    folders.add (folder);
    return true;
}
} // namespace quorvelle_test
