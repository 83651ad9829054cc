/*
 * Checks the side-panel controls by their exact child rectangles, texts, label styles and
 * visibility in each mode, using constructor sizes where a test sets none. GlobalIoPanel stacks a
 * global section above an input/output section and offers an accessory slot: it parents and lays
 * out the component placed there, and forgets it when that component is deleted. InputOutputPanel
 * switches its gain controls between two-knob, single-knob and auto-gain layouts. LaneStackPanel
 * shows one or two lane rows by mode. RepaintCounter lets one test see whether a setter asked for
 * a repaint.
 */
#include "RepaintCounter.h"
#include "UiTestKit.h"

#include "ui/controls/GlobalIoPanel.h"
#include "ui/controls/InputOutputPanel.h"
#include "ui/controls/LaneStackPanel.h"

#include <gtest/gtest.h>

namespace controls = pellingworth::ui_pro::controls;
using namespace quorvelle_ui_test;
using Rect = juce::Rectangle<int>;

namespace
{

const juce::Colour kAccent (0xfff67f2d);

// References to one gain section's controls, so the mode table can check the input and output
// sections with the same code. A view must not outlive the panel it came from.
struct SectionView
{
    juce::Label& linkLabel;
    controls::KnobControl& knobA;
    controls::KnobControl& knobB;
    controls::LinkIconButton& linkButton;
    controls::OnOffButton& autoGain;
};

SectionView inputOf (controls::InputOutputPanel& p)
{
    return { p.inputLinkLabel, p.inputGainKnobA, p.inputGainKnobB, p.inputLinkButton, p.inputAutoGainButton };
}

SectionView outputOf (controls::InputOutputPanel& p)
{
    return { p.outputLinkLabel, p.outputGainKnobA, p.outputGainKnobB, p.outputLinkButton, p.outputAutoGainButton };
}

// Looks only at direct children, not at deeper descendants.
void expectNoNegativeSizes (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        EXPECT_GE (child->getWidth(), 0);
        EXPECT_GE (child->getHeight(), 0);
    }
}

} // namespace

TEST (GlobalIoPanel, LayoutAt260)
{
    controls::GlobalIoPanel panel (kAccent);
    // The constructor sizes the panel to 260×704: two 348-high sections with an 8-pixel gap, the
    // second starting at y 356.
    ASSERT_EQ (panel.getBounds(), Rect (0, 0, 260, 704));
    EXPECT_EQ (panel.getLeftColumnWidth(), 143);

    struct Case { const char* what; juce::Component& c; Rect expected; };
    // Content is inset 14, so the title is 260 - 28 = 232 wide. The right column starts at 14 +
    // 143 = 157 and is 246 - 157 = 89 wide. Buttons are centred in their columns, rounding down:
    // the 120-wide bypass sits at 14 + (143 - 120)/2 = 25 and the 70-wide link at 157 + (89 -
    // 70)/2 = 166.
    for (auto& c : std::initializer_list<Case> {
             { "global panel", panel.globalPanel, { 0, 0, 260, 348 } },
             { "global title", panel.globalTitle, { 14, 12, 232, 22 } },
             { "master bypass label", panel.masterBypassLabel, { 14, 236, 143, 14 } },
             { "bypass", panel.bypassButton, { 25, 254, 120, 32 } },
             { "link label", panel.linkLabel, { 157, 42, 89, 14 } },
             { "link", panel.linkButton, { 166, 60, 70, 32 } },
             { "m/s label", panel.msModeLabel, { 157, 126, 89, 14 } },
             { "m/s", panel.msModeButton, { 166, 144, 70, 32 } },
             { "io panel", panel.ioPanel, { 0, 356, 260, 348 } },
             { "input title", panel.inputTitle, { 12, 368, 236, 22 } },
             { "input knob a", panel.inputGainKnobA, { 70, 394, 86, 104 } },
             { "input knob b", panel.inputGainKnobB, { 160, 394, 86, 104 } },
             { "input link label", panel.inputLinkLabel, { 14, 436, 50, 14 } },
             { "input link", panel.inputLinkButton, { 23, 454, 32, 24 } },
             { "input auto gain", panel.inputAutoGainButton, { 106, 502, 104, 28 } },
             { "output title", panel.outputTitle, { 12, 540, 236, 22 } },
             { "output knob b", panel.outputGainKnobB, { 160, 566, 86, 104 } },
             { "output auto gain", panel.outputAutoGainButton, { 106, 674, 104, 28 } } })
        EXPECT_EQ (c.c.getBounds(), c.expected) << c.what;

    EXPECT_EQ (panel.masterBypassLabel.getText(), "MASTER BYPASS");
    EXPECT_EQ (panel.linkLabel.getText(), "LINK L/R");
    EXPECT_EQ (panel.msModeLabel.getText(), "M/S MODE");
    EXPECT_EQ (panel.bypassButton.getText(), "BYPASS");
    EXPECT_EQ (panel.msModeButton.getText(), "M/S");
    EXPECT_EQ (panel.inputAutoGainButton.getText(), "AUTO GAIN");
    EXPECT_EQ (panel.inputGainKnobA.getLabel(), "GAIN");
    EXPECT_EQ (panel.inputLinkLabel.getText(), "LINK");
    // Both flags start true, so the results show what getInterceptsMouseClicks wrote; the label
    // must let clicks pass through.
    bool clicksOnLabel = true, clicksOnChildren = true;
    panel.masterBypassLabel.getInterceptsMouseClicks (clicksOnLabel, clicksOnChildren);
    EXPECT_FALSE (clicksOnLabel);
    EXPECT_EQ (panel.masterBypassLabel.getBorderSize(), juce::BorderSize<int>());
    EXPECT_TRUE (panel.masterBypassLabel.getFont().isBold());
    EXPECT_EQ (panel.masterBypassLabel.findColour (juce::Label::textColourId), juce::Colour (0xffaab2ba));
    EXPECT_EQ (panel.inputLinkLabel.findColour (juce::Label::textColourId), juce::Colour (0xfff2f4f6));
    EXPECT_TRUE (panel.bypassButton.getClickingTogglesState());
}

