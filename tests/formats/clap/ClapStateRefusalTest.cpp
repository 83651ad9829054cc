/*
 * Saves a plug-in state holding one known parameter value, then loads damaged copies of it and
 * checks that each load is refused and leaves the parameter untouched. It also checks that a copy
 * filled exactly to the property and child limits still loads. All plug-in access goes through the
 * test host's PluginInstance: the params flush sets the value, saveState and loadState move the
 * bytes, and value reads the result back.
 */
#include "ClapTestHost.h"

#include "platform/UntrustedInput.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <functional>

using namespace quorvelle_clap_test;
using pellingworth::platform::UntrustedInput;

namespace
{
// Writes the tree in JUCE's binary ValueTree format, the form loadState takes. The bytes are
// copied out because the stream owns its buffer and is destroyed on return.
std::vector<char> bytesOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    const auto* data = static_cast<const char*> (stream.getData());
    return { data, data + stream.getDataSize() };
}

// One refused variant: a label shown in the failure trace, and an edit applied to a fresh copy of
// the saved tree.
struct Case
{
    const char* name;
    std::function<void (juce::ValueTree&)> damage;
};
} // namespace

// The host hears "not loaded" whenever the parameters were not taken from the state it handed over.
TEST (ClapStateRefusal, LoadReportsFailureWhenTheParametersStayAsTheyWere)
{
    TestHost host;
    PluginInstance instance (host);
    const auto humLevel1 = expectedParameterId ("humLevel1");

    InputEvents in;
    in.addValue (humLevel1, -21.0);
    // Sets humLevel1 outside processing through the params flush, so the saved state carries -21.
    instance.extension<clap_plugin_params> (kExtParams)->flush (instance.get(), in.raw(), OutputEvents().raw());
    const auto savedBytes = instance.saveState();
    const auto saved = juce::ValueTree::readFromData (savedBytes.data(), savedBytes.size());

    // Each edit on its own must make the load fail. The version must be the integer 1, not 2, a
    // string or a double. Neither the root's property count nor the parameters' child count may go
    // over its limit.
    const Case refused[] = {
        { "a newer state version", [] (juce::ValueTree& tree) { tree.setProperty ("stateVersion", 2, nullptr); } },
        { "the version as text", [] (juce::ValueTree& tree) { tree.setProperty ("stateVersion", "1", nullptr); } },
        { "the version as a real", [] (juce::ValueTree& tree) { tree.setProperty ("stateVersion", 1.0, nullptr); } },
        { "more properties on the root than a state holds", [] (juce::ValueTree& tree)
          {
              // These kMaxPropertiesPerNode new names come on top of the properties the root
              // already holds, so the count ends above the limit.
              for (int i = 0; i < UntrustedInput::kMaxPropertiesPerNode; ++i)
                  tree.setProperty ("p" + juce::String (i), i, nullptr);
          } },
        { "more children under the parameters than a state holds", [] (juce::ValueTree& tree)
          {
              auto parameters = tree.getChild (0);

              // Stops at kMaxChildrenPerNode + 1 children, one over the limit. The loadable case
              // below stops at exactly the limit.
              while (parameters.getNumChildren() <= UntrustedInput::kMaxChildrenPerNode)
                  parameters.appendChild (juce::ValueTree ("PARAM"), nullptr);
          } },
    };

    for (const auto& damaged : refused)
    {
        SCOPED_TRACE (damaged.name);
        // Each case gets a fresh copy, so edits from one case never reach the next.
        auto tree = saved.createCopy();
        // The value changes before the damage, so a load that wrongly took the parameters would
        // show -6 rather than -21.
        tree.getChild (0).getChildWithProperty ("id", "humLevel1").setProperty ("value", -6.0, nullptr);
        damaged.damage (tree);

        EXPECT_FALSE (instance.loadState (bytesOf (tree)));
        EXPECT_DOUBLE_EQ (instance.value (humLevel1), -21.0);
    }

    // A state filled up to the limits still loads.
    auto loadable = saved.createCopy();
    loadable.getChild (0).getChildWithProperty ("id", "humLevel1").setProperty ("value", -6.0, nullptr);

    // New names are numbered from the current count, so they never clash and filling stops at
    // exactly kMaxPropertiesPerNode.
    while (loadable.getNumProperties() < UntrustedInput::kMaxPropertiesPerNode)
        loadable.setProperty ("p" + juce::String (loadable.getNumProperties()), 0, nullptr);

    while (loadable.getChild (0).getNumChildren() < UntrustedInput::kMaxChildrenPerNode)
        loadable.getChild (0).appendChild (juce::ValueTree ("PARAM"), nullptr);

    EXPECT_TRUE (instance.loadState (bytesOf (loadable)));
    EXPECT_DOUBLE_EQ (instance.value (humLevel1), -6.0);
}
