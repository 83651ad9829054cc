#pragma once

#include "ui/presets/PresetSelector.h"

namespace pellingworth::ui_pro::controls
{

// The preset browser that drops down under the strip: top bar, collections column, list, detail pane with
// the actions, status line. It keeps no state: rows, filters, selection and current preset are read from the
// owning selector at each repaint, and every user action goes back through it.
class PresetSelector::BrowserPopup : public juce::Component
{
public:
    explicit BrowserPopup (PresetSelector& ownerToUse);

    // Visible rows that are drawn (and reachable by the mouse): the list does not scroll.
    static int maxPaintedRows();
    // Index of the list row under a point, or -1 outside the list area.
    static int listRowAt (juce::Point<float> position);

    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void paintTopBar (juce::Graphics& g) const;
    void paintCollections (juce::Graphics& g) const;
    void paintList (juce::Graphics& g, const std::vector<const Entry*>& visible) const;
    void paintDetail (juce::Graphics& g, const Entry* selected) const;
    void paintTagChips (juce::Graphics& g, const juce::StringArray& tags) const;
    void paintActions (juce::Graphics& g) const;
    void paintPreview (juce::Graphics& g, bool hasSelection) const;
    void paintStatus (juce::Graphics& g, int visibleCount, const Entry* selected) const;
    int paintedRowId (int rowIndex) const;

    PresetSelector& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserPopup)
};

} // namespace pellingworth::ui_pro::controls
