#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::ui::settings
{
/** Checks text from another program before JUCE's JSON parser sees it. That parser asserts on a sign
    without digits and on an empty property name, lets long integers overflow and recurses once per
    nesting level, so only strict JSON (RFC 8259) passes: one value with nothing after it, property
    names that are not empty, integer parts of at most 18 digits and exponents of at most four, no
    escaped NUL or lone surrogate, and no deeper nesting than asked. */
class StrictJson
{
public:
    static constexpr int kDefaultMaxDepth = 16;

    static bool isWellFormed (const juce::String& text, int maxDepth = kDefaultMaxDepth);
};
} // namespace pellingworth::ui::settings
