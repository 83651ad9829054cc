#pragma once

#include <juce_core/juce_core.h>

namespace quorvelle_test
{
/** A fresh, empty folder in the temporary directory, deleted with everything in it when the object goes. */
class ScopedTemporaryFolder
{
public:
    explicit ScopedTemporaryFolder (const juce::String& prefix)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (prefix, {}, false))
    {
        folder.createDirectory();
    }

    ~ScopedTemporaryFolder() { folder.deleteRecursively(); }

    ScopedTemporaryFolder (const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator= (const ScopedTemporaryFolder&) = delete;

    const juce::File& getFile() const noexcept { return folder; }

private:
    const juce::File folder;
};
} // namespace quorvelle_test
