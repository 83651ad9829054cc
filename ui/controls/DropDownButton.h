#pragma once

#include "ui/controls/DropDownPopup.h"

#include <functional>
#include <memory>

namespace pellingworth::ui_pro::controls
{

// Base of the controls that open a drop-down list: a click toggles the list, which is laid over a host component
// the control chooses. Callbacks run on copies while this control is watched, so the owner may rebuild or delete
// the control from inside them; destroying a control with its list open frees the list and calls nothing.
class DropDownButton : public juce::Component
{
public:
    std::function<void()> onPopupOpened;
    std::function<void()> onPopupClosed;

    ~DropDownButton() override;

    void setPopupOpen (bool shouldBeOpen);
    void openPopup();
    void closePopup();
    void togglePopup();
    bool isPopupOpen() const noexcept { return open; }
    bool isHovered() const noexcept { return hovered; }

    // The component the list is laid over from its next opening; null lets the control choose. An owner that
    // scales its content with a transform names that content, so the list is drawn at the content's scale.
    void setPopupHost (juce::Component* host);

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

protected:
    // Whether the list may open now; a refusal also closes a list that is open.
    virtual bool canOpenPopup() = 0;
    virtual std::unique_ptr<DropDownPopup> createPopup() = 0;
    // The component the list is laid over when the owner has named none.
    virtual juce::Component& getDefaultPopupHost() const = 0;
    juce::Component& getPopupHost() const;

    DropDownPopup* getPopupComponent() const noexcept { return popup.get(); }
    void repaintPopup();
    // Frees the list without notifying anyone (for destructors: the owner is being torn down).
    void discardPopup();
    // A list box of the given size placed against this control in the host's coordinates; without a parent the
    // design canvas stands in for the host.
    juce::Rectangle<int> placeListBox (int width, int height, int margin, int gap, bool above) const;

private:
    std::unique_ptr<DropDownPopup> popup;
    juce::Component::SafePointer<juce::Component> popupHost;
    bool open = false;
    bool hovered = false;
};

} // namespace pellingworth::ui_pro::controls
