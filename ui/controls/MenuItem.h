#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::ui_pro::controls
{

// One row of the header menu. The kind decides how the row looks and whether it can be chosen.
struct MenuItem
{
    static constexpr int kindAction = 0;
    static constexpr int kindLink = 1;
    static constexpr int kindToggle = 2;
    static constexpr int kindSeparator = 3;
    static constexpr int kindSectionHeader = 4;
    static constexpr int kindInformation = 5;

    juce::String id;
    int kind = kindAction;
    juce::String label;
    juce::String tooltip;  // a second, smaller line; empty for a one-line row
    juce::String payload;  // the link of a link row
    juce::String section;  // the owner's grouping; not read by the menu
    bool enabled = true;
    bool ticked = false;
    bool destructive = false;
};

// The end-user licence agreement as a document-link row.
MenuItem makeEulaMenuItem (juce::String link);

} // namespace pellingworth::ui_pro::controls
