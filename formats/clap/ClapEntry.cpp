// The module's one export: the CLAP entry with its plug-in factory.

#include "formats/clap/ClapAbi.h"
#include "formats/clap/ClapPluginInstance.h"
#include "processor/PluginConfig.h"

#include <cstring>
#include <iostream>

namespace
{
using namespace pellingworth::clap_abi;
namespace config = pellingworth::quorvelle::config;

// Null-terminated, as clap_plugin_descriptor::features requires.
const char* const kFeatures[] { "effect", "generator", "utility", nullptr };

const clap_plugin_descriptor kDescriptor {
    kClapVersion,
    config::kClapId,
    config::kProductName,
    config::kVendor,
    config::kWebsite,
    "", // manual
    "", // support
    config::kVersion,
    config::kProductName,
    kFeatures,
};

const clap_plugin* createPlugin (const clap_plugin_factory*, const clap_host* host, const char* pluginId)
{
    // Rejects a null host or id, and any host whose CLAP major version is below 1.
    if (host == nullptr || pluginId == nullptr || host->clap_version.major < 1)
        return nullptr;

    if (std::strcmp (pluginId, config::kClapId) != 0)
    {
        std::cout << "Warning: CLAP asked for plugin_id '" << pluginId << "' and JuceCLAPWrapper ID is '"
                  << config::kClapId << "'" << std::endl;
        return nullptr;
    }

    // The host owns the instance from here on and frees it through clap_plugin::destroy.
    return std::make_unique<pellingworth::clap_wrapper::ClapPluginInstance> (*host, kDescriptor).release()->asClapPlugin();
}

// The factory holds exactly one plug-in. Count is 1, index 0 gives kDescriptor, and any other
// index gives null.
const clap_plugin_factory kFactory {
    [] (const clap_plugin_factory*) { return 1u; },
    [] (const clap_plugin_factory*, uint32_t index) { return index == 0 ? &kDescriptor : nullptr; },
    createPlugin,
};

const void* getFactory (const char* factoryId)
{
    // Null for any factory id other than the plug-in factory, including a null id.
    return factoryId != nullptr && std::strcmp (factoryId, kPluginFactoryId) == 0 ? &kFactory : nullptr;
}
} // namespace

extern "C"
{
// Exported with default visibility so the host's loader can find the symbol clap_entry by name.
__attribute__ ((visibility ("default"))) extern const clap_plugin_entry clap_entry;

// Module init always succeeds and deinit has nothing to release. Instances are created only
// through the factory.
const clap_plugin_entry clap_entry {
    kClapVersion,
    [] (const char*) { return true; },
    [] {},
    getFactory,
};
}
