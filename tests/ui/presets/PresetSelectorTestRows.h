#pragma once

#include "ui/UiTestKit.h"

#include "ui/presets/PresetBrowserLayout.h"
#include "ui/presets/PresetBrowserPopup.h"
#include "ui/presets/PresetSelector.h"

#include <vector>

namespace quorvelle_ui_test
{

using pellingworth::ui_pro::controls::PresetSelector;

inline PresetSelector::Entry makeRow (int id, juce::String name, int source = 2)
{
    PresetSelector::Entry row;
    row.id = id;
    row.name = std::move (name);
    row.source = source;
    return row;
}

// Rows "Preset 01" .. numbered by id, factory for the first four; a real owner numbers ids by list position.
inline std::vector<PresetSelector::Entry> numberedRows (int count)
{
    std::vector<PresetSelector::Entry> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back (makeRow (i, "Preset " + juce::String (i + 1).paddedLeft ('0', 2), i < 4 ? 1 : 2));
    return rows;
}

// A press and release at a local position, as the mouse delivers them.
inline void click (juce::Component& component, float x, float y)
{
    const juce::Point<float> at (x, y);
    component.mouseDown (mouseAt (component, at, at));
    component.mouseUp (mouseAt (component, at, at));
}

inline void doubleClick (juce::Component& component, float x, float y)
{
    const juce::Point<float> at (x, y);
    click (component, x, y);
    juce::Component::SafePointer<juce::Component> alive (&component); // a double click may delete it
    component.mouseDown (mouseAt (component, at, at, 2));
    component.mouseDoubleClick (mouseAt (component, at, at, 2));
    if (alive != nullptr)
        component.mouseUp (mouseAt (component, at, at, 2));
}

} // namespace quorvelle_ui_test
