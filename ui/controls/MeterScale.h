#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pellingworth::ui_pro::controls
{

// The dB range and segment rules shared by the meters.
inline constexpr float kMeterFloorDb = -48.0f;
inline constexpr float kMeterCeilingDb = 12.0f;
inline constexpr float kMeterRangeDb = kMeterCeilingDb - kMeterFloorDb;
inline constexpr float kMeterFallDbPerSecond = 36.0f;

// Linear peak to dB on the meter range; silence, negatives and non-finite input read as the floor.
float meterLinearToDb (float linear) noexcept;

// How many of segmentCount segments a level lights.
int meterLitSegments (float levelDb, int segmentCount) noexcept;

// Colour of a lit segment whose top edge sits at topDb: red from +6 dB, amber from 0 dB, else the bar colour.
juce::Colour meterSegmentColour (float topDb, juce::Colour barColour);

juce::Colour meterUnlitColour();

// One segment: its fill, and on lit segments a faint highlight strip.
void paintMeterSegment (juce::Graphics& g, juce::Rectangle<float> segment, juce::Colour colour, juce::Rectangle<float> highlight, bool lit);

} // namespace pellingworth::ui_pro::controls
