#pragma once

#include "editor/ProductInfo.h"
#include "platform/LinkOpener.h"
#include "ui/controls/MenuItem.h"

#include <functional>
#include <vector>

namespace pellingworth::quorvelle
{
/** The header menu's rows and what choosing each one does: reset to Init, the quick-start guide, the user
    manual, the support panel, the maker's website, the licence agreement and an about row. Links go to the
    desktop through the opener. Message thread only. */
class HeaderMenu
{
public:
    explicit HeaderMenu (platform::LinkOpener& linkOpener);

    std::function<void()> onReset;
    std::function<void()> onSupport;

    /** The rows for this product; a link row whose link is empty is left out. */
    static std::vector<ui_pro::controls::MenuItem> buildItems (const ProductInfo& product);

    /** Carries out the chosen row. Always false, so the menu closes. */
    bool handleItem (const ui_pro::controls::MenuItem& item);

private:
    platform::LinkOpener& linkOpener;
};
} // namespace pellingworth::quorvelle
