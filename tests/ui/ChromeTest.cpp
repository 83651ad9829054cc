/*
 * Tests the chrome components: slot placement and insets in the header and footer bars, and how
 * each piece renders. The renders come from renderComponent and are checked at chosen pixels,
 * either exactly or within a colour distance. The coordinates follow the fixed design layout, so
 * moving a drawn element means updating them here.
 */
#include "UiTestKit.h"

#include "ui/chrome/MakerLogoSvg.h"
#include "ui/chrome/ResizeHandleLookAndFeel.h"
#include "ui/layout/FooterBar.h"
#include "ui/layout/HeaderBar.h"
#include "ui/primitives/RootBackground.h"
#include "ui/primitives/SectionTitle.h"
#include "ui/primitives/SidePanel.h"

#include <gtest/gtest.h>

namespace ui = pellingworth::ui_pro;
using namespace quorvelle_ui_test;

namespace
{

// Run on both bar types: setting a slot again moves a component rather than adding a second slot,
// and removing or clearing slots detaches only slotted components, never a child added directly.
template <typename Bar>
void checkSlotMechanism()
{
    Bar bar;
    bar.setBounds (0, 0, 800, 60);
    juce::Component first, second, stranger;
    bar.addAndMakeVisible (stranger);

    bar.setSlot (&first, { 10, 5, 100, 30 });
    bar.setSlot (&second, { 200, 5, 50, 30 });
    // The same component again: the count stays 2 and the newer rectangle wins.
    bar.setSlot (&first, { 20, 6, 90, 28 });
    EXPECT_EQ (bar.getNumSlots(), 2);
    EXPECT_EQ (bar.getSlotBounds (&first), juce::Rectangle<int> (20, 6, 90, 28));
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (20, 6, 90, 28));
    EXPECT_EQ (first.getParentComponent(), &bar);
    EXPECT_TRUE (first.isVisible());

    bar.removeSlot (&stranger); // not in a slot: stays a child
    EXPECT_EQ (stranger.getParentComponent(), &bar);
    EXPECT_EQ (bar.getSlotBounds (&stranger), juce::Rectangle<int>());

    // Shrinking from 800 x 60 to 400 x 30 leaves second at exactly 200, 5, 50, 30.
    bar.setBounds (0, 0, 400, 30); // rectangles are design pixels, never scaled by the bar
    EXPECT_EQ (second.getBounds(), juce::Rectangle<int> (200, 5, 50, 30));

    bar.removeSlot (&first);
    EXPECT_EQ (bar.getNumSlots(), 1);
    EXPECT_EQ (first.getParentComponent(), nullptr);

    // Only second is still slotted, so only it is detached; stranger stays.
    bar.clearSlots();
    EXPECT_EQ (bar.getNumSlots(), 0);
    EXPECT_EQ (second.getParentComponent(), nullptr);
    EXPECT_EQ (stranger.getParentComponent(), &bar);
}

TEST (Bars, SlotMechanism)
{
    checkSlotMechanism<ui::layout::HeaderBar>();
    checkSlotMechanism<ui::layout::FooterBar>();
}

// The header loses 30 at each side and 12 at top and bottom (1672 x 68 gives 1612 x 44). The
// footer loses 12 and 6 in its own coordinates whatever its position, and a bar narrower than its
// insets gives width 0.
TEST (Bars, ContentBoundsUseInsets)
{
    ui::layout::HeaderBar header;
    header.setBounds (0, 0, 1672, 68);
    EXPECT_EQ (header.getContentBounds(), juce::Rectangle<int> (30, 12, 1612, 44));

    ui::layout::FooterBar footer;
    footer.setBounds (12, 883, 1648, 56);
    EXPECT_EQ (footer.getContentBounds(), juce::Rectangle<int> (12, 6, 1624, 44));
    footer.setBounds (0, 0, 10, 4);
    EXPECT_EQ (footer.getContentBounds().getWidth(), 0);

    // The root background is opaque and insets 12 on every side: 200 x 100 gives 176 x 76.
    ui::primitives::RootBackground root;
    root.setBounds (0, 0, 200, 100);
    EXPECT_TRUE (root.isOpaque());
    EXPECT_EQ (root.getContentBounds(), juce::Rectangle<int> (12, 12, 176, 76));
}

TEST (HeaderBar, DrawsLogoAndTexts)
{
    ui::layout::HeaderBar header;
    header.setBounds (0, 0, 1672, 68);
    header.setTitle ("Quorvelle");
    header.setSubtitle ("Mains hum generator / FX");
    header.setStatusText ("Init");
    EXPECT_TRUE (header.hasLogo());
    EXPECT_EQ (header.getStatusText(), "Init");
    EXPECT_EQ (header.getWordmark(), "PELLINGWORTH");

    const auto image = renderComponent (header);
    saveRender ("header-bar", image);
    saveRender ("header-bar-2x", renderComponent (header, 2.0f));

    // The logo's orange ring sits in its 30 x 30 box at x 29.
    bool foundOrange = false;
    // Rows 19 to 48 cover the box vertically; the search stops at the first pixel within distance
    // 40 of the orange.
    for (int y = 19; y < 49 && ! foundOrange; ++y)
        for (int x = 29; x < 59 && ! foundOrange; ++x)
            foundOrange = channelDistance (image.getPixelAt (x, y), juce::Colour (0xfff67f2d)) < 40;
    EXPECT_TRUE (foundOrange);

    // Title text is bright near the centre column; nothing but the base where no text goes.
    bool foundTitle = false;
    // Columns 700 to 971 centre on 836, the middle of the 1672-wide header.
    for (int x = 700; x < 972 && ! foundTitle; ++x)
        foundTitle = image.getPixelAt (x, 24).getBrightness() > 0.8f;
    EXPECT_TRUE (foundTitle);
}