TEST (GlobalIoPanel, NarrowerThan28HasNoNegativeSizes)
{
    controls::GlobalIoPanel panel (kAccent);
    // Below 28 pixels the 14-pixel insets on each side leave no room. The left column, labels and
    // title then collapse to zero width instead of going negative.
    for (int width : { 27, 10, 0 })
    {
        panel.setSize (width, 704);
        EXPECT_EQ (panel.getLeftColumnWidth(), 0);
        EXPECT_EQ (panel.masterBypassLabel.getWidth(), 0);
        EXPECT_EQ (panel.linkLabel.getWidth(), 0);
        EXPECT_EQ (panel.globalTitle.getWidth(), 0);
        expectNoNegativeSizes (panel);
    }
}

TEST (GlobalIoPanel, AccessorySlot)
{
    controls::GlobalIoPanel panel (kAccent);
    EXPECT_EQ (panel.getAccessoryBounds(), Rect (0, 42, 170, 180));
    panel.setAccessoryHeight (100);
    // A request of 100 reads back 180, so the height does not drop below 180. 240 is taken and
    // pushes the master-bypass label down to 42 + 240 + 14 = 296.
    EXPECT_EQ (panel.getAccessoryHeight(), 180);
    panel.setAccessoryHeight (240);
    EXPECT_EQ (panel.masterBypassLabel.getY(), 42 + 240 + 14);
    // Restores the default height so the accessory bounds checked below are the 170×180 slot at y
    // 42.
    panel.setAccessoryHeight (180);

    auto first = std::make_unique<juce::Component>();
    juce::Component second;
    // The panel makes the accessory its child and lays it out, but does not own it. first stays
    // owned by its unique_ptr and second by the stack.
    panel.setAccessory (first.get());
    EXPECT_EQ (first->getParentComponent(), &panel);
    EXPECT_EQ (first->getBounds(), Rect (0, 42, 170, 180));
    EXPECT_TRUE (first->isVisible());
    panel.setAccessory (first.get()); // same one: nothing changes
    EXPECT_EQ (first->getParentComponent(), &panel);

    // Installing another accessory detaches the previous one, and nullptr detaches whatever is
    // installed.
    panel.setAccessory (&second);
    EXPECT_EQ (first->getParentComponent(), nullptr);
    EXPECT_EQ (second.getParentComponent(), &panel);
    panel.setAccessory (nullptr);
    EXPECT_EQ (second.getParentComponent(), nullptr);
    EXPECT_EQ (panel.getAccessory(), nullptr);

    // The owner deletes its accessory first (the editor drops its mix cluster before the scaffold): the panel
    // forgets it instead of laying out or removing freed memory.
    panel.setAccessory (first.get());
    first.reset();
    EXPECT_EQ (panel.getAccessory(), nullptr);
    // Resizing, changing the height and installing a new accessory all run after the deletion and
    // must not touch the freed component.
    panel.setSize (300, 704);
    panel.setAccessoryHeight (200);
    panel.setAccessory (&second);
    EXPECT_EQ (second.getParentComponent(), &panel);
    panel.setAccessory (nullptr);
}

