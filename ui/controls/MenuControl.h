#pragma once

#include "ui/controls/DropDownButton.h"
#include "ui/controls/MenuItem.h"

#include <functional>
#include <memory>
#include <vector>

namespace pellingworth::ui_pro::controls
{

// The header's menu button (three bars) with its own drop-down list. A click on an enabled row hands that row to
// onItemChosen, whose answer keeps the list open (true) or closes it (false). The list is laid over the host its
// owner names (setPopupHost), else over the enclosing plug-in editor, and shares that host's scaling; rows are not
// scrolled.
class MenuControl : public DropDownButton
{
public:
    class Popup : public DropDownPopup
    {
    public:
        explicit Popup (MenuControl& owner);

        void mouseUp (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

    private:
        int rowAt (juce::Point<int> position) const override;
        void closeList() override;
        void paintRow (juce::Graphics& g, const MenuItem& item, juce::Rectangle<int> row, bool highlighted) const;

        MenuControl& owner;
    };

    std::function<bool (const MenuItem&)> onItemChosen;

    MenuControl();
    // Closes an open list without calling onPopupClosed: the owner is being torn down.
    ~MenuControl() override;

    // Trims the labels; an action, link, toggle or information row left blank reads "Untitled".
    void setItems (std::vector<MenuItem> newItems);
    const std::vector<MenuItem>& getItems() const noexcept { return items; }

    void setScale (float newScale);
    float getScale() const noexcept { return scale; }

    Popup* getPopup() const noexcept { return static_cast<Popup*> (getPopupComponent()); }

    bool selectIndex (int index);
    bool selectById (const juce::String& itemId);
    static bool isSelectable (const MenuItem& item);

    // The list box in the coordinates of the component the list is laid over.
    juce::Rectangle<int> getPopupBounds() const;
    int getRowHeight (const MenuItem& item) const;
    int getContentHeight() const;

    void paint (juce::Graphics& g) override;

private:
    bool canOpenPopup() override;
    std::unique_ptr<DropDownPopup> createPopup() override;
    // The enclosing plug-in editor, inside its scale transform; else the top-level component.
    juce::Component& getDefaultPopupHost() const override;
    int scaled (float designValue) const;

    std::vector<MenuItem> items;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuControl)
};

} // namespace pellingworth::ui_pro::controls
