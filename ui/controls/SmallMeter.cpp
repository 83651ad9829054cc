/*
 * Holds a peak level in dB and draws it as a segment row: setLevel converts each linear peak and
 * lets MeterBallistics bound its fall before repainting, and paint lights segments from the left
 * up to the count meterLitSegments gives.
 */
#include "ui/controls/SmallMeter.h"

#include "ui/controls/MeterScale.h"
#include "ui/style/Painters.h"

#include <algorithm>
#include <utility>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr int kSegments = 24;
constexpr float kWellOverhang = 1.5f;
constexpr float kWellRadius = 2.0f;
} // namespace

SmallMeter::SmallMeter (MillisecondClock clock) : ballistics (std::move (clock)), levelDb (kMeterFloorDb)
{
    // Clicks pass through both the meter and any children to whatever lies beneath.
    setInterceptsMouseClicks (false, false);
}

SmallMeter::~SmallMeter() = default;

float SmallMeter::linearToDb (float linear) noexcept
{
    return meterLinearToDb (linear);
}

void SmallMeter::setLevel (float linear)
{
    const float fall = ballistics.nextStepFallDb();
    levelDb = MeterBallistics::follow (levelDb, meterLinearToDb (linear), fall);
    repaint();
}

void SmallMeter::setColour (juce::Colour newBarColour)
{
    if (newBarColour == barColour)
        return;
    barColour = newBarColour;
    repaint();
}

void SmallMeter::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    // The well reaches 1.5 px past each edge, framing the segments; its size is clamped at zero
    // for empty bounds.
    style::paintDarkWell (g,
                          { b.getX() - kWellOverhang, b.getY() - kWellOverhang,
                            std::max (b.getWidth() + 2.0f * kWellOverhang, 0.0f), std::max (b.getHeight() + 2.0f * kWellOverhang, 0.0f) },
                          kWellRadius);

    const int lit = meterLitSegments (levelDb, kSegments);
    const float pitch = b.getWidth() / static_cast<float> (kSegments);
    // Segments get a 1 px gap only when the pitch exceeds 3 px and are never under 1 px wide; e.g.
    // a 96 px bar gives pitch 4 and 3 px segments.
    const float width = std::max (pitch - (pitch > 3.0f ? 1.0f : 0.0f), 1.0f);

    for (int i = 0; i < kSegments; ++i)
    {
        const float x = b.getX() + static_cast<float> (i) * pitch;
        const float topDb = static_cast<float> (i + 1) / static_cast<float> (kSegments) * kMeterRangeDb + kMeterFloorDb;
        paintMeterSegment (g,
                           { x, b.getY(), width, b.getHeight() },
                           meterSegmentColour (topDb, barColour),
                           { x, b.getY(), std::max (0.3f * width, 1.0f), b.getHeight() },
                           i < lit);
    }
}

} // namespace pellingworth::ui_pro::controls
