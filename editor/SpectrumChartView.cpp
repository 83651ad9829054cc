/*
 * Paints one lane's spectrum chart in two layers: a cached backdrop image holding background,
 * grid, labels and border, then the lane's traces drawn by the shared chart painter from a
 * snapshot read on every paint. The backdrop is rebuilt when the image is missing or the view size
 * or display scale changes. The view computes HUM and DIFF itself into two member arrays and hands
 * them to the painter as extra traces next to the painter's own IN and OUT. mouseDown rebuilds the
 * same traces from a fresh snapshot to hit-test the legend, then toggles the matching show flag.
 */
#include "editor/SpectrumChartView.h"

#include "processor/QuorvelleAudioProcessor.h"
#include "ui/controls/SpectrumChartComponent.h"
#include "ui/style/Painters.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <cmath>

namespace pellingworth::quorvelle
{
namespace
{
    namespace style = ui_pro::style;
    namespace controls = ui_pro::controls;

    // Legend chip indices from hitTestLegend that mouseDown toggles.
    enum LegendChip
    {
        inChip = 0,
        outChip = 1,
        humChip = 3,
        diffChip = 4
    };

    constexpr int kPlotX = 36;
    constexpr int kPlotY = 46;
    // Width taken from the view in total: 36 to the left of the plot, leaving 36 on the right.
    constexpr int kPlotSideMargins = 72;
    constexpr int kLabelWidth = 32;
    constexpr int kLabelHeight = 14;
    constexpr float kLowestHz = 20.0f;
    // Used as the ratio from kLowestHz to the top of the axis: log (f / 20) / log (1000) puts 20
    // Hz at 0, 20 kHz at 1 and 1 kHz near 0.566.
    constexpr float kDecadesShown = 1000.0f; // 20 Hz .. 20 kHz
    constexpr float kTraceFloorDb = -84.0f;
    constexpr float kTraceCeilingDb = 24.0f;
    // Hum values at or below this, and DIFF points where input and output are both below it, are
    // drawn at kTraceFloorDb.
    constexpr float kSilentBelowDb = -78.0f;
    // dB lines at 0 and at multiples of 24 get the major colour; for the default 24 to -84 range
    // that is +24, 0, -24, -48 and -72.
    constexpr float kMajorDbSpacing = 24.0f;

    constexpr float kGridFrequencies[] { 20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f };
    // Paired with kGridFrequencies by index.
    constexpr bool kMajorFrequency[] { true, false, true, false, false, true, false, false, true, true };

    const juce::Colour kBackgroundTop { 0xff0a0e12 };
    const juce::Colour kBackgroundMiddle { 0xff070a0d };
    const juce::Colour kBackgroundBottom { 0xff05080a };
    const juce::Colour kPlotWashTop { 0x0f14202a };
    const juce::Colour kPlotWashBottom { 0x0014202a };
    const juce::Colour kInTrace { 0xff3a4042 };
    const juce::Colour kOutTrace { 0xff747a7c };
    const juce::Colour kDiffTrace { 0xff3b82f6 };
    const juce::Colour kMajorLine { 0x14ffffff };
    const juce::Colour kMinorLine { 0x08ffffff };

    // NaN or infinite levels count as the floor, so the DIFF arithmetic works only on finite
    // numbers.
    float levelOrFloor (float db) noexcept { return std::isfinite (db) ? db : kTraceFloorDb; }

    // A snapshot is used only once it has been published at least once, with at least two points
    // and the needed channels; this file reads channel 0 as input, 1 as hum and 2 as output.
    bool hasChannels (const SpectrumAnalyzer::Snapshot& s, std::size_t needed) noexcept
    {
        return s.publishCount != 0 && s.pointCount >= 2 && s.channels != nullptr && s.channelCount >= needed;
    }

