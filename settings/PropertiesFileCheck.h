#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::ui::settings
{
/** Decides whether juce::PropertiesFile may read a file another program wrote. JUCE's reader asserts on
    an empty key or text that is not UTF-8 in the binary forms, inflates a compressed file without
    bound, and for XML reads the bytes as UTF-8 without checking them (running past the end of a cut-off
    sequence), follows a DOCTYPE's entities to other files, recurses once per nesting level and asserts
    on a foreign encoding. A file passes when it is absent, or a regular file within the size
    cap that avoids all of these. */
class PropertiesFileCheck
{
public:
    /** A shared settings file is a few hundred bytes. */
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static constexpr int kMaxXmlNesting = 8;

    static bool isSafeToRead (const juce::File& file);
};
} // namespace pellingworth::ui::settings
