/*
 * Places the first four children in equal quadrants, each shrunk by kCellInset on every side; any
 * further children keep their bounds.
 */
#include "editor/QuorvelleMixCluster.h"

namespace pellingworth::quorvelle
{
QuorvelleMixCluster::QuorvelleMixCluster() = default;

QuorvelleMixCluster::~QuorvelleMixCluster() = default;

void QuorvelleMixCluster::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto halfWidth = w / 2;
    const auto halfHeight = h / 2;
    constexpr auto inset = kCellInset;
    constexpr auto gap = 2 * kCellInset;

    // An odd size gives the extra pixel to the right column or bottom row: w = 101 gives left
    // cells 42 wide at x 4 and right cells 43 wide at x 54.
    const juce::Rectangle<int> cells[] {
        { inset, inset, juce::jmax (0, halfWidth - gap), juce::jmax (0, halfHeight - gap) },
        { halfWidth + inset, inset, juce::jmax (0, w - halfWidth - gap), juce::jmax (0, halfHeight - gap) },
        { inset, halfHeight + inset, juce::jmax (0, halfWidth - gap), juce::jmax (0, h - halfHeight - gap) },
        { halfWidth + inset, halfHeight + inset, juce::jmax (0, w - halfWidth - gap), juce::jmax (0, h - halfHeight - gap) },
    };

    for (int i = 0; i < juce::jmin (getNumChildComponents(), 4); ++i)
        getChildComponent (i)->setBounds (cells[i]);
}
} // namespace pellingworth::quorvelle
