/*
 * Checks the plain-text diagnostics report and the file name offered for saving it, both built
 * from the fixed facts and moment in the shared test support. The full report must equal a golden
 * text whose Generated line is that moment in local time with its offset. This must hold across
 * several time zones and under a comma-decimal numeric locale. Other tests change one fact at a
 * time to check its line, and check how product names are reduced for file names.
 */
#include "SupportTestFacts.h"

#include "support/ScopedTemporaryFolder.h"
#include "ui/controls/DiagnosticsReport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <limits>

using namespace pellingworth::ui_pro::controls;
using namespace quorvelle_support_test;

namespace
{
// Only the Generated line changes with the time zone; every other line comes from fixedFacts.
juce::String goldenReport (const juce::String& generated)
{
    return "=== Quorvelle 1.2.0 - Diagnostics ===\n"
           "Generated: " + generated + "\n"
           "\n"
           "[About]\n"
           "  Plugin       : Quorvelle v1.2.0\n"
           "  Format       : CLAP\n"
           "  Architecture : x64\n"
           "  Type         : Mains hum generator / FX\n"
           "\n"
           "[System]\n"
           "  OS          : Linux\n"
           "  CPU         : Test CPU 3000\n"
           "  RAM         : 16384 MB\n"
           "  Host        : Standalone\n"
           "  Sample rate : 44100.0 Hz\n"
           "  Buffer      : 512 samples\n"
           "  Channels    : Stereo (in 2 / out 2)\n"
           "\n";
}

// A German locale built into a private folder (glibc reads LOCPATH), so the test needs no system locale but "C".
class ScopedCommaDecimalNumbers
{
public:
    // If localedef cannot start or fails, setlocale returns null and active stays false, which the
    // test turns into a failed assertion.
    ScopedCommaDecimalNumbers()
    {
        const auto target = folder.getFile().getChildFile ("de_DE.UTF-8");
        juce::ChildProcess localedef;
        if (localedef.start (juce::StringArray { "localedef", "-i", "de_DE", "-f", "UTF-8", target.getFullPathName() }))
            localedef.waitForProcessToFinish (60000);

        setenv ("LOCPATH", folder.getFile().getFullPathName().toRawUTF8(), 1);
        active = std::setlocale (LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }

    // Restores the C numeric locale and removes LOCPATH, so later code formats numbers with a dot
    // again.
    ~ScopedCommaDecimalNumbers()
    {
        std::setlocale (LC_NUMERIC, "C");
        unsetenv ("LOCPATH");
    }

    bool active = false;

private:
    quorvelle_test::ScopedTemporaryFolder folder { "quorvelle-locale" };
};
} // namespace

TEST (DiagnosticsReport, GoldenTextInEveryTimeZoneAndNumberLocale)
{
    struct Case
    {
        const char* zone;
        bool commaDecimals;
        const char* generated;
    };
    const Case cases[] = {
        { "UTC", false, "2026-12-13T22:13:07.045Z" },
        { "America/St_Johns", false, "2026-12-13T18:43:07.045-03:30" },
        { "Asia/Kolkata", false, "2026-12-14T03:43:07.045+05:30" },
        { "UTC", true, "2026-12-13T22:13:07.045Z" },
        { "America/St_Johns", true, "2026-12-13T18:43:07.045-03:30" },
    };

    for (const auto& c : cases)
    {
        const ScopedTimeZone zone (c.zone);
        std::unique_ptr<ScopedCommaDecimalNumbers> numbers;
        if (c.commaDecimals)
        {
            numbers = std::make_unique<ScopedCommaDecimalNumbers>();
            ASSERT_TRUE (numbers->active) << "no comma-decimal locale could be built";
            // Printing under the locale proves the switch took effect, so a passing comparison
            // shows that the report ignores the locale rather than that the locale never applied.
            char printed[32];
            std::snprintf (printed, sizeof (printed), "%.1f", 44100.0);
            ASSERT_STREQ (printed, "44100,0"); // the locale really is in force
        }

        EXPECT_EQ (buildDiagnosticsReport (fixedFacts(), fixedMoment()), goldenReport (c.generated)) << c.zone;
    }
}

// Sample rates print with one decimal, rounded, so 44099.96 gives 44100.0; a NaN rate prints as
// 0.0. Each report still ends with the Channels line and a blank line.
TEST (DiagnosticsReport, LinesFollowTheFacts)
{
    struct Case
    {
        const char* name;
        std::function<void (SupportDiagnosticsInfo&)> change;
        const char* expectedLine;
    };
    const Case cases[] = {
        { "named host", [] (auto& i) { i.hostName = "Reaper"; }, "  Host        : Reaper\n" },
        { "48 kHz", [] (auto& i) { i.sampleRate = 48000.0; }, "  Sample rate : 48000.0 Hz\n" },
        { "fractional rate rounds to tenths", [] (auto& i) { i.sampleRate = 44099.96; }, "  Sample rate : 44100.0 Hz\n" },
        { "rate not finite", [] (auto& i) { i.sampleRate = std::numeric_limits<double>::quiet_NaN(); }, "  Sample rate : 0.0 Hz\n" },
        { "empty CPU leaves nothing after the label", [] (auto& i) { i.cpuName = {}; }, "  CPU         : \n" },
        { "six channels", [] (auto& i) { i.channelLayout = "6.6"; i.inputChannels = 6; i.outputChannels = 6; },
          "  Channels    : 6.6 (in 6 / out 6)\n" },
    };

    const ScopedTimeZone zone ("UTC");
    for (const auto& c : cases)
    {
        auto info = fixedFacts();
        c.change (info);
        const auto report = buildDiagnosticsReport (info, fixedMoment());
        EXPECT_TRUE (report.contains (c.expectedLine)) << c.name << "\n" << report;
        EXPECT_TRUE (report.endsWith (")\n\n")) << c.name;
    }
}

// The file name is the cleaned product name, "-diagnostics-", the local time as yyyyMMdd-HHmmss,
// then ".txt". Spaces and characters such as / : ? * < > | and quotes are removed, while letters,
// digits, dots, dashes and underscores stay.
TEST (DiagnosticsReport, OfferedFileNames)
{
    struct Case
    {
        const char* zone;
        const char* productName;
        const char* expected;
    };
    const Case cases[] = {
        { "UTC", "Quorvelle", "Quorvelle-diagnostics-20261213-221307.txt" },
        { "America/St_Johns", "Quorvelle", "Quorvelle-diagnostics-20261213-184307.txt" },
        { "UTC", "Quor velle  Pro", "QuorvellePro-diagnostics-20261213-221307.txt" },
        { "UTC", "Quor/vel:le?*<>|\"", "Quorvelle-diagnostics-20261213-221307.txt" },
        { "UTC", "Quorvelle-2.0_beta", "Quorvelle-2.0_beta-diagnostics-20261213-221307.txt" },
    };

    for (const auto& c : cases)
    {
        const ScopedTimeZone zone (c.zone);
        EXPECT_EQ (diagnosticsFileName (c.productName, fixedMoment()), c.expected) << c.productName;
    }
}
