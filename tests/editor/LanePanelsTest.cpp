/*
 * Checks the lane panels' layout and drawing. LanePanel's static geometry and title-font sizing
 * are tested as pure functions, then panels are rendered off screen to check repaints, the dark
 * chart well and the accent colour. LaneControlPanel is checked for knob placement in a centred
 * row, for null entries that keep their slot, and for accent roles that reach every knob. The mix
 * cluster's two-by-two grid and the caption label style are checked last. Renders are also written
 * out under a name through saveRender.
 */
#include "ui/UiTestKit.h"

#include "editor/CaptionLabelStyle.h"
#include "editor/LaneControlPanel.h"
#include "editor/LanePanel.h"
#include "editor/QuorvelleMixCluster.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <gtest/gtest.h>

using namespace pellingworth::quorvelle;
using pellingworth::ui_pro::controls::KnobControl;
using quorvelle_ui_test::renderComponent;
using quorvelle_ui_test::saveRender;

namespace
{
// Casts a plain int to the style's accent enum, so cases can give roles as the same ints the
// panels take, and returns that role's palette colour.
juce::Colour accentOf (int role)
{
    return pellingworth::ui_pro::style::accentColour (static_cast<pellingworth::ui_pro::style::AccentColorRole> (role));
}
} // namespace

TEST (LanePanel, WellGeometryFollowsHeightAndExpansion)
{
    struct Case
    {
        int w, h;
        bool expanded;
        juce::Rectangle<int> chart, control;
    };

    // The control well starts 18 below the chart well's bottom: 18 + 193 + 18 = 229. Unexpanded,
    // the chart well stops at 196 and a taller panel gives the rest to the control well (704 high
    // gives 454). Expanded, the chart takes 549. At 78 high no control well fits, so it is empty.
    // At width 100 the chart width clamps to 0 rather than going negative.
    const Case cases[] {
        { 1368, 348, false, { 148, 18, 1202, 193 }, { 148, 229, 1202, 101 } },  // one row of the unlinked layout
        { 1368, 704, true, { 148, 18, 1202, 549 }, { 148, 585, 1202, 101 } },   // linked: one lane spans both rows
        { 1368, 704, false, { 148, 18, 1202, 196 }, { 148, 232, 1202, 454 } },  // the limit holds unless expanded
        { 1368, 156, false, { 148, 18, 1202, 1 }, { 148, 37, 1202, 101 } },
        { 1368, 351, false, { 148, 18, 1202, 196 }, { 148, 232, 1202, 101 } },
        { 1368, 78, false, { 148, 18, 1202, 0 }, {} },                          // too short for a control well
        { 100, 40, false, { 148, 18, 0, 0 }, {} },
    };

    for (const auto& c : cases)
    {
        // geometry is static, so no component or bounds are needed to check the layout.
        const auto g = LanePanel::geometry (c.w, c.h, c.expanded);
        EXPECT_EQ (g.chartWell, c.chart) << c.w << "x" << c.h;
        EXPECT_EQ (g.controlWell, c.control) << c.w << "x" << c.h;
    }
}

TEST (LanePanel, TitleShrinksToFitButNotBelowEighteen)
{
    // Rounds the measured width up to whole pixels before it is compared with the 92-pixel limit.
    const auto widthAt = [] (const juce::String& title, float height)
    {
        return std::ceil (pellingworth::ui_pro::style::makeFont (height, pellingworth::ui_pro::style::FontStyle::bold).getStringWidthFloat (title));
    };

    // A one-letter title fits at the 28 ceiling.
    EXPECT_EQ (LanePanel::titleFontHeight ("L"), 28.0f);

    for (const juce::String title : { "LEFT", "RIGHT", "STEREO", "MID", "SIDE", "LEFTRIGHT" })
    {
        const auto height = LanePanel::titleFontHeight (title);
        EXPECT_GE (height, 18.0f) << title;
        // The fit is checked only above the 18 floor, because a title clamped to 18 may still
        // overflow.
        if (height > 18.0f)
        {
            EXPECT_LE (widthAt (title, height), 92.0f) << title; // it fits ...
        }
        // Checks that the height is the largest that fits: one point more must overflow, unless
        // the height is already at the 28 ceiling.
        if (height < 28.0f)
        {
            EXPECT_GT (widthAt (title, height + 1.0f), 92.0f) << title; // ... at the largest height that does
        }
    }

    // A title that cannot fit even at the floor is clamped to 18, not shrunk further.
    EXPECT_EQ (LanePanel::titleFontHeight ("A TITLE FAR TOO LONG FOR THE STRIP"), 18.0f);
}

