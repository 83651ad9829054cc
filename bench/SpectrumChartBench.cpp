#include "ui/controls/SpectrumChartComponent.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
namespace controls = pellingworth::ui_pro::controls;

constexpr size_t kPoints = 1024;
constexpr int kWidth = 1000;
constexpr int kHeight = 400;

// A hum-like spectrum: a falling floor with narrow peaks at the harmonics of 50 Hz, and an output a little
// above the input, so IN, OUT and DIFF all have shape. Above a few hundred hertz the display points are
// further apart than the harmonics, so the jagged case draws every segment at full height (the worst case);
// the smooth case keeps only the floor.
struct Levels
{
    std::vector<float> input = std::vector<float> (kPoints);
    std::vector<float> output = std::vector<float> (kPoints);

    explicit Levels (bool jagged)
    {
        for (size_t i = 0; i < kPoints; ++i)
        {
            const float f = controls::SpectrumChartComponent::defaultPointFrequency (i, kPoints);
            const float harmonic = std::fmod (f, 50.0f) / 50.0f;
            const float peak = 30.0f * std::exp (-200.0f * (harmonic - 0.5f) * (harmonic - 0.5f));
            input[i] = -60.0f - 8.0f * std::log10 (f / 20.0f) + 6.0f * std::sin (0.05f * static_cast<float> (i));
            output[i] = input[i] + (jagged ? peak * (f < 2000.0f ? 1.0f : 0.2f) : 6.0f);
        }
    }
};

// One chart of the editor at its largest: all three built-in traces into a 1000 x 400 software image.
void PaintChart1024Points (benchmark::State& state)
{
    const Levels levels (state.range (0) != 0);
    const controls::SpectrumChartSnapshot snapshot { true, kPoints, levels.input.data(), levels.output.data(), {} };
    juce::Image image (juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    const std::vector<controls::SpectrumChartExtraTrace> noExtras;

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        controls::SpectrumChartComponent::paintChart (g, { 0.0f, 0.0f, static_cast<float> (kWidth), static_cast<float> (kHeight) }, snapshot,
                                                      {}, 16, 1.0f, {}, noExtras);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}
BENCHMARK (PaintChart1024Points)->ArgName ("jagged")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

} // namespace
