#pragma once

#include "ui/controls/SupportDiagnosticsInfo.h"

namespace pellingworth::ui_pro::controls
{
/** The plain-text report of the support page's facts, "\n" line ends, generated at the given time.
    Numbers are written from integers, so the text is the same under every locale. */
juce::String buildDiagnosticsReport (const SupportDiagnosticsInfo& info, juce::Time generated);

/** Local time as "YYYY-MM-DDTHH:MM:SS.mmm" followed by "Z" or the offset from UTC ("+05:30", "-03:30"). */
juce::String formatLocalTimeIso8601 (juce::Time time);

/** The name the save dialog offers: the product name without spaces, "-diagnostics-", the local time as
    YYYYMMDD-HHMMSS and ".txt", made legal as a file name. */
juce::String diagnosticsFileName (const juce::String& productName, juce::Time time);

/** The host as the support page names it: "Standalone" when there is none. */
juce::String displayedHostName (const juce::String& hostName);

/** A sample rate with exactly one decimal ("48000.0"); a rate that is not finite reads "0.0". */
juce::String formatOneDecimal (double value);
} // namespace pellingworth::ui_pro::controls