TEST (LanePanel, SettersRepaintOnlyOnChange)
{
    LanePanel panel ("LEFT", 3);
    panel.setBounds (0, 0, 1368, 348);
    const auto before = renderComponent (panel);

    // Each setter is given the value the panel already holds, so the render must stay
    // pixel-identical.
    panel.setTitle ("LEFT");
    panel.setAccentRole (3);
    panel.setExpanded (false);
    EXPECT_TRUE (quorvelle_ui_test::imagesEqual (before, renderComponent (panel)));

    // A real change must show: the getter reports the new role and its colour appears in the
    // render.
    panel.setAccentRole (6);
    EXPECT_EQ (panel.getAccentRole(), 6);
    const auto recoloured = renderComponent (panel);
    EXPECT_FALSE (quorvelle_ui_test::imagesEqual (before, recoloured));
    EXPECT_TRUE (quorvelle_ui_test::containsColour (recoloured, accentOf (6), 2));
}

TEST (LanePanel, RendersBothRowHeights)
{
    const struct
    {
        const char* name;
        const char* title;
        int role, height;
        bool expanded;
    } renders[] { { "lane-panel-left", "LEFT", 3, 348, false },
                  { "lane-panel-stereo-expanded", "STEREO", 16, 704, true },
                  { "lane-panel-fallback-accent", "MID", 0, 348, false } };

    for (const auto& r : renders)
    {
        LanePanel panel (r.title, r.role);
        panel.setExpanded (r.expanded);
        panel.setBounds (0, 0, 1368, r.height);
        const auto image = renderComponent (panel);
        saveRender (r.name, image);

        // The chart well's dark face sits where the geometry says, the title strip keeps the panel face.
        const auto well = LanePanel::geometry (1368, r.height, r.expanded).chartWell;
        // Brightness under 0.06 at the well's centre shows that the dark face is drawn there.
        EXPECT_LT (juce::Colour (quorvelle_ui_test::argbAt (image, well.getCentreX(), well.getCentreY())).getBrightness(), 0.06f);
        // Role 0 in the fallback case must still draw accentOf(0).
        EXPECT_TRUE (quorvelle_ui_test::containsColour (image, accentOf (r.role), 2)) << r.name;
    }
}

TEST (LaneControlPanel, KnobsSitInACentredRowBelowTheCaption)
{
    struct Case
    {
        int width, knobCount;
        std::vector<int> xs;
    };

    // Knobs are 80 wide and 92 apart, which is 80 plus a 12 gap, and the row is centred. For two
    // knobs in 396 the row spans 80 + 12 + 80 = 172, so x = (396 - 172) / 2 = 112. For three knobs
    // in 398 the row spans 264, so x = 67.
    const Case cases[] {
        { 396, 1, { 158 } },
        { 396, 2, { 112, 204 } },
        { 398, 3, { 67, 159, 251 } },
    };

    for (const auto& c : cases)
    {
        // owned is declared before panel, so the knobs are destroyed after the panel that holds
        // raw pointers to them.
        std::vector<std::unique_ptr<KnobControl>> owned;
        std::vector<KnobControl*> knobs;

        for (int i = 0; i < c.knobCount; ++i)
            knobs.push_back (owned.emplace_back (std::make_unique<KnobControl>()).get());

        LaneControlPanel panel ("MOTION", 4, knobs);
        panel.setBounds (0, 0, c.width, 128);

        for (size_t i = 0; i < knobs.size(); ++i)
        {
            // y 36 and height 92 fill the 128-high panel to its bottom, leaving the top 36 for the
            // caption.
            EXPECT_EQ (knobs[i]->getBounds(), juce::Rectangle<int> (c.xs[i], 36, 80, 92)) << c.knobCount << " knobs, knob " << i;
            EXPECT_EQ (knobs[i]->getParentComponent(), &panel);
            EXPECT_EQ (knobs[i]->getAccentRole(), 4);
        }
    }
}