    // 2000 gives "2k", 500 gives "500".
    juce::String frequencyLabel (float hz)
    {
        return hz >= 1000.0f ? juce::String (juce::roundToInt (hz / 1000.0f)) + "k" : juce::String (juce::roundToInt (hz));
    }
} // namespace

SpectrumChartView::SpectrumChartView() = default;
SpectrumChartView::~SpectrumChartView() = default;

// Without a processor, paint draws only the backdrop and mouseDown ignores clicks; nothing is
// repainted here.
void SpectrumChartView::setProcessor (QuorvelleAudioProcessor* newProcessor)
{
    processor = newProcessor;
}

// Takes effect at the next paint; nothing is repainted here.
void SpectrumChartView::setLane (bool secondLane)
{
    laneIndex = secondLane ? 1 : 0;
}

// Only the HUM colour depends on the role, and it lives in the traces, so the cached backdrop
// stays valid.
void SpectrumChartView::setAccentRole (int newRole)
{
    if (newRole == accentRole)
        return;

    accentRole = newRole;
    repaint();
}

// For a 400 x 300 view: width 400 - 72 = 328 and height 300 - 52 + 26 - 46 - 6 = 222, so the plot
// spans y 46 to 268 and leaves 32 px below for frequency labels; each step clamps at zero for
// small views.
juce::Rectangle<int> SpectrumChartView::getPlotArea (int width, int height) noexcept
{
    const auto w = juce::jmax (0, width - kPlotSideMargins);
    const auto h = juce::jmax (0, juce::jmax (0, juce::jmax (0, height - 52) + 26 - kPlotY) - 6);
    return { kPlotX, kPlotY, w, h };
}

void SpectrumChartView::paintBackgroundAndGrid (juce::Graphics& g, juce::Rectangle<int> viewBounds, juce::Rectangle<int> plot,
                                                float topDb, float bottomDb)
{
    const auto view = viewBounds.toFloat();
    const auto plotF = plot.toFloat();
    const auto x = plotF.getX(), y = plotF.getY(), w = plotF.getWidth(), h = plotF.getHeight();

    juce::ColourGradient background (kBackgroundTop, view.getCentreX(), view.getY(), kBackgroundBottom, view.getCentreX(), view.getBottom(), false);
    background.addColour (0.55, kBackgroundMiddle);
    g.setGradientFill (background);
    g.fillRoundedRectangle (view, 3.0f);

    style::paintEdgeSheen (g, plotF, 2.0f, 0.4f);
    g.setGradientFill (juce::ColourGradient (kPlotWashTop, x, y, kPlotWashBottom, x, plotF.getBottom(), false));
    g.fillRect (plotF);

    const auto labelColour = style::paletteTokens().primaryText.withAlpha (static_cast<juce::uint8> (0xcc));
    g.setFont (style::makeFont (10.0f));

    for (size_t i = 0; i < std::size (kGridFrequencies); ++i)
    {
        const auto f = kGridFrequencies[i];
        // With the plot at x 36 and 328 wide, 1 kHz lands at 36 + 328 * 0.566, about 221.7; with
        // no width, every line and label collapses to x.
        const auto lineX = w > 0.0f ? x + w * juce::jlimit (0.0f, 1.0f, std::log (f / kLowestHz) / std::log (kDecadesShown)) : x;

        if (h > 0.0f)
        {
            g.setColour (kMajorFrequency[i] ? kMajorLine : kMinorLine);
            g.fillRect (juce::roundToInt (lineX), plot.getY(), 1, plot.getHeight());
        }

        g.setColour (labelColour);
        // Labels are 32 px wide and centred on their line, then clamped inside the view: 20 Hz at
        // x 36 starts at 20.
        const auto labelX = juce::jlimit (0, juce::jmax (0, viewBounds.getWidth() - kLabelWidth), juce::roundToInt (lineX - 16.0f));
        g.drawText (frequencyLabel (f), labelX, juce::roundToInt (y + h + 2.0f), kLabelWidth, kLabelHeight, juce::Justification::centred, true);
    }

    const auto range = topDb - bottomDb;
    // The default 108 dB range gives 12 dB steps, so lines run at +24, +12, 0 and on down to -84.
    const auto step = std::abs (range) <= 36.0f ? 6.0f : 12.0f;

    // A range of zero or less draws no dB lines; the 0.01 tolerance keeps the bottom line when the
    // float steps land just under bottomDb.
    for (auto v = topDb; range > 0.0f && v >= bottomDb - 0.01f; v -= step)
    {
        // Maps topDb to the plot top and bottomDb to its bottom: 0 dB in a 24 to -84 range over y
        // 46..268 sits at 268 - 84 / 108 * 222, about 95.3.
        const auto lineY = y + h - (juce::jlimit (bottomDb, topDb, v) - bottomDb) / range * h;
        const bool major = std::abs (v) < 0.01f || std::fmod (std::abs (v), kMajorDbSpacing) < 0.01f;

        if (w > 0.0f)
        {
            g.setColour (major ? kMajorLine : kMinorLine);
            g.fillRect (plot.getX(), juce::roundToInt (lineY), plot.getWidth(), 1);
        }

        const auto rounded = juce::roundToInt (v);
        g.setColour (labelColour);
        // dB labels sit in the 32 px strip left of the plot, centred on their line, with a + on
        // positive values.
        g.drawText (v > 0.0f ? "+" + juce::String (rounded) : juce::String (rounded), 0, juce::roundToInt (lineY - 7.0f),
                    kLabelWidth, kLabelHeight, juce::Justification::centredRight, true);
    }

    g.setColour (style::paletteTokens().border.withAlpha (static_cast<juce::uint8> (0x8c)));
    g.drawRect (plotF, 0.7f);
}

// Only the first kMaxPoints points are kept, so a 4096-point snapshot yields 2048 values; the rest
// of the array keeps older values and is not counted.
std::size_t SpectrumChartView::buildHumTrace (const SpectrumAnalyzer::Snapshot& snapshot, std::array<float, kMaxPoints>& values) noexcept
{
    if (! hasChannels (snapshot, 2) || snapshot.channels[1].db == nullptr)
        return 0;

    const auto n = std::min (snapshot.pointCount, kMaxPoints);
    const auto* hum = snapshot.channels[1].db;

    for (std::size_t i = 0; i < n; ++i)
        values[i] = (! std::isfinite (hum[i]) || hum[i] <= kSilentBelowDb) ? kTraceFloorDb
                                                                         : juce::jlimit (kTraceFloorDb, kTraceCeilingDb, hum[i]);

    return n;
}

std::size_t SpectrumChartView::buildDiffTrace (const SpectrumAnalyzer::Snapshot& snapshot, std::array<float, kMaxPoints>& values) noexcept
{
    if (! hasChannels (snapshot, 3) || snapshot.channels[0].db == nullptr || snapshot.channels[2].db == nullptr)
        return 0;

    const auto n = std::min (snapshot.pointCount, kMaxPoints);
    const auto* input = snapshot.channels[0].db;
    const auto* output = snapshot.channels[2].db;

    for (std::size_t i = 0; i < n; ++i)
    {
        const auto a = levelOrFloor (input[i]);
        const auto b = levelOrFloor (output[i]);
        auto value = kTraceFloorDb;

        if (std::max (a, b) >= kSilentBelowDb)
        {
            // Subtracts linear amplitudes, not dB: input -20 dB (0.1) and output -14 dB (about
            // 0.1995) leave 0.0995, drawn at about -20.04 dB; an output at or below the input adds
            // nothing and stays at the floor.
            const auto added = std::max (0.0f, std::pow (10.0f, 0.05f * b) - std::pow (10.0f, 0.05f * a));

            if (added > 0.0f)
                value = juce::jlimit (kTraceFloorDb, kTraceCeilingDb, 20.0f * std::log10 (added));
        }

        values[i] = value;
    }

    return n;
}

float SpectrumChartView::pointFrequency (const SpectrumAnalyzer::Snapshot& snapshot, std::size_t point) noexcept
{
    return static_cast<float> (SpectrumAnalyzer::pointFrequency (point, snapshot.pointCount, snapshot.sampleRate));
}

void SpectrumChartView::paintBackdrop (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto imageWidth = juce::roundToInt (std::ceil (static_cast<float> (getWidth()) * scale));
    const auto imageHeight = juce::roundToInt (std::ceil (static_cast<float> (getHeight()) * scale));

    if (imageWidth <= 0 || imageHeight <= 0)
        return;

    // The image is kept at physical pixel size: a 400 x 300 view at scale 2 needs 800 x 600, and
    // at scale 1.5 a width of 401 rounds 601.5 up to 602.
    if (! backdrop.isValid() || backdropScale != scale || backdrop.getWidth() != imageWidth || backdrop.getHeight() != imageHeight)
    {
        backdrop = juce::Image (juce::Image::ARGB, imageWidth, imageHeight, true);
        backdropScale = scale;
        juce::Graphics backdropGraphics (backdrop);
        // The grid is painted in logical coordinates onto the scaled image, and the 1 / scale
        // transform below maps it back at one image pixel per device pixel.
        backdropGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintBackgroundAndGrid (backdropGraphics, getLocalBounds(), getPlotArea (getWidth(), getHeight()), kTopDb, kBottomDb);
    }

    g.drawImageTransformed (backdrop, juce::AffineTransform::scale (1.0f / scale));
}

controls::SpectrumChartSnapshot SpectrumChartView::makeChartSnapshot (const SpectrumAnalyzer::Snapshot& snapshot)
{
    controls::SpectrumChartSnapshot chart;
    // binCount is set even for an unusable snapshot, which comes back with valid false; output is
    // passed only when a third channel exists. The lambda keeps its own copy of rate and count, so
    // it needs no snapshot later.
    chart.binCount = snapshot.pointCount;

    if (! hasChannels (snapshot, 1) || snapshot.channels[0].db == nullptr)
        return chart;

    chart.valid = true;
    chart.inputDb = snapshot.channels[0].db;
    chart.outputDb = snapshot.channelCount >= 3 ? snapshot.channels[2].db : nullptr;
    chart.binToFrequency = [rate = snapshot.sampleRate, count = snapshot.pointCount] (std::size_t i)
    {
        return static_cast<float> (SpectrumAnalyzer::pointFrequency (i, count, rate));
    };
    return chart;
}

controls::SpectrumChartTraceConfig SpectrumChartView::defaultTraceConfig()
{
    return { true, true, false, kInTrace, kOutTrace, kDiffTrace };
}

std::vector<controls::SpectrumChartExtraTrace> SpectrumChartView::buildExtraTraces (const SpectrumAnalyzer::Snapshot& snapshot)
{
    const auto chart = makeChartSnapshot (snapshot);
    // An empty trace gets no value pointer. Non-empty ones point into humTraceDb or diffTraceDb,
    // so they hold only while this view lives and until the next call refills the arrays.
    const auto trace = [&chart] (const char* name, juce::Colour colour, bool visible, float alpha, float width,
                                 const float* values, std::size_t count)
    {
        controls::SpectrumChartExtraTrace t;
        t.name = name;
        t.values = count > 0 ? values : nullptr;
        t.count = count;
        t.binToFrequency = chart.binToFrequency;
        t.colour = colour;
        t.style = controls::SpectrumChartExtraTrace::kStyleLevel;
        t.visible = visible;
        t.showInLegend = true;
        t.tilt = false;
        t.fill = false;
        t.alpha = alpha;
        t.lineWidth = width;
        return t;
    };

    std::vector<controls::SpectrumChartExtraTrace> traces;
    traces.reserve (2);
    // HUM takes its colour from the accent role; both traces take chart.binToFrequency, which is
    // set only when the snapshot has a usable input channel.
    traces.push_back (trace ("HUM", style::accentColour (static_cast<style::AccentColorRole> (accentRole)), showHum, 0.72f, 1.15f,
                             humTraceDb.data(), buildHumTrace (snapshot, humTraceDb)));
    traces.push_back (trace ("DIFF", kDiffTrace, showDiffTrace, 0.84f, 1.25f, diffTraceDb.data(), buildDiffTrace (snapshot, diffTraceDb)));
    return traces;
}

void SpectrumChartView::paintTraces (juce::Graphics& g, juce::Rectangle<int> plot)
{
    // Held while the painter reads the arrays, so a prepare on another thread waits for this paint to end.
    const auto reader = processor->readAnalysers();
    const auto snapshot = reader.getSnapshot (static_cast<int> (laneIndex));
    const auto traces = buildExtraTraces (snapshot);
    // The painter gets the same snapshot as the extra traces, so every trace drawn comes from one
    // read.
    controls::SpectrumChartComponent::paintChart (g, plot.toFloat(), makeChartSnapshot (snapshot), { showIn, showOut, true },
                                                  accentRole, 1.0f, defaultTraceConfig(), traces);
}

void SpectrumChartView::paint (juce::Graphics& g)
{
    paintBackdrop (g);

    if (processor != nullptr)
        paintTraces (g, getPlotArea (getWidth(), getHeight()));
}

void SpectrumChartView::mouseDown (const juce::MouseEvent& event)
{
    if (processor == nullptr)
        return;

    int chip = -1;
    {
        // The chips are laid out exactly as the last paint drew them.
        const auto reader = processor->readAnalysers();
        const auto traces = buildExtraTraces (reader.getSnapshot (static_cast<int> (laneIndex)));
        chip = controls::SpectrumChartComponent::hitTestLegend (event.getPosition(), getPlotArea (getWidth(), getHeight()).toFloat(),
                                                               defaultTraceConfig(), traces);
    }

    // Any other result, including a miss, returns without a repaint.
    switch (chip)
    {
        case inChip: showIn = ! showIn; break;
        case outChip: showOut = ! showOut; break;
        case humChip: showHum = ! showHum; break;
        case diffChip: showDiffTrace = ! showDiffTrace; break;
        default: return;
    }

    repaint();
}
} // namespace pellingworth::quorvelle
