/*
 * Builds the fixed EULA link row. The caller's link becomes its payload, and a link row with a
 * blank payload cannot be selected.
 */
#include "ui/controls/MenuItem.h"

namespace pellingworth::ui_pro::controls
{

MenuItem makeEulaMenuItem (juce::String link)
{
    MenuItem item;
    item.id = "eula";
    item.kind = MenuItem::kindLink;
    item.label = "EULA";
    item.tooltip = "View the End User License Agreement";
    item.payload = std::move (link);
    item.section = "Legal";
    return item;
}

} // namespace pellingworth::ui_pro::controls
