/*
 * Checks the toggle buttons and the latency readout: each power, link and on/off button toggles on
 * a press and release, and their drawn colours and texts follow their state. renderButton sets a
 * toggle state without notification and calls paintButton directly, so images can be taken for any
 * hover and press combination at any scale. The latency cases cover the text formatting table and
 * the darker disabled drawing.
 */
#include "UiTestKit.h"

#include "ui/controls/LatencyControl.h"
#include "ui/controls/LinkIconButton.h"
#include "ui/controls/OnOffButton.h"
#include "ui/controls/PowerButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace controls = pellingworth::ui_pro::controls;
using namespace quorvelle_ui_test;

namespace
{

const juce::Colour kAccent (0xfff67f2d);
const juce::Colour kIdleIcon (0xff4a535b);
const juce::Colour kPrimaryText (0xfff2f4f6);

// dontSendNotification keeps onClick from firing, so drawing never counts as a click.
template <typename ButtonType>
juce::Image renderButton (ButtonType& button, bool on, bool over = false, bool down = false, float scale = 1.0f)
{
    button.setToggleState (on, juce::dontSendNotification);
    juce::Image image (juce::Image::ARGB, juce::roundToInt (button.getWidth() * scale), juce::roundToInt (button.getHeight() * scale), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    button.paintButton (g, over, down);
    return image;
}

TEST (ToggleButtons, ClickTogglesState)
{
    controls::PowerButton power (kAccent);
    controls::LinkIconButton link (kAccent);
    controls::OnOffButton onOff (kAccent);
    EXPECT_EQ (power.getName(), "Power");
    EXPECT_EQ (link.getName(), "Link");
    EXPECT_EQ (onOff.getName(), "OnOff");

    // All three buttons take the same 32 x 32 bounds and the same press-and-release at the centre.
    for (juce::Button* button : { static_cast<juce::Button*> (&power), static_cast<juce::Button*> (&link), static_cast<juce::Button*> (&onOff) })
    {
        button->setBounds (0, 0, 32, 32);
        button->setVisible (true); // JUCE presses only visible buttons
        int clicks = 0;
        button->onClick = [&clicks] { ++clicks; };
        const juce::Point<float> centre (16.0f, 16.0f);
        juce::Component& component = *button; // the mouse handlers are public on Component
        // A press followed by a release inside the bounds is a click, which flips the toggle state
        // once.
        component.mouseDown (mouseAt (component, centre, centre));
        component.mouseUp (mouseAt (component, centre, centre));
        EXPECT_TRUE (button->getToggleState()) << button->getName();
        EXPECT_EQ (clicks, 1) << button->getName();
    }
}

TEST (ToggleButtons, PowerSymbolColourByState)
{
    controls::PowerButton power (kAccent);
    power.setBounds (0, 0, 32, 32);
    const auto off = renderButton (power, false);
    const auto on = renderButton (power, true);
    saveRender ("power-button-on", renderButton (power, true, false, false, 3.0f));
    saveRender ("power-button-off", renderButton (power, false, false, false, 3.0f));

    EXPECT_TRUE (containsColour (on, kAccent, 12));
    EXPECT_FALSE (containsColour (off, kAccent, 60));
    EXPECT_TRUE (containsColour (off, kIdleIcon, 6));

    // Pressing darkens even while hovered; hovering alone lightens. Probe a well pixel clear of the symbol.
    const auto idle = off.getPixelAt (4, 26);
    const auto pressed = renderButton (power, false, true, true).getPixelAt (4, 26);
    const auto hovered = renderButton (power, false, true, false).getPixelAt (4, 26);
    EXPECT_LT (pressed.getBrightness(), idle.getBrightness());
    EXPECT_GT (hovered.getBrightness(), idle.getBrightness());
}

TEST (ToggleButtons, LinkRingsColourByState)
{
    controls::LinkIconButton link (kAccent);
    link.setBounds (0, 0, 40, 24);
    const auto on = renderButton (link, true);
    const auto off = renderButton (link, false);
    saveRender ("link-button-on", renderButton (link, true, false, false, 3.0f));
    EXPECT_TRUE (containsColour (on, kAccent, 12));
    EXPECT_FALSE (containsColour (off, kAccent, 60));
    EXPECT_TRUE (containsColour (off, kPrimaryText, 12));

    // The new accent colour must appear in the on state straight away.
    link.setAccentColour (juce::Colour (0xff3e87f5));
    EXPECT_TRUE (containsColour (renderButton (link, true), juce::Colour (0xff3e87f5), 12));
}

TEST (ToggleButtons, OnOffTextAndIndicator)
{
    controls::OnOffButton button (kAccent);
    button.setBounds (0, 0, 96, 24);

    struct Case
    {
        const char* caption;
        bool on;
        const char* shown;
    };
    // An empty caption shows ON or OFF by state; a non-empty caption is shown unchanged in both
    // states.
    for (const auto c : { Case { "", false, "OFF" }, Case { "", true, "ON" }, Case { "AUTO GAIN", false, "AUTO GAIN" }, Case { "AUTO GAIN", true, "AUTO GAIN" } })
    {
        button.setText (c.caption);
        button.setToggleState (c.on, juce::dontSendNotification);
        EXPECT_EQ (button.getDisplayText(), juce::String (c.shown));
    }
    button.setText ("");
    saveRender ("onoff-button-on", renderButton (button, true, false, false, 3.0f));

    // Border colour along the top edge: darker hairline for the pill, lighter one for an idle indicator.
    EXPECT_EQ (argbAt (renderButton (button, false), 48, 0), 0xff1a2228u);
    button.setStyle (controls::OnOffButton::kStyleIndicator);
    const auto idleIndicator = renderButton (button, false);
    EXPECT_EQ (argbAt (idleIndicator, 48, 0), 0xff4a5560u);
    EXPECT_FALSE (containsColour (idleIndicator, kAccent, 60));
    EXPECT_FALSE (containsColour (idleIndicator, kPrimaryText, 60)); // no text in the indicator style

    const auto litIndicator = renderButton (button, true);
    saveRender ("onoff-indicator-on", renderButton (button, true, false, false, 3.0f));
    EXPECT_LT (channelDistance (litIndicator.getPixelAt (48, 16), kAccent), 40); // accent at 0.85 over the well
}

TEST (LatencyControl, TextTable)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Values are clamped to 0..999.9 and shown with one decimal: negatives and non-finite values
    // read 0.0, 1500 reads 999.9, and 12.34 becomes 12.3 and 5.26 becomes 5.3.
    const std::pair<float, const char*> cases[] { { 0.0f, "0.0 ms" },    { 1500.0f, "999.9 ms" }, { -3.0f, "0.0 ms" },  { std::nanf (""), "0.0 ms" },
                                                  { inf, "0.0 ms" },     { -inf, "0.0 ms" },      { 12.34f, "12.3 ms" }, { 999.9f, "999.9 ms" },
                                                  { 5.26f, "5.3 ms" } };
    controls::LatencyControl latency;
    for (const auto& [ms, text] : cases)
    {
        latency.setLatencyMs (ms);
        EXPECT_EQ (latency.getValueText(), juce::String (text)) << ms;
    }
    latency.setLatencyMs (0.0f);
    EXPECT_EQ (latency.getDescription(), "LATENCY\n0.0 ms");
    EXPECT_EQ (controls::LatencyControl::getCaption(), "LATENCY");
    // The control takes its default 86 x 44 bounds when constructed, without a setBounds call.
    EXPECT_EQ (controls::LatencyControl::getDefaultBounds(), juce::Rectangle<int> (0, 0, 86, 44));
    EXPECT_EQ (latency.getBounds(), juce::Rectangle<int> (0, 0, 86, 44));
}

TEST (LatencyControl, DisabledDrawsDarkerFaceAndGreyTexts)
{
    controls::LatencyControl latency;
    latency.setLatencyMs (2.5f);
    const auto enabled = renderComponent (latency);
    saveRender ("latency-readout", renderComponent (latency, 3.0f));
    latency.setEnabled (false);
    const auto disabled = renderComponent (latency);
    saveRender ("latency-readout-disabled", renderComponent (latency, 3.0f));

    EXPECT_TRUE (containsColour (enabled, kPrimaryText, 24));
    EXPECT_FALSE (containsColour (disabled, kPrimaryText, 120));
    EXPECT_FALSE (containsColour (disabled, juce::Colour (0xffaab2ba), 60));
    // Pixel (80, 40) is near the lower-right corner of the 86 x 44 face, clear of the texts, so it
    // compares only the face shade.
    EXPECT_LT (disabled.getPixelAt (80, 40).getBrightness(), enabled.getPixelAt (80, 40).getBrightness());
}

} // namespace
