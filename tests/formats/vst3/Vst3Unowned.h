#pragma once

#include <pluginterfaces/base/funknown.h>

/** A host's object handed to the plug-in that the host owns for as long as the plug-in may use it: reference
    counting is not needed, and it offers nothing beyond its one interface. */
template <typename Interface>
struct Vst3Unowned : Interface
{
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};
