/*
 * Builds the header menu's rows as plain MenuItem values and carries out a chosen row by its id.
 * The reset and support rows call the owner's callbacks when they are set, and a link row with a
 * payload goes to the link opener. buildItems is static and reads only the product info, so the
 * rows can be built before any HeaderMenu exists; handleItem needs the opener given at
 * construction.
 */
#include "editor/HeaderMenu.h"

#include "editor/MakerContacts.h"

namespace pellingworth::quorvelle
{
namespace
{
using ui_pro::controls::MenuItem;

// The id and kind are required; the text fields default to empty, which separators use as they
// stand.
MenuItem makeItem (const char* id, int kind, juce::String label = {}, juce::String tooltip = {}, juce::String payload = {},
                   juce::String section = {})
{
    MenuItem item;
    item.id = id;
    item.kind = kind;
    item.label = std::move (label);
    item.tooltip = std::move (tooltip);
    item.payload = std::move (payload);
    item.section = std::move (section);
    return item;
}

// A link row is added only when the product supplies an address. For example, an empty
// quickStartUrl drops the Quick Start row, and the rows after it keep their order.
void addLinkIfSet (std::vector<MenuItem>& items, const char* id, const char* label, const juce::String& tooltip, const juce::String& link)
{
    if (link.isNotEmpty())
        items.push_back (makeItem (id, MenuItem::kindLink, label, tooltip, link));
}
} // namespace

HeaderMenu::HeaderMenu (platform::LinkOpener& opener) : linkOpener (opener) {}

std::vector<MenuItem> HeaderMenu::buildItems (const ProductInfo& product)
{
    std::vector<MenuItem> items;
    items.push_back (makeItem ("reset", MenuItem::kindAction, "Reset to Init", "Restore all parameters to defaults.", {}, "Preset"));
    items.push_back (makeItem ("sep_reset", MenuItem::kindSeparator));
    addLinkIfSet (items, "quickstart", "Quick Start", "Get up and running in minutes", product.quickStartUrl);
    addLinkIfSet (items, "manual", "User Manual", "Full reference for every control", product.userManualUrl);
    items.push_back (makeItem ("support", MenuItem::kindAction, "Support...", "Diagnostics + contact info"));
    addLinkIfSet (items, "website", "Pellingworth Website", juce::String ("Open ") + kMakerWebDomain, product.websiteUrl);
    items.push_back (makeItem ("sep1", MenuItem::kindSeparator));
    items.push_back (ui_pro::controls::makeEulaMenuItem (kLicenceAgreementUrl));
    items.push_back (makeItem ("about", MenuItem::kindInformation, "About " + product.name, "Version " + product.version));
    return items;
}

bool HeaderMenu::handleItem (const MenuItem& item)
{
    // The id is tested before the kind, so the reset and support rows never reach the link branch.
    // A link row with an empty payload does nothing.
    if (item.id == "reset")
    {
        if (onReset != nullptr)
            onReset();
    }
    else if (item.id == "support")
    {
        if (onSupport != nullptr)
            onSupport();
    }
    else if (item.kind == MenuItem::kindLink && item.payload.isNotEmpty())
    {
        linkOpener.openLink (item.payload);
    }

    return false;
}
} // namespace pellingworth::quorvelle
