#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace pellingworth::ui_pro::controls
{

// Frequency in Hz of display point i; an empty function means points spaced logarithmically over 20 Hz..20 kHz.
using PointFrequencyFunction = std::function<float (size_t)>;

// The level data of one chart. The arrays belong to the caller and must outlive the paint that reads them.
struct SpectrumChartSnapshot
{
    bool valid = false;
    size_t binCount = 0;
    const float* inputDb = nullptr;
    const float* outputDb = nullptr;
    PointFrequencyFunction binToFrequency;
};

// Which built-in traces the user currently shows.
struct SpectrumChartVisibility
{
    bool in = true;
    bool out = true;
    bool diff = true;
};

// Which built-in traces (and legend chips) exist at all, and their colours. A transparent DIFF colour stands
// for the accent.
struct SpectrumChartTraceConfig
{
    bool inEnabled = true;
    bool outEnabled = true;
    bool diffEnabled = true;
    juce::Colour inColour { 0xff6f777bu };
    juce::Colour outColour { 0xff4a5256u };
    juce::Colour diffColour { 0x00000000u };
};

// One more trace drawn over the built-in ones, with its own data and drawing style.
struct SpectrumChartExtraTrace
{
    static constexpr std::int32_t kStyleLevel = 0;            // -84..+24 dB
    static constexpr std::int32_t kStyleDifference = 1;       // +-18 dB around the centre line
    static constexpr std::int32_t kStylePositiveDifference = 2; // 0..18 dB

    juce::String name;
    const float* values = nullptr;
    size_t count = 0;
    PointFrequencyFunction binToFrequency;
    juce::Colour colour { 0x00000000u };
    std::int32_t style = kStyleLevel;
    bool visible = true;
    bool showInLegend = true;
    bool tilt = true;
    bool fill = true;
    float alpha = 0.62f;
    float lineWidth = 1.15f;
};

// One chip of the legend: ids 0 IN, 1 OUT, 2 DIFF, 3 + i for extra trace i.
struct SpectrumChartLegendEntry
{
    juce::String label;
    juce::Colour colour;
    bool on = true;
    size_t id = 0;
};

} // namespace pellingworth::ui_pro::controls