TEST (InputOutputPanel, GainSectionModes)
{
    controls::InputOutputPanel panel (kAccent);
    // Built alone, the panel sizes itself to 260×348, the same size as one section of the global
    // panel.
    ASSERT_EQ (panel.getBounds(), Rect (0, 0, 260, 348));
    EXPECT_EQ (panel.background.getBounds(), Rect (0, 0, 260, 348));
    EXPECT_EQ (panel.inputTitle.getBounds(), Rect (12, 12, 236, 22));
    EXPECT_EQ (panel.outputTitle.getBounds(), Rect (12, 184, 236, 22));

    struct Case
    {
        bool single;
        bool autoGain;
        int knobAX;
        int knobAWidth;
        bool knobA;
        bool knobB;
        bool link;
        int autoGainX;
    };
    // Columns: single-knob, input auto gain, knob A x and width, whether knob A, knob B and the
    // link controls show, and auto-gain x. With two knobs the auto-gain button is centred under
    // the knob area from 70 to 246, at (70 + 246)/2 - 52 = 106. In the other modes it is centred
    // in the 260-wide panel, at (260 - 104)/2 = 78. Auto gain hides both knobs and the link.
    for (auto c : { Case { false, false, 70, 86, true, true, true, 106 },
                    Case { true, false, 85, 90, true, false, false, 78 },
                    Case { false, true, 70, 86, false, false, false, 78 },
                    Case { true, true, 85, 90, false, false, false, 78 } })
    {
        panel.setSingleKnobMode (c.single);
        panel.setInputAutoGain (c.autoGain);
        // Output auto gain is kept off so the output knobs stay visible and follow only the
        // single-knob flag.
        panel.setOutputAutoGain (false);
        const auto in = inputOf (panel);
        const auto out = outputOf (panel);
        const auto where = juce::String ("single ") + (c.single ? "on" : "off") + ", auto " + (c.autoGain ? "on" : "off");
        EXPECT_EQ (in.knobA.getX(), c.knobAX) << where;
        EXPECT_EQ (in.knobA.getWidth(), c.knobAWidth) << where;
        EXPECT_EQ (in.knobA.isVisible(), c.knobA) << where;
        EXPECT_EQ (in.knobB.isVisible(), c.knobB) << where;
        EXPECT_EQ (in.linkLabel.isVisible(), c.link) << where;
        EXPECT_EQ (in.linkButton.isVisible(), c.link) << where;
        EXPECT_TRUE (in.autoGain.isVisible());
        // In every mode the y is the 12 top inset, plus 26 from the title to the knobs, plus the
        // 104-high knob row and a 4-pixel gap.
        EXPECT_EQ (in.autoGain.getBounds(), Rect (c.autoGainX, 12 + 26 + 108, 104, 28)) << where;
        // The output section follows its own auto-gain flag.
        EXPECT_TRUE (out.knobA.isVisible()) << where;
        EXPECT_EQ (out.knobB.isVisible(), ! c.single) << where;
    }
}

