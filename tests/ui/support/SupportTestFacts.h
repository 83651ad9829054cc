#pragma once

#include "ui/controls/SupportDiagnosticsInfo.h"

#include <cstdlib>
#include <ctime>

namespace quorvelle_support_test
{
// The facts every support test starts from: a CLAP instance in no host, on a fixed machine.
inline pellingworth::ui_pro::controls::SupportDiagnosticsInfo fixedFacts()
{
    pellingworth::ui_pro::controls::SupportDiagnosticsInfo info;
    info.productName = "Quorvelle";
    info.version = "1.2.0";
    info.pluginFormat = "CLAP";
    info.architecture = "x64";
    info.pluginType = "Mains hum generator / FX";
    info.osName = "Linux";
    info.cpuName = "Test CPU 3000";
    info.channelLayout = "Stereo";
    info.ramMb = 16384;
    info.inputChannels = 2;
    info.outputChannels = 2;
    info.bufferSize = 512;
    info.sampleRate = 44100.0;
    info.supportUrl = "https://pellingworth.example/support";
    info.supportEmail = "support@pellingworth.example";
    info.userManualUrl = "https://pellingworth.example/quorvelle/manual";
    info.quickStartUrl = "https://pellingworth.example/quorvelle/quick-start";
    return info;
}

// 2026-12-13 22:13:07.045 UTC.
inline juce::Time fixedMoment()
{
    return juce::Time (2026, 11, 13, 22, 13, 7, 45, false);
}

// Sets the process's time zone for the life of the object.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone (const char* zone)
    {
        if (const char* current = std::getenv ("TZ"))
            saved = current;
        setenv ("TZ", zone, 1);
        tzset();
    }

    ~ScopedTimeZone()
    {
        if (saved.isEmpty())
            unsetenv ("TZ");
        else
            setenv ("TZ", saved.toRawUTF8(), 1);
        tzset();
    }

private:
    juce::String saved;
};
} // namespace quorvelle_support_test
