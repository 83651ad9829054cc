/*
 * Checks the header menu's rows and what choosing each one does. describe turns each MenuItem into
 * one pipe-separated line and expects every row to be enabled, unticked and not destructive.
 * withLinks builds product info with each of the three links present or empty. The first test
 * compares all eight link combinations with the expected rows. The second calls handleItem on
 * every row with a recording opener and checks which handler ran and which link was opened.
 */
#include "editor/HeaderMenu.h"
#include "support/RecordingLinkOpener.h"

#include <gtest/gtest.h>

using namespace pellingworth::quorvelle;
using pellingworth::ui_pro::controls::MenuItem;

namespace
{
// id, kind, label, tooltip, payload, section of every row, one line each.
juce::StringArray describe (const std::vector<MenuItem>& items)
{
    juce::StringArray rows;
    for (const auto& item : items)
    {
        EXPECT_TRUE (item.enabled) << item.id;
        EXPECT_FALSE (item.ticked) << item.id;
        EXPECT_FALSE (item.destructive) << item.id;
        // kind is written as its integer. The expected rows use 0 for actions, 1 for links, 3 for
        // separators and 5 for the about row.
        rows.add (item.id + "|" + juce::String (item.kind) + "|" + item.label + "|" + item.tooltip + "|" + item.payload + "|" + item.section);
    }
    return rows;
}

ProductInfo withLinks (bool quickStart, bool manual, bool website)
{
    auto product = defaultProductInfo();
    product.name = "Quorvelle";
    product.version = "1.2.0";
    // An empty URL stands for a missing link, and its row must vanish from the menu.
    product.quickStartUrl = quickStart ? "https://pellingworth.example/qs" : "";
    product.userManualUrl = manual ? "https://pellingworth.example/manual" : "";
    product.websiteUrl = website ? "https://pellingworth.example/" : "";
    return product;
}
} // namespace

TEST (HeaderMenu, ItemsWithAndWithoutEachLink)
{
    // Only the reset and EULA rows carry a section.
    const juce::String reset = "reset|0|Reset to Init|Restore all parameters to defaults.||Preset";
    const juce::String separator = "sep_reset|3||||";
    const juce::String quickStart = "quickstart|1|Quick Start|Get up and running in minutes|https://pellingworth.example/qs|";
    const juce::String manual = "manual|1|User Manual|Full reference for every control|https://pellingworth.example/manual|";
    const juce::String support = "support|0|Support...|Diagnostics + contact info||";
    const juce::String website = "website|1|Pellingworth Website|Open pellingworth.example|https://pellingworth.example/|";
    const juce::String tail[] = { "sep1|3||||", "eula|1|EULA|View the End User License Agreement|https://pellingworth.example/en/eula|Legal",
                                  "about|5|About Quorvelle|Version 1.2.0||" };

    // Bit 1 is quick start, bit 2 is the manual and bit 4 is the website. Mask 5 expects quick
    // start and website rows but no manual row. Reset, support and the tail appear in every case.
    for (int mask = 0; mask < 8; ++mask)
    {
        const bool q = (mask & 1) != 0, m = (mask & 2) != 0, w = (mask & 4) != 0;
        juce::StringArray expected { reset, separator };
        if (q)
            expected.add (quickStart);
        if (m)
            expected.add (manual);
        expected.add (support);
        if (w)
            expected.add (website);
        for (const auto& row : tail)
            expected.add (row);

        // Joining the rows into one string makes a failure show the whole list in order.
        EXPECT_EQ (describe (HeaderMenu::buildItems (withLinks (q, m, w))).joinIntoString ("\n"), expected.joinIntoString ("\n")) << "links " << mask;
    }
}

TEST (HeaderMenu, EachChoice)
{
    quorvelle_test::RecordingLinkOpener opener;
    HeaderMenu menu (opener);
    juce::StringArray actions;
    menu.onReset = [&actions] { actions.add ("reset"); };
    menu.onSupport = [&actions] { actions.add ("support"); };

    struct Case
    {
        const char* id;
        const char* action; // "" for none
        const char* link;   // "" for none
    };
    const Case cases[] = {
        { "reset", "reset", "" },
        { "sep_reset", "", "" },
        { "quickstart", "", "https://pellingworth.example/qs" },
        { "manual", "", "https://pellingworth.example/manual" },
        { "support", "support", "" },
        { "website", "", "https://pellingworth.example/" },
        { "sep1", "", "" },
        { "eula", "", "https://pellingworth.example/en/eula" },
        { "about", "", "" },
    };

    const auto items = HeaderMenu::buildItems (withLinks (true, true, true));
    // With all three links present the menu has nine rows, matching the cases one for one.
    ASSERT_EQ (items.size(), std::size (cases));

    for (size_t i = 0; i < items.size(); ++i)
    {
        actions.clear();
        opener.links.clear();
        ASSERT_EQ (items[i].id, cases[i].id);
        // handleItem returns false for every row here, including the ones that do something.
        EXPECT_FALSE (menu.handleItem (items[i])) << cases[i].id;
        EXPECT_EQ (actions.joinIntoString (","), cases[i].action) << cases[i].id;
        EXPECT_EQ (opener.links.joinIntoString (","), cases[i].link) << cases[i].id;
        // No row opens a folder.
        EXPECT_TRUE (opener.folders.isEmpty());
    }

    // A link row without a link opens nothing; without handlers the actions do nothing.
    auto empty = items[2];
    // items[2] is the quick start row. With its payload cleared it must open nothing.
    empty.payload = {};
    opener.links.clear();
    EXPECT_FALSE (menu.handleItem (empty));
    EXPECT_TRUE (opener.links.isEmpty());

    // A menu with no onReset or onSupport set must still handle the reset and support rows (items
    // 0 and 4) and return false.
    HeaderMenu bare (opener);
    EXPECT_FALSE (bare.handleItem (items[0]));
    EXPECT_FALSE (bare.handleItem (items[4]));
}
