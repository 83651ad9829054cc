/*
 * Constructing a processor copies this thread's building_clap flag into is_clap.
 */
#include "formats/clap/ClapProperties.h"

namespace clap_juce_extensions
{
thread_local bool clap_properties::building_clap = false;

clap_properties::clap_properties() noexcept
    : is_clap (building_clap)
{
}
} // namespace clap_juce_extensions
