#pragma once

#include <cstdint>
#include <limits>

namespace pellingworth::ui::strips
{
/** Figures the footer readouts show; each field has its own "no value" marker. */
struct FooterTelemetry
{
    float cpuPercent = std::numeric_limits<float>::quiet_NaN();
    int32_t latencySamples = -1;
    int32_t oversamplingFactor = -1;
    double sampleRate = 0.0;
};

/** Whatever can feed the footer readouts: the plug-in's processor. */
class FooterTelemetrySource
{
public:
    virtual ~FooterTelemetrySource() = default;
    virtual FooterTelemetry getFooterTelemetry() const = 0;
};
} // namespace pellingworth::ui::strips
