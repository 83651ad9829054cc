// The state stream a CLAP host serves to the built module: pieces of any size, and a read that may
// fail part-way.

#include "FuzzBytes.h"
#include "FuzzJuce.h"
#include "formats/clap/ClapTestHost.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace
{
using namespace quorvelle_clap_test;

struct ServedStream
{
    const std::vector<uint8_t>* bytes;
    size_t position;
    uint32_t pieceSeed;
    std::optional<size_t> failAt; // a read that reaches this position returns -1

    int64_t read (void* buffer, uint64_t size)
    {
        if (failAt.has_value() && position >= *failAt)
            return -1;

        pieceSeed = pieceSeed * 1664525u + 1013904223u;
        const uint64_t piece = 1 + (pieceSeed >> 8) % 4096;
        const auto n = std::min<uint64_t> ({ size, piece, bytes->size() - position });
        if (n > 0)
            std::memcpy (buffer, bytes->data() + position, n);
        position += n;
        return static_cast<int64_t> (n);
    }
};

// The host and one instance for the whole run, closed before the module unloads at exit.
struct ClapSession
{
    TestHost host;
    PluginInstance instance { host };
};

// The parameters and seed a saved state holds. The editor's scale step is left out: it is taken from
// any readable tree, even one of another type that the load refuses.
juce::ValueTree withoutScaleStep (const std::vector<char>& saved)
{
    auto tree = juce::ValueTree::readFromData (saved.data(), saved.size());
    tree.removeProperty ("editorScaleStep", nullptr);
    return tree;
}

bool loadServed (const PluginInstance& instance, ServedStream& served)
{
    clap_istream stream { &served, [] (const clap_istream* s, void* buffer, uint64_t size)
                          { return static_cast<ServedStream*> (s->ctx)->read (buffer, size); } };
    return instance.extension<clap_plugin_state> (kExtState)->load (instance.get(), &stream);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using quorvelle_fuzz::require;
    auto& session = quorvelle_fuzz::FuzzSession::keep<ClapSession>();
    auto& host = session.host;
    auto& instance = session.instance;

    quorvelle_fuzz::FuzzBytes input { data, size };
    const auto pieceSeed = input.take<uint32_t>();
    const auto failChoice = input.take<uint16_t>();
    const auto bytes = input.rest();

    ServedStream served { &bytes, 0, pieceSeed, std::nullopt };
    if ((failChoice & 1) != 0)
        served.failAt = (failChoice >> 1) % (bytes.size() + 1);

    const auto before = instance.saveState();
    const auto loaded = loadServed (instance, served);
    const auto after = instance.saveState();

    if (! loaded)
        require (withoutScaleStep (after).isEquivalentTo (withoutScaleStep (before)), "a refused stream leaves the parameters as they were");
    else
        require (instance.loadState (after) && instance.saveState() == after, "a loaded state saves and restores to the same bytes");

    host.pump();
    return 0;
}