TEST (HeaderBar, NarrowHeaderCentresTitleAroundItsMiddle)
{
    ui::layout::HeaderBar header;
    header.setBounds (0, 0, 300, 68);
    header.setTitle ("Q");
    header.setWordmark ({});
    const auto image = renderComponent (header);
    saveRender ("header-bar-narrow", image);

    // Inverted starting bounds make the ASSERT fail when no bright pixel lies right of the logo.
    int minX = 300, maxX = -1;
    for (int y = 10; y < 38; ++y)
        for (int x = 0; x < 300; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.8f && x > 64) // right of the logo
            {
                minX = std::min (minX, x);
                maxX = std::max (maxX, x);
            }
    ASSERT_GE (maxX, minX);
    // The title's midpoint must lie within 4 pixels of 150, half the 300-pixel width, with no
    // wordmark drawn.
    EXPECT_NEAR ((minX + maxX) / 2.0, 150.0, 4.0);
}

TEST (FooterBar, Renders)
{
    ui::layout::FooterBar footer;
    footer.setBounds (0, 0, 1648, 56);
    const auto image = renderComponent (footer);
    saveRender ("footer-bar", image);
    EXPECT_EQ (argbAt (image, 800, 0), 0xff252d34u); // the border is drawn last, over the top rule
    EXPECT_EQ (argbAt (image, 0, 28), 0xff252d34u);
}

TEST (RootBackground, Renders)
{
    ui::primitives::RootBackground root;
    root.setBounds (0, 0, 836, 476);
    const auto image = renderComponent (root);
    saveRender ("root-background", image);
    EXPECT_EQ (argbAt (image, 0, 0), 0xff050708u); // corner outside the rounded panel
    // The centre of 836 x 476 lies inside the panel and is fully opaque.
    EXPECT_EQ (image.getPixelAt (418, 200).getAlpha(), 255);
}

TEST (SectionTitle, RuleSitsAboveBottomBand)
{
    struct Case
    {
        int height;
        int ruleY;
    };
    // At height 4 the rule lands on row 0 and at 24 on row 18, with black below it in both; the
    // title takes no clicks itself or for its children.
    for (const auto c : { Case { 4, 0 }, Case { 24, 18 } })
    {
        ui::primitives::SectionTitle title ("GLOBAL");
        title.setBounds (0, 0, 120, c.height);
        bool clicksOnSelf = true, clicksOnChildren = true;
        title.getInterceptsMouseClicks (clicksOnSelf, clicksOnChildren);
        EXPECT_FALSE (clicksOnSelf || clicksOnChildren);
        const auto image = renderComponent (title);
        EXPECT_EQ (argbAt (image, 60, c.ruleY), 0xff3a4650u) << c.height;
        EXPECT_EQ (argbAt (image, 60, c.ruleY + 1), 0xff000000u) << c.height;
        if (c.height == 24)
            saveRender ("section-title", renderComponent (title, 2.0f));
    }
}

TEST (SidePanel, DividerOnlyWhenPlaced)
{
    auto render = [] (int x, int top, int bottom)
    {
        ui::primitives::SidePanel panel;
        panel.setBounds (0, 0, 120, 80);
        panel.setDivider (x, top, bottom);
        return renderComponent (panel);
    };
    const auto plain = render (-1, 0, 0);
    const auto divided = render (60, 10, 70);
    saveRender ("side-panel", divided);

    // A negative x or an empty span (top equal to bottom) draws no divider.
    EXPECT_TRUE (imagesEqual (render (-1, 10, 70), plain));
    EXPECT_TRUE (imagesEqual (render (60, 30, 30), plain));
    EXPECT_FALSE (imagesEqual (divided, plain));
    // The divider shows at y 40 inside the span 10 to 70, but not at y 5 above it.
    EXPECT_NE (divided.getPixelAt (60, 40), plain.getPixelAt (60, 40));
    EXPECT_EQ (divided.getPixelAt (60, 5), plain.getPixelAt (60, 5));
}

TEST (ResizeHandle, ColourFollowsMouseState)
{
    ui::chrome::ResizeHandleLookAndFeel lookAndFeel;
    auto render = [&] (bool over, bool dragging)
    {
        juce::Image image (juce::Image::ARGB, 18, 18, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        lookAndFeel.drawCornerResizer (g, 18, 18, over, dragging);
        return image;
    };
    const auto normal = render (false, false);
    const auto hovered = render (true, false);
    const auto dragging = render (true, true);
    saveRender ("resize-grip-dragging", dragging);

    // The pixel on the 5-pixel diagonal's midpoint.
    const auto mid = [] (const juce::Image& image) { return image.getPixelAt (12, 12); };
    // Normal, hover and drag give grey, lighter grey and orange, while the corner at 2, 2 stays
    // transparent.
    EXPECT_LT (channelDistance (mid (normal), juce::Colour (0xff7f8a92)), 30);
    EXPECT_LT (channelDistance (mid (hovered), juce::Colour (0xff9aa6ae)), 30);
    EXPECT_LT (channelDistance (mid (dragging), juce::Colour (0xfff67f2d)), 40);
    EXPECT_EQ (normal.getPixelAt (2, 2).getAlpha(), 0);
}

TEST (MakerLogo, ParsesToADrawable)
{
    const auto xml = juce::parseXML (ui::chrome::kMakerLogoSvg);
    ASSERT_NE (xml, nullptr);
    // The SVG must parse and keep its 500-unit square viewBox before a Drawable is made from it.
    EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 500 500");
    EXPECT_NE (juce::Drawable::createFromSVG (*xml), nullptr);
}

} // namespace
