/*
 * Builds the real processor and checks, in table order, that each published parameter matches its
 * kParameters entry: id, name, range, step, skew and default, the JUCE class chosen by its kind,
 * the choice names, the unit label and the lane partner.
 */
#include "engine/core/ParameterTable.h"
#include "processor/QuorvelleAudioProcessor.h"

#include <gtest/gtest.h>

namespace q = pellingworth::quorvelle;

namespace
{
// Both percent styles report "%" as their label; plain numbers report none.
const char* labelFor (q::ValueText text)
{
    switch (text)
    {
        case q::ValueText::decibels:      return "dB";
        case q::ValueText::signedPercent: return "%";
        case q::ValueText::percent:       return "%";
        case q::ValueText::number:        break;
    }
    return "";
}
} // namespace

// The host sees exactly the table: ids in order, names, kinds, ranges, steps, defaults, units and lane partners.
TEST (ParameterTable, IsWhatTheBuiltPluginPublishes)
{
    QuorvelleAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // The count is asserted first so the indexed loop stays inside both the host's list and the
    // table.
    ASSERT_EQ (parameters.size(), q::kNumParameters);

    for (int i = 0; i < q::kNumParameters; ++i)
    {
        const auto& spec = q::kParameters[static_cast<size_t> (i)];
        SCOPED_TRACE (spec.id);
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), spec.id);
        EXPECT_EQ (parameter->getName (100), spec.name);
        EXPECT_EQ (parameter->getNormalisableRange().start, spec.low);
        EXPECT_EQ (parameter->getNormalisableRange().end, spec.high);
        EXPECT_EQ (parameter->getNormalisableRange().interval, spec.step);
        EXPECT_EQ (parameter->getNormalisableRange().skew, spec.skew);
        // The default is held normalised, so it is mapped back through the range before comparing
        // with the plain table value.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), spec.defaultValue);

        switch (spec.kind)
        {
            case q::ParamKind::toggle:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameter), nullptr);
                break;

            case q::ParamKind::choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter);
                ASSERT_NE (choice, nullptr);
                // Choice ranges run from 0 to high in whole steps, so high 2 means three names;
                // asserting the count first stops the name loop on a mismatch.
                ASSERT_EQ (choice->choices.size(), static_cast<int> (spec.high) + 1);
                for (int item = 0; item < choice->choices.size(); ++item)
                    EXPECT_EQ (choice->choices[item], spec.choiceNames[item]);
                break;
            }

            case q::ParamKind::continuous:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter), nullptr);
                EXPECT_EQ (parameter->getLabel(), labelFor (spec.text));
                break;
        }

        // Partners are looked up by id and must mirror the table's lanePartner index: null for
        // kNoPartner, otherwise the id of the entry that index points at.
        const char* partner = q::QuorvelleCore::getLanePartner (spec.id);
        if (spec.lanePartner == q::ParameterSpec::kNoPartner)
            EXPECT_EQ (partner, nullptr);
        else
            EXPECT_STREQ (partner, q::kParameters[static_cast<size_t> (spec.lanePartner)].id);
    }
}
