/*
 * Builds the plug-in's complete parameter layout in a fixed order, which is the order hosts list
 * the parameters in. Switches are SwitchParameter objects, and the two choices are index lists.
 * The per-lane floats come from one table that adds each setting twice, once per lane. Decibel and
 * percent parameters share text functions from ParameterText, so their display and parsing stay
 * consistent.
 */
#include "engine/ParameterText.h"
#include "engine/QuorvelleCore.h"
#include "engine/SwitchParameter.h"

namespace pellingworth::quorvelle
{
namespace
{
    // Every parameter gets the same version, which JUCE passes to hosts with each ID.
    constexpr int kParameterVersion = 1;

    juce::ParameterID makeId (ParamIndex index)
    {
        return { parameterId (index), kParameterVersion };
    }

    juce::AudioParameterFloatAttributes decibelAttributes()
    {
        return juce::AudioParameterFloatAttributes()
            .withLabel ("dB")
            .withStringFromValueFunction ([] (float value, int) { return ParameterText::decibels (value); })
            .withValueFromStringFunction ([] (const juce::String& text) { return ParameterText::parseDecibels (text); });
    }

    // withSign picks signed text for bipolar ranges such as Brightness, -1 to 1; both forms parse
    // with parsePercent.
    juce::AudioParameterFloatAttributes percentAttributes (bool withSign)
    {
        return juce::AudioParameterFloatAttributes()
            .withLabel ("%")
            .withStringFromValueFunction ([withSign] (float value, int)
                                          { return withSign ? ParameterText::signedPercent (value)
                                                            : ParameterText::percent (value); })
            .withValueFromStringFunction ([] (const juce::String& text) { return ParameterText::parsePercent (text); });
    }

    // A skew of 1 keeps the range linear, and step quantises values, for example to 0.1 dB.
    std::unique_ptr<juce::AudioParameterFloat> makeFloat (ParamIndex index, const juce::String& name,
                                                          float low, float high, float step, float defaultValue,
                                                          const juce::AudioParameterFloatAttributes& attributes)
    {
        return std::make_unique<juce::AudioParameterFloat> (makeId (index), name,
                                                            juce::NormalisableRange<float> (low, high, step, 1.0f),
                                                            defaultValue, attributes);
    }

    std::unique_ptr<juce::AudioParameterBool> makeBool (ParamIndex index, const juce::String& name, bool defaultValue)
    {
        // It is returned as an AudioParameterBool, so layout.add treats it like any other switch.
        return std::make_unique<SwitchParameter> (makeId (index), name, defaultValue);
    }

    struct LaneFloat
    {
        ParamIndex lane1;
        ParamIndex lane2;
        const char* name;
        float low, high, step, defaultValue;
        // This indexes textFamilies below, so its order must match that array.
        int textFamily; // 0 decibel, 1 signed percent, 2 percent
    };

    // Each row makes two parameters with a shared range and text: the first row gives "Hum Level
    // 1" and "Hum Level 2", -60 to 0 dB in 0.1 steps, with a default of -30.
    constexpr LaneFloat kLaneFloats[] {
        { ParamIndex::humLevel1, ParamIndex::humLevel2, "Hum Level", -60.0f, 0.0f, 0.1f, -30.0f, 0 },
        { ParamIndex::brightness1, ParamIndex::brightness2, "Brightness", -1.0f, 1.0f, 0.01f, 0.0f, 1 },
        { ParamIndex::warmth1, ParamIndex::warmth2, "Warmth", 0.0f, 1.0f, 0.01f, 0.0f, 2 },
        { ParamIndex::driftAmount1, ParamIndex::driftAmount2, "Drift", 0.0f, 1.0f, 0.01f, 0.15f, 2 },
        { ParamIndex::rippleAmount1, ParamIndex::rippleAmount2, "Ripple", 0.0f, 1.0f, 0.01f, 0.5f, 2 },
        { ParamIndex::hashAmount1, ParamIndex::hashAmount2, "Hash", 0.0f, 1.0f, 0.01f, 0.2f, 2 },
    };

    constexpr float kGainRangeDb = 12.0f;
    constexpr float kGainStepDb = 0.1f;
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout QuorvelleCore::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (makeBool (ParamIndex::bypass, "Master Bypass", false));
    // AudioParameterChoice stores an index, so reordering these entries changes what saved values
    // mean; 0 selects the first entry.
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        makeId (ParamIndex::character), "Character", juce::StringArray { "Console Iron", "PSU Buzz", "Open Frame" }, 0));
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        makeId (ParamIndex::region), "Region", juce::StringArray { "Europe (50Hz)", "Americas (60Hz)" }, 0));

    const juce::AudioParameterFloatAttributes textFamilies[] { decibelAttributes(),
                                                               percentAttributes (true),
                                                               percentAttributes (false) };

    // Lane 1 is added before lane 2 on each row, so the pairs sit next to each other in host
    // order.
    for (const auto& lane : kLaneFloats)
    {
        const auto& attributes = textFamilies[lane.textFamily];
        layout.add (makeFloat (lane.lane1, juce::String (lane.name) + " 1", lane.low, lane.high, lane.step,
                               lane.defaultValue, attributes));
        layout.add (makeFloat (lane.lane2, juce::String (lane.name) + " 2", lane.low, lane.high, lane.step,
                               lane.defaultValue, attributes));
    }

    // Empty attributes mean no label and JUCE's default value text.
    layout.add (makeFloat (ParamIndex::stereoSpread, "Stereo", 0.0f, 1.0f, 0.01f, 0.2f, {}));
    layout.add (makeFloat (ParamIndex::mismatchAmount, "Mismatch", 0.0f, 1.0f, 0.01f, 0.1f, {}));

    layout.add (makeBool (ParamIndex::link, "Link", true));
    layout.add (makeBool (ParamIndex::msMode, "M/S Mode", false));
    layout.add (makeBool (ParamIndex::laneEnable1, "Lane 1 Enable", true));
    layout.add (makeBool (ParamIndex::laneEnable2, "Lane 2 Enable", true));
    layout.add (makeBool (ParamIndex::inGainLink, "Input Gain Link", true));

    // Every gain spans -12 to +12 dB in 0.1 dB steps, which is 241 values, with a default of 0 dB.
    const auto makeGain = [] (ParamIndex index, const char* name)
    {
        return makeFloat (index, name, -kGainRangeDb, kGainRangeDb, kGainStepDb, 0.0f, decibelAttributes());
    };

    layout.add (makeGain (ParamIndex::inGain1, "In Gain 1"));
    layout.add (makeGain (ParamIndex::inGain2, "In Gain 2"));
    layout.add (makeGain (ParamIndex::outGain1, "Out Gain 1"));
    layout.add (makeGain (ParamIndex::outGain2, "Out Gain 2"));

    layout.add (makeBool (ParamIndex::outGainLink, "Output Gain Link", true));
    layout.add (makeBool (ParamIndex::inAutoGain, "Input Auto Gain", false));
    layout.add (makeBool (ParamIndex::outAutoGain, "Output Auto Gain", false));

    return layout;
}
} // namespace pellingworth::quorvelle