TEST (LaneStackPanel, LaneModesCaptionsAndRows)
{
    controls::LaneStackPanel panel (kAccent, juce::Colours::cyan);
    panel.setSize (400, 300);

    struct Case { int mode; const char* row0; const char* row1; bool rowOneShown; };
    // Modes 1 and 2 caption their rows, 3 shows two uncaptioned rows, and 0 shows a single STEREO
    // row. The out-of-range -1 behaves like 3. Row 0's power button shows in every mode.
    for (auto c : { Case { 1, "LEFT", "RIGHT", true }, Case { 2, "MID", "SIDE", true }, Case { 3, "", "", true }, Case { 0, "STEREO", "", false },
                    Case { -1, "", "", true } })
    {
        panel.setLaneMode (c.mode);
        EXPECT_EQ (panel.getCaptionLabel (0).getText(), c.row0) << c.mode;
        EXPECT_EQ (panel.getCaptionLabel (1).getText(), c.row1) << c.mode;
        EXPECT_EQ (panel.isRowVisible (1), c.rowOneShown) << c.mode;
        EXPECT_EQ (panel.getPowerButton (1).isVisible(), c.rowOneShown) << c.mode;
        EXPECT_EQ (panel.getStateLabel (1).isVisible(), c.rowOneShown) << c.mode;
        EXPECT_EQ (panel.getCaptionLabel (1).isVisible(), c.rowOneShown) << c.mode;
        EXPECT_TRUE (panel.getPowerButton (0).isVisible());
    }

    panel.setLaneMode (0);
    // In single-row mode row 0 takes the whole 400×300, and row 1 and its content area are empty.
    EXPECT_EQ (panel.getRowBounds (0), Rect (0, 0, 400, 300));
    EXPECT_TRUE (panel.getRowBounds (1).isEmpty());
    EXPECT_TRUE (panel.getRowContentBounds (1).isEmpty());

    panel.setLaneMode (2);
    // Two rows split 300 as 146 + 8 + 146. Content starts at x 140 and is inset 8 from the row's
    // top, right and bottom, so it is 400 - 140 - 8 = 252 wide and 146 - 16 = 130 high. The power
    // button (y 212, 26 tall) and state label (y 214, 22 tall) share a centre line at y 225.
    EXPECT_EQ (panel.getRowBounds (0), Rect (0, 0, 400, 146));
    EXPECT_EQ (panel.getRowBounds (1), Rect (0, 154, 400, 146));
    EXPECT_EQ (panel.getRowContentBounds (0), Rect (140, 8, 252, 130));
    EXPECT_EQ (panel.getCaptionLabel (1).getBounds(), Rect (30, 172, 104, 30));
    EXPECT_EQ (panel.getPowerButton (1).getBounds(), Rect (32, 212, 26, 26));
    EXPECT_EQ (panel.getStateLabel (1).getBounds(), Rect (62, 214, 72, 22));
    EXPECT_EQ (panel.getStateLabel (0).getText(), "ENABLED");

    // A lane colour reaches the power button's accent and the text of both labels. Lane 0 keeps
    // the first constructor colour.
    panel.setLaneColour (1, juce::Colours::red);
    EXPECT_EQ (panel.getLaneColour (1), juce::Colours::red);
    EXPECT_EQ (panel.getPowerButton (1).getAccentColour(), juce::Colours::red);
    EXPECT_EQ (panel.getCaptionLabel (1).findColour (juce::Label::textColourId), juce::Colours::red);
    EXPECT_EQ (panel.getStateLabel (1).findColour (juce::Label::textColourId), juce::Colours::red);
    EXPECT_EQ (panel.getLaneColour (0), kAccent);

    // A tiny panel gets empty rows, not negative ones.
    panel.setSize (100, 4);
    EXPECT_GE (panel.getRowBounds (0).getHeight(), 0);
    EXPECT_GE (panel.getRowBounds (1).getHeight(), 0);
    expectNoNegativeSizes (panel);
}

TEST (LaneStackPanel, SameModeChangesNothing)
{
    controls::LaneStackPanel panel (kAccent, kAccent);
    panel.setSize (400, 300);
    // Made visible because repaints of a hidden component are not passed to its cached image.
    panel.setVisible (true);
    auto* counter = new RepaintCounter();
    // The panel takes ownership of the counter. The count is zeroed after installing so that only
    // the calls below count.
    panel.setCachedComponentImage (counter);
    counter->count = 0;
    // Both calls repeat the current state, mode 0 and lane 0's constructor colour, and must ask
    // for no repaint; the switch to mode 1 must ask for one.
    panel.setLaneMode (0);
    panel.setLaneColour (0, kAccent);
    EXPECT_EQ (counter->count, 0);
    panel.setLaneMode (1);
    EXPECT_GT (counter->count, 0);
    // Uninstalling deletes the counter, so the pointer must not be used after this.
    panel.setCachedComponentImage (nullptr);
}

TEST (SidePanels, Renders)
{
    controls::GlobalIoPanel global (kAccent);
    juce::Component accessory;
    global.setAccessory (&accessory);
    global.inputGainKnobA.setValue (0.7f);
    global.linkButton.setToggleState (true, juce::dontSendNotification);
    saveRender ("global-io-panel", renderComponent (global));

    controls::InputOutputPanel io (kAccent);
    io.setOutputAutoGain (true);
    saveRender ("input-output-panel-output-auto", renderComponent (io));

    controls::LaneStackPanel lanes (juce::Colour (0xff22d68a), juce::Colour (0xff3e87f5));
    lanes.setSize (700, 344);
    lanes.setLaneMode (2);
    // Row 0 is switched on so its powered state appears in the saved render.
    lanes.getPowerButton (0).setToggleState (true, juce::dontSendNotification);
    const auto image = renderComponent (lanes);
    saveRender ("lane-stack-mid-side", image);
    // Row faces are painted where the rows are, and the gap between them is left clear.
    EXPECT_EQ (image.getPixelAt (350, 171).getAlpha(), 0); // rows 0..168 and 176..344
    EXPECT_EQ (image.getPixelAt (70, 100).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (70, 250).getAlpha(), 255);
    // The accessory is a local declared after global, so it is destroyed first. Detaching it here
    // leaves the panel holding no pointer to it.
    global.setAccessory (nullptr);
}
