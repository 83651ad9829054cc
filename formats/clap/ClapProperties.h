#pragma once

namespace clap_juce_extensions
{
/** Mixin of every processor: tells whether the instance was created by the CLAP entry point.
    The CLAP factory raises `building_clap` around the processor's construction. */
struct clap_properties
{
    clap_properties() noexcept;
    virtual ~clap_properties() = default;

    clap_properties (const clap_properties&) = delete;
    clap_properties& operator= (const clap_properties&) = delete;

    const bool is_clap;

    /** Set only by the CLAP factory, on the thread that constructs the processor. */
    static thread_local bool building_clap;
};
} // namespace clap_juce_extensions
