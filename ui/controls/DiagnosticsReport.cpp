/*
 * Builds the support report and its save-file name by joining text pieces with numbers written
 * from integers. The padded and utcOffsetText helpers feed both the ISO timestamp and the
 * file-name stamp. buildDiagnosticsReport appends one line at a time and uses displayedHostName
 * and formatOneDecimal for the host and sample-rate lines.
 */
#include "ui/controls/DiagnosticsReport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace pellingworth::ui_pro::controls
{
namespace
{
juce::String padded (int value, int digits)
{
    // Zero-fills up to digits characters, while a longer number keeps all of its digits: 7 with 2
    // digits gives "07".
    return juce::String (value).paddedLeft ('0', digits);
}

juce::String utcOffsetText (juce::Time time)
{
    // Integer division truncates the offset to whole minutes.
    const auto offsetMinutes = time.getUTCOffsetSeconds() / 60;

    if (offsetMinutes == 0)
        return "Z";

    // The sign is taken before the absolute value: -210 minutes gives magnitude 210, so "-" then
    // "03" and "30", which is "-03:30"; 330 gives "+05:30".
    const auto magnitude = std::abs (offsetMinutes);
    return juce::String (offsetMinutes < 0 ? "-" : "+") + padded (magnitude / 60, 2) + ":" + padded (magnitude % 60, 2);
}

} // namespace

juce::String displayedHostName (const juce::String& hostName)
{
    return hostName.isEmpty() ? juce::String ("Standalone") : hostName;
}

juce::String formatOneDecimal (double value)
{
    if (! std::isfinite (value))
        return "0.0";

    // Rounds the magnitude to whole tenths as an integer: 44100.04 gives 441000 and 0.96 gives 10,
    // which reads "1.0".
    const auto tenths = static_cast<std::int64_t> (std::llround (std::abs (value) * 10.0));
    // A value that rounds to zero tenths drops its minus sign, so -0.04 reads "0.0", not "-0.0".
    const auto sign = value < 0.0 && tenths != 0 ? "-" : "";
    // Division and remainder by 10 split the tenths into whole part and decimal digit: 441000
    // gives "44100" and "0".
    return juce::String (sign) + juce::String (tenths / 10) + "." + juce::String (static_cast<int> (tenths % 10));
}

juce::String formatLocalTimeIso8601 (juce::Time time)
{
    // getMonth counts from 0, hence the +1.
    return padded (time.getYear(), 4) + "-" + padded (time.getMonth() + 1, 2) + "-" + padded (time.getDayOfMonth(), 2)
           + "T" + padded (time.getHours(), 2) + ":" + padded (time.getMinutes(), 2) + ":" + padded (time.getSeconds(), 2)
           + "." + padded (time.getMilliseconds(), 3) + utcOffsetText (time);
}

juce::String diagnosticsFileName (const juce::String& productName, juce::Time time)
{
    const auto stamp = padded (time.getYear(), 4) + padded (time.getMonth() + 1, 2) + padded (time.getDayOfMonth(), 2)
                       + "-" + padded (time.getHours(), 2) + padded (time.getMinutes(), 2) + padded (time.getSeconds(), 2);
    // Spaces are removed first; createLegalFileName then deals with any other characters a file
    // name may not hold.
    return juce::File::createLegalFileName (productName.removeCharacters (" ") + "-diagnostics-" + stamp + ".txt");
}

juce::String buildDiagnosticsReport (const SupportDiagnosticsInfo& info, juce::Time generated)
{
    juce::String text;
    // Every call appends its text and a "\n" to the one report string.
    const auto line = [&text] (const juce::String& content) { text << content << "\n"; };

    line ("=== " + info.productName + " " + info.version + " - Diagnostics ===");
    line ("Generated: " + formatLocalTimeIso8601 (generated));
    // Empty lines separate the sections.
    line ({});
    line ("[About]");
    line ("  Plugin       : " + info.productName + " v" + info.version);
    line ("  Format       : " + info.pluginFormat);
    line ("  Architecture : " + info.architecture);
    line ("  Type         : " + info.pluginType);
    line ({});
    line ("[System]");
    line ("  OS          : " + info.osName);
    line ("  CPU         : " + info.cpuName);
    line ("  RAM         : " + juce::String (info.ramMb) + " MB");
    line ("  Host        : " + displayedHostName (info.hostName));
    line ("  Sample rate : " + formatOneDecimal (info.sampleRate) + " Hz");
    line ("  Buffer      : " + juce::String (info.bufferSize) + " samples");
    line ("  Channels    : " + info.channelLayout + " (in " + juce::String (info.inputChannels) + " / out "
          + juce::String (info.outputChannels) + ")");
    line ({});
    return text;
}
} // namespace pellingworth::ui_pro::controls
