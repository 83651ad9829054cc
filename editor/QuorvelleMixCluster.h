#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellingworth::quorvelle
{
/** The four mix knobs (character, region, stereo, mismatch) in a 2 x 2 grid inside the GLOBAL panel.
    It draws nothing; the knobs are the editor's, added as children in that order. */
class QuorvelleMixCluster : public juce::Component
{
public:
    static constexpr int kCellInset = 4;

    QuorvelleMixCluster();
    ~QuorvelleMixCluster() override;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvelleMixCluster)
};
} // namespace pellingworth::quorvelle
