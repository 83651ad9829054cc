#pragma once

#include "ui/layout/SlotBar.h"

#include <memory>

namespace pellingworth::ui_pro::layout
{

// The editor's top bar: maker logo, wordmark, centred title and subtitle, and slots for the header controls.
class HeaderBar : public SlotBar
{
public:
    HeaderBar();
    ~HeaderBar() override;

    // Each setter repaints even when the text is unchanged.
    void setWordmark (const juce::String& text);
    void setTitle (const juce::String& text);
    void setSubtitle (const juce::String& text);
    // Kept for owners that track it; the bar does not draw it.
    void setStatusText (const juce::String& text);

    const juce::String& getWordmark() const noexcept { return wordmark; }
    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getSubtitle() const noexcept { return subtitle; }
    const juce::String& getStatusText() const noexcept { return statusText; }
    bool hasLogo() const noexcept { return logo != nullptr; }

    juce::Rectangle<int> getContentBounds() const;

    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<juce::Drawable> logo;
    juce::String wordmark { "PELLINGWORTH" };
    juce::String title { "Pellingworth" };
    juce::String subtitle;
    juce::String statusText { "Default" };
};

} // namespace pellingworth::ui_pro::layout
