#pragma once

#include "ui/controls/DropDownButton.h"

#include <array>
#include <functional>
#include <memory>

namespace pellingworth::ui_pro::controls
{

// Footer readout of the oversampling factor ("OS:" and e.g. 2x). With a full callback block it also offers a
// list of the four engine modes above itself; with a fixed factor or mode it is a plain readout.
class OversamplingControl : public DropDownButton
{
public:
    struct Callbacks
    {
        std::function<int()> getMode;
        std::function<void (int)> onModeSelected;
        std::function<bool()> isEnabled; // empty: enabled
    };

    class Popup : public DropDownPopup
    {
    public:
        explicit Popup (OversamplingControl& owner);

        void mouseUp (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

        juce::Rectangle<int> getRowBounds (int row) const;

    private:
        int rowAt (juce::Point<int> position) const override;
        void closeList() override;
        void paintRow (juce::Graphics& g, juce::Rectangle<int> row, int rowMode, bool hovered) const;

        OversamplingControl& owner;
    };

    static constexpr int kModeCount = 4;

    OversamplingControl();
    // Closes an open list without calling onPopupClosed: the owner is being torn down.
    ~OversamplingControl() override;

    void setCallbacks (Callbacks newCallbacks);
    void clearCallbacks();
    void refresh();
    // Shows a fixed factor (below 2 reads 1x) and gives up the list.
    void setMaximumFactor (int factor);
    // Shows a fixed mode's factor and gives up the list.
    void setFixedMode (int newMode);

    bool selectMode (int newMode);
    Popup* getPopup() const noexcept { return static_cast<Popup*> (getPopupComponent()); }

    int getMode() const noexcept { return mode; }
    int getShownFactor() const;
    juce::String getValueText() const;
    juce::String getDescription() const;
    bool isInteractive() const;
    // The list box in the coordinates of the component the list is laid over.
    juce::Rectangle<int> getPopupBounds() const;
    static std::array<int, kModeCount> getDisplayModes();

    static juce::String getModeName (int mode);
    static int getModeFactor (int mode);
    static juce::String getRowLabel (int mode);

    void paint (juce::Graphics& g) override;

private:
    bool canOpenPopup() override;
    std::unique_ptr<DropDownPopup> createPopup() override;
    // The footer bar's parent, so the list can rise above the bar.
    juce::Component& getDefaultPopupHost() const override;
    // The choice made in the list: the owner hears it first, then the control shows it and closes the list.
    void applyChoice (int newMode);

    Callbacks callbacks;
    int mode = 1;
    int factor = 2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OversamplingControl)
};

} // namespace pellingworth::ui_pro::controls