TEST (LaneControlPanel, NullEntriesKeepTheirPlaceAndRolesReachEveryKnob)
{
    KnobControl first, third;
    // The null middle slot still takes a position, so the third knob lands at the three-knob x of
    // 251, and only the two real knobs become children.
    LaneControlPanel panel ("COLOR", 3, { &first, nullptr, &third });
    panel.setBounds (0, 0, 398, 128);
    EXPECT_EQ (first.getX(), 67);
    EXPECT_EQ (third.getX(), 251);
    EXPECT_EQ (panel.getNumChildComponents(), 2);

    // A role set after construction is pushed to every knob present.
    panel.setAccentRole (9);
    EXPECT_EQ (first.getAccentRole(), 9);
    EXPECT_EQ (third.getAccentRole(), 9);

    // An empty knob list still gives a panel that draws its caption.
    LaneControlPanel empty ("LEVEL", 2, {});
    empty.setBounds (0, 0, 396, 128);
    const auto image = renderComponent (empty);
    saveRender ("lane-control-panel-empty", image);
    EXPECT_TRUE (quorvelle_ui_test::containsColour (image, accentOf (2), 2)); // the caption is drawn
}

TEST (LaneControlPanel, RendersAGroupOfKnobs)
{
    KnobControl drift, ripple, hash;
    drift.setLabel ("DRIFT");
    ripple.setLabel ("RIPPLE");
    hash.setLabel ("HASH");
    LaneControlPanel panel ("MOTION", 4, { &drift, &ripple, &hash });
    panel.setBounds (0, 0, 398, 128);
    saveRender ("lane-control-panel-motion", renderComponent (panel));
}

TEST (QuorvelleMixCluster, FourKnobsInATwoByTwoGrid)
{
    QuorvelleMixCluster cluster;
    KnobControl knobs[4];

    // The knobs are added as children in order; each case checks the cell the cluster gave each of
    // them.
    for (auto& knob : knobs)
        cluster.addAndMakeVisible (knob);

    struct Case
    {
        int w, h;
        juce::Rectangle<int> cells[4];
    };

    // At 240x200 each cell is 112x92, with a 4 margin and an 8 gap (4 + 112 + 8 = 124). An odd
    // extra pixel goes to the second column and row. At 6x6 the cells shrink to zero size but keep
    // their origins of 4 and 7.
    const Case cases[] {
        { 240, 200, { { 4, 4, 112, 92 }, { 124, 4, 112, 92 }, { 4, 104, 112, 92 }, { 124, 104, 112, 92 } } },
        { 241, 201, { { 4, 4, 112, 92 }, { 124, 4, 113, 92 }, { 4, 104, 112, 93 }, { 124, 104, 113, 93 } } },
        { 6, 6, { { 4, 4, 0, 0 }, { 7, 4, 0, 0 }, { 4, 7, 0, 0 }, { 7, 7, 0, 0 } } },
    };

    for (const auto& c : cases)
    {
        cluster.setBounds (0, 0, c.w, c.h);

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (knobs[i].getBounds(), c.cells[i]) << c.w << "x" << c.h << " cell " << i;
    }
}

TEST (CaptionLabelStyle, CentredBoldAndTransparentToTheMouse)
{
    juce::Label label;
    label.setBorderSize ({ 3, 3, 3, 3 });
    styleCaptionLabel (label, "ENABLED");
    EXPECT_EQ (label.getText(), "ENABLED");
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (label.getBorderSize(), juce::BorderSize<int>());
    EXPECT_EQ (label.getFont().getHeight(), 11.0f);
    EXPECT_TRUE (label.getFont().isBold());
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xfff2f4f6));

    // Both flags start true, so the call has to write false into each of them.
    bool self = true, children = true;
    label.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}
