/*
 * Declares the undo and redo control, whose enabled state comes entirely from the callbacks the
 * owner installs.
 */
#pragma once

#include "ui/controls/TwoZoneControl.h"

#include <functional>

namespace pellingworth::ui_pro::controls
{

// The header's undo and redo arrows. A button is enabled only while its predicate is provided and answers true.
class UndoRedoControl : public TwoZoneControl
{
public:
    struct Callbacks
    {
        // Polled on every refresh(); the cached flag changes only then, not when the history
        // changes.
        std::function<bool()> canUndo;
        std::function<bool()> canRedo;
        // Runs only when the matching flag is still true after a fresh refresh().
        std::function<void()> undo;
        std::function<void()> redo;
        // Read on demand by the description getters; when unset, the getter returns an empty
        // string.
        std::function<juce::String()> undoDescription;
        std::function<juce::String()> redoDescription;
    };

    UndoRedoControl();
    ~UndoRedoControl() override;

    void setCallbacks (Callbacks newCallbacks);
    void clearCallbacks();
    void refresh() override;

    void triggerUndo();
    void triggerRedo();

    bool isUndoEnabled() const noexcept { return undoEnabled; }
    bool isRedoEnabled() const noexcept { return redoEnabled; }
    juce::String getUndoDescription() const;
    juce::String getRedoDescription() const;

    juce::Rectangle<int> getUndoBounds() const;
    juce::Rectangle<int> getRedoBounds() const;
    juce::Rectangle<int> getControlBounds() const;

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Rectangle<int> getZoneBounds (int zone) const override;

    Callbacks callbacks;
    // Both start false and change only in refresh().
    bool undoEnabled = false;
    bool redoEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoRedoControl)
};

} // namespace pellingworth::ui_pro::controls
