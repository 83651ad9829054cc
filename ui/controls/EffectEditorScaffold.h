#pragma once

#include "ui/controls/GlobalIoPanel.h"
#include "ui/controls/InputOutputPanel.h"
#include "ui/controls/LaneStackPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace pellingworth::ui_pro::controls
{

// Whether the parameter exists and its current plain value is above 0.5. Reads the parameter's own value,
// which JUCE updates before it tells any listener (the state's cached raw value may still be the old one).
bool isParameterOn (juce::AudioProcessorValueTreeState& state, const char* id);
// The parameter's plain value rounded half up to an integer; 0 for a null id or an unknown parameter.
int getChoiceIndex (juce::AudioProcessorValueTreeState& state, const char* id);
// Accent role of lane 0 or 1 in a lane mode: linked 16 and 16, left/right 19 and 22, mid/side 25 and 28.
int laneAccentRole (int laneMode, int lane);

// The right-hand block of an effect editor, wired to the plug-in's parameters: a lane stack, the GLOBAL panel
// (master bypass, LINK L/R, M/S) and the INPUT/OUTPUT panel under it. It keeps lane mode, lane colours and
// knob accents in step with the parameters and reports routing and auto-gain changes to its owner.
// Everything it does in response to a parameter change only reads parameters, so host automation, preset
// loads and undo never make it write one back.
class EffectEditorScaffold : public juce::Component
{
public:
    // Parameter ids as null-terminated strings; a null id (or one that names no parameter) disables its
    // control, except the M/S button, which then stays enabled and inert.
    struct ParameterIds
    {
        const char* bypass = nullptr;
        const char* link = nullptr;
        const char* msMode = nullptr;
        const char* laneBypassA = nullptr; // inverted; only when laneEnableA is null
        const char* laneBypassB = nullptr; // inverted; only when laneEnableB is null
        const char* laneEnableA = nullptr;
        const char* laneEnableB = nullptr;
        const char* inGainLink = nullptr;
        const char* outGainLink = nullptr;
        const char* inAutoGain = nullptr;
        const char* outAutoGain = nullptr;
        const char* inGainA = nullptr;
        const char* inGainB = nullptr;
        const char* outGainA = nullptr;
        const char* outGainB = nullptr;
        std::int32_t msModeValue = 1;           // value of a choice-like M/S parameter that means M/S on
        const char* laneModeChoice = nullptr;    // one choice for LINK L/R and M/S together; null uses link and msMode
        std::int32_t linkedValue = 0;            // LINK on, M/S off
        std::int32_t leftRightValue = 1;         // LINK off, M/S off
        std::int32_t linkedMsValue = 2;          // LINK on, M/S on
        std::int32_t midSideValue = 3;           // LINK off, M/S on
    };

    // After a click on LINK L/R, M/S, a lane power or a gain link button, and after a change of the lane-mode
    // choice or a choice-like M/S parameter; the scaffold's own refresh has run by then.
    std::function<void()> onRoutingChanged;
    // After a click on either AUTO GAIN button (and whenever their parameters change).
    std::function<void()> onToggleChanged;

    // The second colour is accepted for callers that pass one and has no effect.
    EffectEditorScaffold (juce::AudioProcessorValueTreeState& state,
                          const ParameterIds& ids,
                          juce::Colour accent,
                          juce::Colour second,
                          juce::UndoManager* undoManager);
    ~EffectEditorScaffold() override;

    // Brings lane mode, lane colours, knob accents and panel flags in line with the parameters.
    void refresh();
    // 0 linked (STEREO), 1 LEFT-RIGHT, 2 MID-SIDE.
    int getLaneMode() const;
    void setGlobalAccessory (juce::Component* accessory);
    bool isMsModeChoice() const noexcept { return msModeIsChoice; }

    void resized() override;

private:
    juce::RangedAudioParameter* findParameter (const char* id) const;
    void wireKnob (const char* id, KnobControl& knob, std::unique_ptr<juce::ParameterAttachment>& slot);
    void wireBoolButton (const char* id, juce::Button& button, std::unique_ptr<juce::ButtonParameterAttachment>& slot,
                         std::function<void()> callback);
    void wireLaneEnableButton (const char* id, juce::Button& button, std::unique_ptr<juce::ParameterAttachment>& slot,
                               std::function<void()> callback, bool inverted);
    void wireLaneModeChoice();
    void wireMsModeButton();
    void refreshThenReportRouting();
    void reportRouting();
    int laneModeFromChoice (int choice) const;

    juce::AudioProcessorValueTreeState& state;
    const ParameterIds ids;
    juce::UndoManager* const undoManager;

public:
    // The owner reaches the controls directly (captions, accents, toggle states, double clicks).
    LaneStackPanel laneStack;
    GlobalIoPanel globalPanel;
    InputOutputPanel ioPanel;

private:
    // Declared after the panels, so they detach from their parameters before any control they drive goes.
    std::unique_ptr<juce::ButtonParameterAttachment> bypassAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> linkAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> msModeBoolAttachment;
    std::unique_ptr<juce::ParameterAttachment> msModeChoiceAttachment;
    std::unique_ptr<juce::ParameterAttachment> laneModeAttachment;
    std::unique_ptr<juce::ParameterAttachment> laneAAttachment;
    std::unique_ptr<juce::ParameterAttachment> laneBAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> inLinkAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> outLinkAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> inAutoGainAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> outAutoGainAttachment;
    std::unique_ptr<juce::ParameterAttachment> inGainAAttachment;
    std::unique_ptr<juce::ParameterAttachment> inGainBAttachment;
    std::unique_ptr<juce::ParameterAttachment> outGainAAttachment;
    std::unique_ptr<juce::ParameterAttachment> outGainBAttachment;
    bool msModeIsChoice = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectEditorScaffold)
};

} // namespace pellingworth::ui_pro::controls
