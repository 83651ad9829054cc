/*
 * Binds the editor's side controls to plug-in parameters and lays out the lane stack, the GLOBAL
 * panel and the INPUT/OUTPUT panel. The constructor wires each control through a parameter
 * attachment kept in a member slot. Which ids are non-null decides the lane-mode path (one choice
 * parameter, or separate link and M/S parameters) and the lane power path (an enable parameter, or
 * a bypass parameter read inverted). Attachment updates and clicks lead into refresh, which works
 * out the lane mode from parameter values and pushes mode, colours, accents and panel flags. They
 * then reach the owner through onRoutingChanged or onToggleChanged. The free helpers at the top
 * read parameter values as plain numbers for this.
 */
#include "ui/controls/EffectEditorScaffold.h"

#include "ui/style/StyleTokens.h"

#include <algorithm>
#include <array>

namespace pellingworth::ui_pro::controls
{
namespace
{
// The side column is shared by both panels; the lane stack takes whatever width is left after this
// column and the gap.
constexpr int kSideColumnWidth = 260;
constexpr int kLaneStackGap = 8;
// The GLOBAL panel ends at 348 and the INPUT/OUTPUT panel starts at 356, which leaves the same
// 8-pixel gap as beside the lane stack.
constexpr int kGlobalPanelHeight = 348;
constexpr int kIoPanelTop = 356;

// Accent roles are indexed first by lane mode (0 linked, 1 left/right, 2 mid/side) and then by
// lane; the linked row gives both lanes the same role.
constexpr std::array<std::array<int, 2>, 3> kLaneRoles { { { 16, 16 }, { 19, 22 }, { 25, 28 } } };

juce::RangedAudioParameter* lookUp (juce::AudioProcessorValueTreeState& state, const char* id)
{
    // A null id yields null without asking the state, so callers treat missing ids and unknown ids
    // alike.
    return id == nullptr ? nullptr : state.getParameter (id);
}

float plainValueOf (const juce::RangedAudioParameter& parameter)
{
    // getValue is normalised to 0..1, and converting back gives the value in the parameter's own
    // range, e.g. 0.6667 on a 0..3 choice gives 2.0.
    return parameter.convertFrom0to1 (parameter.getValue());
}

// Adds 0.5 and truncates: 1.5 becomes 2, 1.49 becomes 1 and 2.6 becomes 3.
int roundedChoice (float plainValue) { return static_cast<int> (plainValue + 0.5f); }

// Runs the button's click function as it was, then the addition.
void appendToClick (juce::Button& button, std::function<void()> addition)
{
    // The old handler is moved into the new closure, so repeated calls chain and each addition
    // runs after everything attached before it.
    button.onClick = [previous = std::move (button.onClick), addition = std::move (addition)] {
        if (previous)
            previous();
        addition();
    };
}
} // namespace

bool isParameterOn (juce::AudioProcessorValueTreeState& state, const char* id)
{
    const auto* parameter = lookUp (state, id);
    // A plain value above 0.5 counts as on, so a bool parameter at 1 is on and one at 0 is off.
    return parameter != nullptr && plainValueOf (*parameter) > 0.5f;
}

int getChoiceIndex (juce::AudioProcessorValueTreeState& state, const char* id)
{
    const auto* parameter = lookUp (state, id);
    return parameter == nullptr ? 0 : roundedChoice (plainValueOf (*parameter));
}

int laneAccentRole (int laneMode, int lane)
{
    // Out-of-range modes are clamped, so 5 reads the mid/side row; any lane other than 1 takes the
    // first column.
    const auto mode = static_cast<size_t> (juce::jlimit (0, 2, laneMode));
    return kLaneRoles[mode][lane == 1 ? 1 : 0];
}

EffectEditorScaffold::EffectEditorScaffold (juce::AudioProcessorValueTreeState& stateToUse,
                                            const ParameterIds& idsToUse,
                                            juce::Colour accent,
                                            juce::Colour,
                                            juce::UndoManager* undoManagerToUse)
    : state (stateToUse),
      ids (idsToUse),
      undoManager (undoManagerToUse),
      laneStack (accent, accent),
      globalPanel (accent),
      ioPanel (accent)
{
    addAndMakeVisible (laneStack);
    addAndMakeVisible (globalPanel);
    addAndMakeVisible (ioPanel);

    // Master bypass has no extra click work; its button just follows and writes the parameter.
    wireBoolButton (ids.bypass, globalPanel.bypassButton, bypassAttachment, {});

    // A lane-mode choice id takes over both LINK L/R and M/S; without one, each of the two buttons
    // gets its own parameter.
    if (ids.laneModeChoice != nullptr)
    {
        wireLaneModeChoice();
    }
    else
    {
        wireBoolButton (ids.link, globalPanel.linkButton, linkAttachment, [this] { refreshThenReportRouting(); });
        wireMsModeButton();
    }

    // Power buttons prefer an enable parameter; a bypass parameter is wired inverted, so a
    // bypassed lane shows its power button off.
    auto& laneA = laneStack.getPowerButton (0);
    auto& laneB = laneStack.getPowerButton (1);
    if (ids.laneEnableA != nullptr)
        wireLaneEnableButton (ids.laneEnableA, laneA, laneAAttachment, [this] { reportRouting(); }, false);
    else
        wireLaneEnableButton (ids.laneBypassA, laneA, laneAAttachment, [this] { reportRouting(); }, true);
    if (ids.laneEnableB != nullptr)
        wireLaneEnableButton (ids.laneEnableB, laneB, laneBAttachment, [this] { reportRouting(); }, false);
    else
        wireLaneEnableButton (ids.laneBypassB, laneB, laneBAttachment, [this] { reportRouting(); }, true);

    // Gain-link changes refresh before the owner hears of them, so the owner sees panels that are
    // already in step.
    wireBoolButton (ids.inGainLink, ioPanel.inputLinkButton, inLinkAttachment, [this] { refreshThenReportRouting(); });
    wireBoolButton (ids.outGainLink, ioPanel.outputLinkButton, outLinkAttachment, [this] { refreshThenReportRouting(); });
    // Auto-gain buttons refresh, because the panel hides knobs under auto gain, and report through
    // onToggleChanged instead of the routing callback.
    const auto refreshThenReportToggle = [this] {
        refresh();
        if (onToggleChanged)
            onToggleChanged();
    };
    wireBoolButton (ids.inAutoGain, ioPanel.inputAutoGainButton, inAutoGainAttachment, refreshThenReportToggle);
    wireBoolButton (ids.outAutoGain, ioPanel.outputAutoGainButton, outAutoGainAttachment, refreshThenReportToggle);

    // Knobs need no extra callback; they reach their parameters through the gestures set up in
    // wireKnob.
    wireKnob (ids.inGainA, ioPanel.inputGainKnobA, inGainAAttachment);
    wireKnob (ids.inGainB, ioPanel.inputGainKnobB, inGainBAttachment);
    wireKnob (ids.outGainA, ioPanel.outputGainKnobA, outGainAAttachment);
    wireKnob (ids.outGainB, ioPanel.outputGainKnobB, outGainBAttachment);

    // This runs after every attachment exists, so the final state reflects all of them. Routing
    // calls made during construction find onRoutingChanged still empty, since the owner can set it
    // only after the constructor returns.
    refresh();
}

EffectEditorScaffold::~EffectEditorScaffold()
{
    // A knob dragged while the window closes ends its gesture while its attachment still exists.
    KnobControl::endDragsWithin (*this);
}

juce::RangedAudioParameter* EffectEditorScaffold::findParameter (const char* id) const { return lookUp (state, id); }

void EffectEditorScaffold::reportRouting()
{
    if (onRoutingChanged)
        onRoutingChanged();
}

void EffectEditorScaffold::refreshThenReportRouting()
{
    refresh();
    reportRouting();
}

void EffectEditorScaffold::wireBoolButton (const char* id, juce::Button& button, std::unique_ptr<juce::ButtonParameterAttachment>& slot,
                                           std::function<void()> callback)
{
    auto* parameter = findParameter (id);
    if (parameter == nullptr)
    {
        // A control with no parameter is disabled, and its slot stays null.
        button.setEnabled (false);
        return;
    }
    button.setClickingTogglesState (true);
    // JUCE's attachment also calls onClick whenever the parameter changes (automation, presets, undo), so the
    // callbacks given here only read parameters and repeat safely.
    slot = std::make_unique<juce::ButtonParameterAttachment> (*parameter, button, undoManager);
    // The callback is appended rather than assigned, so any handler already on onClick keeps
    // running first.
    if (callback)
        appendToClick (button, std::move (callback));
}

void EffectEditorScaffold::wireLaneEnableButton (const char* id, juce::Button& button, std::unique_ptr<juce::ParameterAttachment>& slot,
                                                 std::function<void()> callback, bool inverted)
{
    auto* parameter = findParameter (id);
    if (parameter == nullptr)
    {
        button.setEnabled (false);
        return;
    }
    // The click toggles the button first, so the handler below reads the new state.
    button.setClickingTogglesState (true);
    // A plain ParameterAttachment updates the button without notification, so, unlike the button
    // attachment, parameter changes never run the click handler here.
    slot = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [&button, inverted] (float x) { button.setToggleState (inverted ? x <= 0.5f : x >= 0.5f, juce::dontSendNotification); },
        undoManager);
    // Pushes the current value so the button starts in step with the parameter.
    slot->sendInitialUpdate();

