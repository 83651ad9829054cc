/*
 * Finds a parameter's child in the container's tree by its "id" property, and copies or sets that
 * child's "value". It does nothing when a needed child is absent.
 */
#include "engine/core/ParameterTree.h"

namespace pellingworth::quorvelle
{
const juce::Identifier ParameterTree::idProperty { "id" };
const juce::Identifier ParameterTree::valueProperty { "value" };

juce::ValueTree ParameterTree::findChild (const juce::ValueTree& tree, juce::StringRef id)
{
    // The property is converted to text on each step. With duplicate ids, the first child in tree
    // order wins.
    for (const auto& child : tree)
        if (child.getProperty (idProperty).toString() == id)
            return child;

    return {};
}

void ParameterTree::copyValue (const juce::ValueTree& source, juce::StringRef sourceId,
                               juce::ValueTree& destination, juce::StringRef destinationId)
{
    const auto from = findChild (source, sourceId);
    auto to = findChild (destination, destinationId);

    // Checking hasProperty means a source child without a value leaves the destination's value as
    // it is, rather than overwriting it with an empty var.
    if (from.isValid() && to.isValid() && from.hasProperty (valueProperty))
        to.setProperty (valueProperty, from.getProperty (valueProperty), nullptr);
}

void ParameterTree::setValue (juce::ValueTree& tree, juce::StringRef id, const juce::var& value)
{
    auto child = findChild (tree, id);

    if (child.isValid())
        child.setProperty (valueProperty, value, nullptr);
}
} // namespace pellingworth::quorvelle
