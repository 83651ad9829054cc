/*
 * Lays out two name labels and two SmallMeter bars in stacked rows and paints each meter's dB
 * readout to the right of its bar. setLevels passes linear levels to the meters and caches their
 * dB values, which paint then formats through readoutText. The pair ignores the mouse.
 */
#include "ui/controls/MeterPair.h"

#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr float kLabelFontHeight = 10.0f;
constexpr float kReadoutFontHeight = 9.5f;
constexpr float kReadoutDashAtOrBelowDb = -47.9f;
constexpr int kLabelX = 4;
constexpr int kLabelWidth = 36;
constexpr int kMeterX = 46;
constexpr int kReadoutColumns = 88;
constexpr int kReadoutGap = 6;
constexpr int kReadoutWidth = 40;

// Gives a name label bold primary text with no border, and lets clicks pass through it.
void styleNameLabel (juce::Label& label, const juce::String& name)
{
    label.setText (name, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, style::paletteTokens().primaryText);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setFont (style::makeFont (kLabelFontHeight, style::FontStyle::bold));
    label.setBorderSize ({});
    label.setInterceptsMouseClicks (false, false);
}
} // namespace

MeterPair::MeterPair (const juce::String& firstName, const juce::String& secondName, MillisecondClock clock)
    : firstMeter (clock), secondMeter (clock)
{
    styleNameLabel (firstLabel, firstName);
    styleNameLabel (secondLabel, secondName);
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (firstMeter);
    addAndMakeVisible (secondMeter);
    addAndMakeVisible (firstLabel);
    addAndMakeVisible (secondLabel);
}

MeterPair::~MeterPair() = default;

void MeterPair::setLevels (float firstLinear, float secondLinear)
{
    firstMeter.setLevel (firstLinear);
    secondMeter.setLevel (secondLinear);
    // The dB values are read back from the meters after setLevels, so each readout matches what
    // its bar shows.
    firstDb = firstMeter.getLevelDb();
    secondDb = secondMeter.getLevelDb();
    repaint();
}

void MeterPair::setColours (juce::Colour first, juce::Colour second)
{
    firstMeter.setColour (first);
    secondMeter.setColour (second);
}

juce::String MeterPair::readoutText (float levelDb)
{
    // At or below -47.9 dB the readout shows a dash; otherwise it shows one decimal, so -12.34
    // reads "-12.3".
    if (levelDb <= kReadoutDashAtOrBelowDb)
        return "-";
    return juce::String (levelDb, 1);
}

void MeterPair::resized()
{
    const auto b = getLocalBounds();
    const int h = b.getHeight();
    // The height less 4 is split into two rows, with each bar half a row tall and starting a
    // quarter row down. For a 40 by 200 pair: row = 18, bar = 9 by 104, and the first bar sits at
    // y+6.
    const int row = h <= 0 ? 0 : std::max ((h - 4) / 2, 0);
    const int barHeight = std::max (row / 2, 1);
    const int barWidth = std::max (std::max (b.getWidth() - 8, 0) - kReadoutColumns, 1);
    const int top = b.getY() + 2;

    firstLabel.setBounds (b.getX() + kLabelX, top, kLabelWidth, row);
    firstMeter.setBounds (b.getX() + kMeterX, top + row / 4, barWidth, barHeight);
    secondLabel.setBounds (b.getX() + kLabelX, top + row, kLabelWidth, row);
    secondMeter.setBounds (b.getX() + kMeterX, top + row + row / 4, barWidth, barHeight);
}

void MeterPair::paint (juce::Graphics& g)
{
    g.setColour (style::paletteTokens().secondaryText);
    g.setFont (style::makeFont (kReadoutFontHeight));

    const auto drawReadout = [&g] (const SmallMeter& meter, float levelDb)
    {
        // The readout box extends 4 above and 4 below its bar, so the text can be taller than a
        // thin bar.
        const auto m = meter.getBounds();
        g.drawText (readoutText (levelDb),
                    juce::Rectangle<int> (m.getRight() + kReadoutGap, m.getY() - 4, kReadoutWidth, m.getHeight() + 8),
                    juce::Justification::centredLeft, true);
    };
    drawReadout (firstMeter, firstDb);
    drawReadout (secondMeter, secondDb);
}

} // namespace pellingworth::ui_pro::controls