    // Inverted example: a bypass parameter at 1 shows the button off. Clicking it on gives true !=
    // true, which is false, so 0 is written and the lane is no longer bypassed. When not inverted,
    // the toggle state is written directly as 1 or 0.
    appendToClick (button, [&button, &slot, inverted, callback = std::move (callback)] {
        if (slot != nullptr)
            slot->setValueAsCompleteGesture (button.getToggleState() != inverted ? 1.0f : 0.0f);
        if (callback)
            callback();
    });
}

void EffectEditorScaffold::wireKnob (const char* id, KnobControl& knob, std::unique_ptr<juce::ParameterAttachment>& slot)
{
    auto* parameter = findParameter (id);
    if (parameter == nullptr)
    {
        knob.setEnabled (false);
        return;
    }
    // The attachment deals in plain values while the knob holds 0..1, so each update converts to
    // normalised before it sets the value and its text.
    slot = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [&knob, parameter] (float x) {
            const float normalised = parameter->convertTo0to1 (x);
            knob.setValue (normalised);
            knob.setValueText (parameter->getText (normalised, 0));
        },
        undoManager);

    // Drag start, the changes during the drag and drag end map onto one host gesture, so a whole
    // drag becomes one automation pass.
    knob.onDragStart = [&slot] {
        if (slot != nullptr)
            slot->beginGesture();
    };
    // Updates the text at once, then writes the plain value as part of the open gesture.
    knob.onValueChange = [&knob, &slot, parameter] (float v) {
        if (slot == nullptr)
            return;
        knob.setValueText (parameter->getText (v, 0));
        slot->setValueAsPartOfGesture (parameter->convertFrom0to1 (v));
    };
    knob.onDragEnd = [&slot] {
        if (slot != nullptr)
            slot->endGesture();
    };
    // JUCE writes nothing when the parameter already holds its default, so then there is no gesture at all;
    // the knob shows the default's text either way.
    knob.onResetToDefault = [&knob, &slot, parameter] {
        if (slot == nullptr)
            return;
        // getDefaultValue is already normalised, so it goes to the knob as it is and is converted
        // only for the write.
        const float d = parameter->getDefaultValue();
        knob.setValue (d);
        knob.setValueText (parameter->getText (d, 0));
        slot->setValueAsCompleteGesture (parameter->convertFrom0to1 (d));
    };
    // Sent last, after every handler is set, so the knob shows the parameter's value and text from
    // the start.
    slot->sendInitialUpdate();
}

