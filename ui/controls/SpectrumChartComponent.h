#pragma once

#include "ui/controls/SpectrumChartData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace pellingworth::ui_pro::controls
{

// Spectrum chart: level traces (IN, OUT), their difference (DIFF), any number of extra traces and a clickable
// legend. paintChart and hitTestLegend are pure functions of their arguments, so a view that owns its own data
// and visibility can draw a chart without this component; the component itself keeps copies of its inputs
// and toggles traces when their legend chip is clicked. The caller draws background and grid.
class SpectrumChartComponent : public juce::Component
{
public:
    static constexpr size_t kMaxPoints = 2048;
    static constexpr float kLevelFloorDb = -84.0f;
    static constexpr float kLevelTopDb = 24.0f;
    static constexpr float kDifferenceRangeDb = 18.0f;

    std::function<void (SpectrumChartVisibility)> onVisibilityChanged;
    std::function<void (size_t index, bool visible)> onExtraTraceToggled;

    SpectrumChartComponent();
    ~SpectrumChartComponent() override;

    // Copies the level arrays (up to kMaxPoints each), so the caller may free them once this returns.
    void setSnapshot (SpectrumChartSnapshot newSnapshot);
    void setVisibility (SpectrumChartVisibility newVisibility);
    void setTraceConfig (SpectrumChartTraceConfig newConfig);
    void setInEnabled (bool enabled);
    void setOutEnabled (bool enabled);
    void setDiffEnabled (bool enabled);
    void setInColour (juce::Colour colour);
    void setOutColour (juce::Colour colour);
    void setDiffColour (juce::Colour colour);
    // Copies each trace's values (up to kMaxPoints).
    void setExtraTraces (const std::vector<SpectrumChartExtraTrace>& traces);
    void clearExtraTraces();
    // An index outside the list is ignored.
    void setExtraTraceVisible (size_t index, bool visible);
    void setAccentRole (int role);
    // Below 0.25 gives 0.25; a non-finite scale gives 1.
    void setUiScale (float scale);

    const SpectrumChartSnapshot& getSnapshot() const noexcept { return snapshot; }
    SpectrumChartVisibility getVisibility() const noexcept { return visibility; }
    SpectrumChartTraceConfig getTraceConfig() const noexcept { return config; }
    const std::vector<SpectrumChartExtraTrace>& getExtraTraces() const noexcept { return extraTraces; }
    int getAccentRole() const noexcept { return accentRole; }
    float getUiScale() const noexcept { return uiScale; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

    static void paintChart (juce::Graphics& g,
                            juce::Rectangle<float> bounds,
                            const SpectrumChartSnapshot& snapshot,
                            SpectrumChartVisibility visibility,
                            int accentRole,
                            float uiScale,
                            SpectrumChartTraceConfig config,
                            const std::vector<SpectrumChartExtraTrace>& extraTraces);

    // Id of the legend chip under p (0 IN, 1 OUT, 2 DIFF, 3 + i extra trace i), or -1.
    static int hitTestLegend (juce::Point<int> p,
                              juce::Rectangle<float> bounds,
                              SpectrumChartTraceConfig config,
                              const std::vector<SpectrumChartExtraTrace>& extraTraces);
    static int hitTestLegend (juce::Point<int> p, juce::Rectangle<float> bounds, SpectrumChartTraceConfig config);
    static int hitTestLegend (juce::Point<int> p, juce::Rectangle<float> bounds);

    // The first three chips without extra traces; empty rectangles where there are fewer chips.
    static std::array<juce::Rectangle<int>, 3> getLegendChipBounds (juce::Rectangle<float> bounds,
                                                                    SpectrumChartTraceConfig config = {});

    // Whether there is anything to draw: input levels of a valid snapshot, or any extra trace with values
    // (shown or not). Output levels alone do not count.
    static bool hasChartData (const SpectrumChartSnapshot& snapshot, const std::vector<SpectrumChartExtraTrace>& extraTraces);

    // Chart geometry and trace values.
    static float frequencyToX (float frequency, juce::Rectangle<float> bounds);
    static float valueToY (float value, float low, float high, juce::Rectangle<float> bounds);
    static float defaultPointFrequency (size_t index, size_t count);
    static float highFrequencyFade (float frequency);
    static float diffTraceValue (float value, float frequency);
    static float positiveDiffTraceValue (float value, float frequency);
    // Output minus input in dB; 0 where both lie below the gate, a non-finite level counting as the floor.
    static float levelDifference (float inputDb, float outputDb);
    // A level trace's plotted value: floored, and with tilt raised 4.3 dB per octave about 1 kHz.
    static float levelTraceValue (float value, float frequency, bool tilt);
    static int legendChipWidth (const juce::String& label);

    static juce::Path buildTracePath (juce::Rectangle<float> bounds,
                                      const float* values,
                                      size_t count,
                                      const PointFrequencyFunction& binToFrequency,
                                      int style,
                                      bool tilt);
    static std::vector<SpectrumChartLegendEntry> buildLegendEntries (SpectrumChartVisibility visibility,
                                                                     juce::Colour accent,
                                                                     SpectrumChartTraceConfig config,
                                                                     const std::vector<SpectrumChartExtraTrace>& extraTraces);
    static std::vector<juce::Rectangle<int>> layoutLegendChips (juce::Rectangle<float> bounds,
                                                               const std::vector<SpectrumChartLegendEntry>& entries);

private:
    template <typename Value>
    void setConfigField (Value SpectrumChartTraceConfig::*field, Value value);

    static void paintTrace (juce::Graphics& g,
                            juce::Rectangle<float> bounds,
                            const float* values,
                            size_t count,
                            const PointFrequencyFunction& binToFrequency,
                            juce::Colour colour,
                            bool fill,
                            int style,
                            bool tilt,
                            float alpha,
                            float lineWidth);
    static void paintBuiltInDiff (juce::Graphics& g,
                                  juce::Rectangle<float> bounds,
                                  const SpectrumChartSnapshot& snapshot,
                                  size_t count,
                                  juce::Colour colour);
    static void paintLegend (juce::Graphics& g,
                             juce::Rectangle<float> bounds,
                             SpectrumChartVisibility visibility,
                             juce::Colour accent,
                             float uiScale,
                             SpectrumChartTraceConfig config,
                             const std::vector<SpectrumChartExtraTrace>& extraTraces);

    SpectrumChartSnapshot snapshot;
    SpectrumChartVisibility visibility;
    SpectrumChartTraceConfig config;
    std::vector<SpectrumChartExtraTrace> extraTraces;
    int accentRole;
    float uiScale = 1.0f;

    // The component's own copies of the data its snapshot and extra traces point at.
    std::vector<float> inputCopy;
    std::vector<float> outputCopy;
    std::vector<std::vector<float>> extraValueCopies;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumChartComponent)
};

} // namespace pellingworth::ui_pro::controls
