#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <map>
#include <string>

namespace quorvelle_test
{
/** Reads saved states as the plug-in wrote them and counts those that hold a linked pair apart: the seven lane
    pairs while "link" is on, each gain pair while its own link is on. A state made with every link on must
    hold every one of them exactly equal, so a link read off counts as apart too. */
class LinkedPairTally
{
public:
    /** A state's root tree, as the plug-in writes it. */
    void add (const juce::ValueTree& state)
    {
        const auto parameters = state.getChildWithName ("Parameters");
        const auto valueOf = [&parameters] (const char* id) { return parameters.getChildWithProperty ("id", id).getProperty ("value"); };
        bool heldApart = false;

        for (const auto& pair : kPairs)
        {
            const auto link = valueOf (pair.link);
            const auto first = valueOf (pair.first);
            const auto second = valueOf (pair.second);

            if (! link.isVoid() && static_cast<double> (link) >= 0.5 && ! first.isVoid() && ! second.isVoid()
                && static_cast<double> (first) == static_cast<double> (second))
                continue;

            heldApart = true;
            ++apartByPair[pair.first];

            if (firstApart.isEmpty())
                firstApart << pair.link << " " << link.toString() << ", " << pair.first << " " << first.toString() << " beside "
                           << pair.second << " " << second.toString();
        }

        ++saved;
        apart += heldApart ? 1 : 0;
    }

    int statesApart() const noexcept { return apart; }

    /** How many states were saved, how many held a pair apart, which pairs, and the first split seen. */
    std::string summary() const
    {
        juce::String text;
        text << apart << " of " << saved << " saved states held a linked pair apart";

        for (const auto& [first, count] : apartByPair)
            text << "; " << first << " " << count << " times";

        if (firstApart.isNotEmpty())
            text << "; first: " << firstApart;

        return text.toStdString();
    }

private:
    struct Pair
    {
        const char* link;
        const char* first;
        const char* second;
    };

    static constexpr std::array<Pair, 9> kPairs { {
        { "link", "humLevel1", "humLevel2" },
        { "link", "brightness1", "brightness2" },
        { "link", "warmth1", "warmth2" },
        { "link", "driftAmount1", "driftAmount2" },
        { "link", "rippleAmount1", "rippleAmount2" },
        { "link", "hashAmount1", "hashAmount2" },
        { "link", "laneEnable1", "laneEnable2" },
        { "inGainLink", "inGain1", "inGain2" },
        { "outGainLink", "outGain1", "outGain2" },
    } };

    int saved = 0;
    int apart = 0;
    std::map<std::string, int> apartByPair;
    juce::String firstApart;
};
} // namespace quorvelle_test
