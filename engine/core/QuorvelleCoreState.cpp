/*
 * Saves and restores the core's state chunk: a tree of the state type holding a version, the
 * master seed and one child, the parameter tree. A restore accepts only the current version,
 * resets every parameter to its default inside a ReplacingScope, then migrates the stored child
 * onto a copy of the defaults and equalises the linked lanes. It takes the result only when every
 * current id is present, then clears the history, re-reads the cache and asks the next block to
 * snap output gain 1.
 */
#include "engine/core/ParameterTree.h"
#include "engine/core/QuorvelleCore.h"

#include <cmath>

namespace pellingworth::quorvelle
{
namespace
{
    constexpr int kStateVersion = 1;

    // One old single-lane id and the two per-lane parameters it now fills.
    struct LegacyMapping
    {
        const char* legacyId;
        ParamIndex lane1;
        ParamIndex lane2;
    };

    // Single-lane ids of older sessions; each now drives both lanes.
    constexpr LegacyMapping kLegacyMappings[] {
        { "humLevel", ParamIndex::humLevel1, ParamIndex::humLevel2 },
        { "brightness", ParamIndex::brightness1, ParamIndex::brightness2 },
        { "warmth", ParamIndex::warmth1, ParamIndex::warmth2 },
        { "driftAmount", ParamIndex::driftAmount1, ParamIndex::driftAmount2 },
        { "rippleAmount", ParamIndex::rippleAmount1, ParamIndex::rippleAmount2 },
        { "hashAmount", ParamIndex::hashAmount1, ParamIndex::hashAmount2 },
        { "outputTrim", ParamIndex::outGain1, ParamIndex::outGain2 },
    };

    // Only integer vars pass, so a version or seed stored as a double such as 1.0 is refused.
    bool isIntegerProperty (const juce::var& value)
    {
        return value.isInt() || value.isInt64();
    }

    /** A stored value that reads as NaN or infinity would reach the parameter as a non-finite value. */
    void replaceNonFiniteValues (juce::ValueTree& result, const juce::ValueTree& defaults)
    {
        for (const auto* id : kParameterIds)
        {
            auto child = ParameterTree::findChild (result, id);

            // Children missing from the result are left alone; only a present value that is NaN or
            // infinite takes the default's value.
            if (child.isValid() && ! std::isfinite (static_cast<double> (child.getProperty (ParameterTree::valueProperty))))
                ParameterTree::copyValue (defaults, id, result, id);
        }
    }
} // namespace

const juce::Identifier QuorvelleCore::stateType { "QuorvelleState" };
const juce::Identifier QuorvelleCore::stateVersionProperty { "stateVersion" };
const juce::Identifier QuorvelleCore::masterSeedProperty { "masterSeed" };

juce::ValueTree QuorvelleCore::getStateTree()
{
    juce::ValueTree state (stateType);
    // Written as an int so that isIntegerProperty accepts it when the chunk is loaded again.
    state.setProperty (stateVersionProperty, kStateVersion, nullptr);
    // Widened to int64 so that seeds above the int32 range stay positive in the tree.
    state.setProperty (masterSeedProperty, static_cast<juce::int64> (getMasterSeed()), nullptr);
    // The container keeps a loaded value as it came until its parameter moves, so whether an
    // out-of-range or unrounded value was replaced would depend on the state before the load: save
    // what each parameter holds, with the linked partners still waiting already set, as they play.
    auto values = parameters.copyState();
    links.settle (values);

    state.appendChild (values, nullptr);
    return state;
}

bool QuorvelleCore::setStateTree (const juce::ValueTree& state)
{
    if (! state.isValid() || ! state.hasType (stateType))
        return false;

    const auto& version = state.getProperty (stateVersionProperty);

    if (! isIntegerProperty (version) || static_cast<juce::int64> (version) != kStateVersion)
        return false;

    // Held until return, so the replacements and the cache sync below are never mirrored across
    // links.
    const ReplacingScope replacing { *this };
    const auto& seed = state.getProperty (masterSeedProperty);

    if (isIntegerProperty (seed))
        masterSeed.store (static_cast<uint32_t> (static_cast<juce::int64> (seed) & 0xffffffff), std::memory_order_relaxed);

    // Defaults go in first, so a chunk without a usable child still loads as defaults and the call
    // still returns true.
    parameters.replaceState (defaultState.createCopy());

    if (state.getNumChildren() > 0)
    {
        auto migrated = migrateLegacyParameters (state.getChild (0));
        LinkedValues::equaliseLinkedLanes (migrated);

        if (validateParameterTree (migrated))
            parameters.replaceState (migrated);
    }

    matchParametersToTree();
    clearHistory();
    syncCachedParameters();
    // The target is stored before the flag is raised, so the block that sees the flag reads the
    // restored gain.
    snapGain.store (outputGainTarget (ParamIndex::outGain1), std::memory_order_relaxed);
    snapRequest.store (true, std::memory_order_release);
    return true;
}

juce::ValueTree QuorvelleCore::migrateLegacyParameters (const juce::ValueTree& source) const
{
    auto result = defaultState.createCopy();

    // A source of another type yields plain defaults.
    if (! source.isValid() || source.getType() != result.getType())
        return result;

    for (const auto* id : kParameterIds)
        ParameterTree::copyValue (source, id, result, id);

    // Runs after the current ids are copied, so a legacy value overwrites both lanes: a source
    // "humLevel" replaces humLevel1 and humLevel2.
    if (hasLegacyParameters (source))
    {
        for (const auto& mapping : kLegacyMappings)
        {
            ParameterTree::copyValue (source, mapping.legacyId, result, parameterId (mapping.lane1));
            ParameterTree::copyValue (source, mapping.legacyId, result, parameterId (mapping.lane2));
        }

        ParameterTree::setValue (result, parameterId (ParamIndex::link), 1.0);
        ParameterTree::setValue (result, parameterId (ParamIndex::msMode), 0.0);
        ParameterTree::setValue (result, parameterId (ParamIndex::laneEnable1), 1.0);
        ParameterTree::setValue (result, parameterId (ParamIndex::laneEnable2), 1.0);
    }

    // Runs after every copy, so values carried over from legacy ids are checked too.
    replaceNonFiniteValues (result, defaultState);
    return result;
}

bool QuorvelleCore::validateParameterTree (const juce::ValueTree& tree) const
{
    if (! tree.isValid() || tree.getType() != defaultState.getType())
        return false;

    // Checks only that each id is present; the values themselves are not range-checked here.
    for (const auto* id : kParameterIds)
        if (! ParameterTree::findChild (tree, id).isValid())
            return false;

    return true;
}

bool QuorvelleCore::hasLegacyParameters (const juce::ValueTree& tree)
{
    for (const auto& mapping : kLegacyMappings)
        if (ParameterTree::findChild (tree, mapping.legacyId).isValid())
            return true;

    return false;
}

bool QuorvelleCore::isKnownParameterId (juce::StringRef id) noexcept
{
    if (findParameterIndex (id) >= 0)
        return true;

    for (const auto& mapping : kLegacyMappings)
        if (id == juce::StringRef (mapping.legacyId))
            return true;

    return false;
}
} // namespace pellingworth::quorvelle
