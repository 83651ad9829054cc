/*
 * Builds the host's parameter list from the parameter table. Each row becomes a switch, a choice
 * or a ranged float, with display text attached according to the row's value-text kind. Rows are
 * added in table order, so a parameter's position in the layout equals its ParamIndex.
 */
#include "engine/core/ParameterText.h"
#include "engine/core/QuorvelleCore.h"
#include "engine/core/SwitchParameter.h"

namespace pellingworth::quorvelle
{
namespace
{
    // Every ParameterID carries this same version number.
    constexpr int kParameterVersion = 1;

    juce::AudioParameterFloatAttributes decibelAttributes()
    {
        return juce::AudioParameterFloatAttributes()
            .withLabel ("dB")
            .withStringFromValueFunction ([] (float value, int) { return ParameterText::decibels (value); })
            .withValueFromStringFunction ([] (const juce::String& text) { return ParameterText::parseDecibels (text); });
    }

    juce::AudioParameterFloatAttributes percentAttributes (bool withSign)
    {
        return juce::AudioParameterFloatAttributes()
            .withLabel ("%")
            .withStringFromValueFunction ([withSign] (float value, int)
                                          { return withSign ? ParameterText::signedPercent (value)
                                                            : ParameterText::percent (value); })
            .withValueFromStringFunction ([] (const juce::String& text) { return ParameterText::parsePercent (text); });
    }

    // A number text falls through to empty attributes, so JUCE's own float text and parsing are
    // used.
    juce::AudioParameterFloatAttributes attributesFor (ValueText text)
    {
        switch (text)
        {
            case ValueText::decibels:      return decibelAttributes();
            case ValueText::signedPercent: return percentAttributes (true);
            case ValueText::percent:       return percentAttributes (false);
            case ValueText::number:        break;
        }

        return {};
    }

    std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterSpec& spec)
    {
        const juce::ParameterID id { spec.id, kParameterVersion };

        switch (spec.kind)
        {
            case ParamKind::toggle:
                // A toggle row's default is exactly 0 or 1, so the >= 0.5 test only turns it into
                // a bool.
                return std::make_unique<SwitchParameter> (id, spec.name, spec.defaultValue >= 0.5f);

            case ParamKind::choice:
            {
                juce::StringArray items;
                // Items run from 0 to high, and the choice row builder sets high to count - 1, so
                // choiceNames must hold high + 1 names. For example, character gets three items.
                for (int i = 0; i <= static_cast<int> (spec.high); ++i)
                    items.add (spec.choiceNames[i]);

                // The default item index comes from defaultValue, which the choice row builder
                // sets to 0.
                return std::make_unique<juce::AudioParameterChoice> (id, spec.name, items,
                                                                     static_cast<int> (spec.defaultValue));
            }

            case ParamKind::continuous:
                break;
        }

        // Continuous rows take low, high, step and skew as their range. Every row built by level
        // has skew 1, so these ranges are linear.
        return std::make_unique<juce::AudioParameterFloat> (
            id, spec.name, juce::NormalisableRange<float> (spec.low, spec.high, spec.step, spec.skew),
            spec.defaultValue, attributesFor (spec.text));
    }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout QuorvelleCore::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Table order is kept here; findParameters, the cache and the listeners all assume that index
    // i is kParameters[i].
    for (const auto& spec : kParameters)
        layout.add (makeParameter (spec));

    return layout;
}
} // namespace pellingworth::quorvelle
