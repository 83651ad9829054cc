#include "platform/SafeFileWriter.h"

namespace pellingworth::platform
{
bool SafeFileWriter::replaceWithText (const juce::File& target, const juce::String& text)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    juce::MemoryOutputStream bytes;

    if (! bytes.writeText (text, false, false, "\r\n"))
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream stream (temporary.getFile());

        if (! stream.openedOk() || ! stream.write (bytes.getData(), bytes.getDataSize()))
            return false;

        stream.flush();

        if (! stream.getStatus().wasOk())
            return false;
    }

    // A short write leaves the stream's status clean, so the size on disk is the final word.
    if (temporary.getFile().getSize() != static_cast<juce::int64> (bytes.getDataSize()))
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace pellingworth::platform