void EffectEditorScaffold::wireMsModeButton()
{
    auto& button = globalPanel.msModeButton;
    auto* parameter = findParameter (ids.msMode);
    if (parameter == nullptr)
    {
        // Left enabled but inert: it neither toggles nor writes anything.
        button.setClickingTogglesState (false);
        return;
    }
    button.setClickingTogglesState (true);
    // A range that ends above 1.5 has more than two values, e.g. 0..2; a bool ending at 1 takes
    // the button-attachment path. getLaneMode reads this flag to interpret the value.
    msModeIsChoice = parameter->getNormalisableRange().end > 1.5f;

    if (! msModeIsChoice)
    {
        // Bool path: the appended click also runs on every parameter change (see wireBoolButton),
        // which keeps routing in step with automation.
        msModeBoolAttachment = std::make_unique<juce::ButtonParameterAttachment> (*parameter, button, undoManager);
        appendToClick (button, [this] { refreshThenReportRouting(); });
        return;
    }

    // Choice path: the button is on only when the value equals msModeValue; with msModeValue 1,
    // values 0 and 2 both show it off.
    msModeChoiceAttachment = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [this, &button] (float x) {
            button.setToggleState (roundedChoice (x) == ids.msModeValue, juce::dontSendNotification);
            refreshThenReportRouting();
        },
        undoManager);
    msModeChoiceAttachment->sendInitialUpdate();
    // The refresh and the callback follow from the attachment, which JUCE calls only when the value changes.
    appendToClick (button, [this, &button] {
        // Turning on writes msModeValue; turning off always writes 0, whatever other choice was
        // held before.
        msModeChoiceAttachment->setValueAsCompleteGesture (button.getToggleState() ? static_cast<float> (ids.msModeValue) : 0.0f);
    });
}

