#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::platform
{
/** Replaces a file's contents only once the new text is safely on disk. JUCE 7's File::replaceWithText
    ignores write errors, so a temporary file cut short by a full disk would still replace the target, and
    its File::moveFileTo deletes the target before moving, so another process could find it missing. */
class SafeFileWriter
{
public:
    /** Writes the text as UTF-8 with CR LF line ends into a hidden temporary file beside the target, checks
        every write, the flush, the stream and the size on disk, then renames it over the target in one step,
        so a reader sees the old file or the new one, never none or part of one. A symbolic link is written
        through to the file it names, followed as the file system follows it (a relative target from the
        folder the link really lies in). False, with nothing written anywhere, when any step fails or the
        file the links end at is read-only, in a missing folder or in a loop of links. */
    static bool replaceWithText (const juce::File& target, const juce::String& text);
};
} // namespace pellingworth::platform
