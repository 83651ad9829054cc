#pragma once

#include "ui/controls/TwoZoneControl.h"

#include <functional>

namespace pellingworth::ui_pro::controls
{

// The header's copy and paste buttons for the plug-in state. A button is enabled while its action is provided
// and its predicate is absent or answers true.
class CopyPasteControl : public TwoZoneControl
{
public:
    struct Callbacks
    {
        std::function<bool()> canCopy;
        std::function<bool()> canPaste;
        std::function<void()> copy;
        std::function<void()> paste;
        std::function<juce::String()> copyDescription;
        std::function<juce::String()> pasteDescription;
    };

    CopyPasteControl();
    ~CopyPasteControl() override;

    void setCallbacks (Callbacks newCallbacks);
    void clearCallbacks();
    void refresh() override;

    void triggerCopy();
    void triggerPaste();

    bool isCopyEnabled() const noexcept { return copyEnabled; }
    bool isPasteEnabled() const noexcept { return pasteEnabled; }
    juce::String getCopyDescription() const;
    juce::String getPasteDescription() const;

    static juce::Rectangle<int> getPreferredBounds();
    juce::Rectangle<int> getCopyBounds() const;
    juce::Rectangle<int> getPasteBounds() const;

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Rectangle<int> getZoneBounds (int zone) const override;

    Callbacks callbacks;
    bool copyEnabled = false;
    bool pasteEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CopyPasteControl)
};

} // namespace pellingworth::ui_pro::controls