void EffectEditorScaffold::wireLaneModeChoice()
{
    auto& link = globalPanel.linkButton;
    auto& ms = globalPanel.msModeButton;
    auto* parameter = findParameter (ids.laneModeChoice);
    if (parameter == nullptr)
    {
        link.setEnabled (false);
        ms.setEnabled (false);
        return;
    }
    link.setClickingTogglesState (true);
    ms.setClickingTogglesState (true);

    // Decodes the four-way choice into the two buttons; with the default values, 0 lights LINK, 1
    // lights neither, 2 lights both and 3 lights only M/S.
    laneModeAttachment = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [this, &link, &ms] (float x) {
            const int v = roundedChoice (x);
            link.setToggleState (v == ids.linkedValue || v == ids.linkedMsValue, juce::dontSendNotification);
            ms.setToggleState (v == ids.linkedMsValue || v == ids.midSideValue, juce::dontSendNotification);
            refreshThenReportRouting();
        },
        undoManager);
    laneModeAttachment->sendInitialUpdate();

    // Encodes the two toggle states back into one value, e.g. LINK on with M/S on writes
    // linkedMsValue. It also refreshes and reports itself, so panels and owner follow the click
    // even when the attachment does not call back.
    const auto writeChoice = [this, &link, &ms] {
        const bool linked = link.getToggleState();
        const bool midSide = ms.getToggleState();
        const int value = midSide ? (linked ? ids.linkedMsValue : ids.midSideValue) : (linked ? ids.linkedValue : ids.leftRightValue);
        laneModeAttachment->setValueAsCompleteGesture (static_cast<float> (value));
        refreshThenReportRouting();
    };
    // Assigned, not appended: any earlier click handler on these two buttons is replaced.
    link.onClick = writeChoice;
    ms.onClick = writeChoice;
}

int EffectEditorScaffold::laneModeFromChoice (int choice) const
{
    // Linked with M/S still gives the linked lane mode. With the defaults, choices 0 and 2 give
    // linked, 3 gives mid/side, and 1 or any other value gives left/right.
    if (choice == ids.linkedValue || choice == ids.linkedMsValue)
        return LaneStackPanel::kModeLinked;
    return choice == ids.midSideValue ? LaneStackPanel::kModeMidSide : LaneStackPanel::kModeLeftRight;
}

int EffectEditorScaffold::getLaneMode() const
{
    // Reads parameters rather than button states, so the result holds inside attachment callbacks
    // and after automation.
    if (ids.laneModeChoice != nullptr)
        return laneModeFromChoice (getChoiceIndex (state, ids.laneModeChoice));

    // LINK wins over M/S: with both on, the mode is linked.
    if (isParameterOn (state, ids.link))
        return LaneStackPanel::kModeLinked;
    const auto* ms = findParameter (ids.msMode);
    // How M/S is read depends on the range found in wireMsModeButton; a missing parameter means
    // left/right.
    const bool midSide = ms != nullptr && (msModeIsChoice ? roundedChoice (plainValueOf (*ms)) == ids.msModeValue : plainValueOf (*ms) > 0.5f);
    return midSide ? LaneStackPanel::kModeMidSide : LaneStackPanel::kModeLeftRight;
}

void EffectEditorScaffold::refresh()
{
    // Example: mid/side gives roles 25 and 28, so lane A's lane and knobs take 25 and lane B's
    // take 28. Linked gives 16 to both and switches both panels to one knob.
    const int mode = getLaneMode();
    const int roleA = laneAccentRole (mode, 0);
    const int roleB = laneAccentRole (mode, 1);

    laneStack.setLaneMode (mode);
    laneStack.setLaneColour (0, style::accentColour (static_cast<style::AccentColorRole> (roleA)));
    laneStack.setLaneColour (1, style::accentColour (static_cast<style::AccentColorRole> (roleB)));

    ioPanel.inputGainKnobA.setAccentRole (roleA);
    ioPanel.outputGainKnobA.setAccentRole (roleA);
    ioPanel.inputGainKnobB.setAccentRole (roleB);
    ioPanel.outputGainKnobB.setAccentRole (roleB);

    const bool single = mode == LaneStackPanel::kModeLinked;
    globalPanel.setSingleKnobMode (single);
    ioPanel.setSingleKnobMode (single);
    ioPanel.setInputAutoGain (isParameterOn (state, ids.inAutoGain));
    ioPanel.setOutputAutoGain (isParameterOn (state, ids.outAutoGain));
}

void EffectEditorScaffold::setGlobalAccessory (juce::Component* accessory) { globalPanel.setAccessory (accessory); }

void EffectEditorScaffold::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Example at 1000 x 700: the lane stack is 732 x 700 at the origin, the GLOBAL panel is 260 x
    // 348 at x 740, and the INPUT/OUTPUT panel is 260 x 344 at (740, 356). No size goes below zero
    // in a small window.
    laneStack.setBounds (0, 0, std::max (w - kSideColumnWidth - kLaneStackGap, 0), h);
    globalPanel.setBounds (w - kSideColumnWidth, 0, kSideColumnWidth, kGlobalPanelHeight);
    ioPanel.setBounds (w - kSideColumnWidth, kIoPanelTop, kSideColumnWidth, std::max (h - kIoPanelTop, 0));
}

} // namespace pellingworth::ui_pro::controls
