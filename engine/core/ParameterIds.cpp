/*
 * Linear scan of the id table with exact comparison; an id that matches none of the 29 gives -1.
 */
#include "engine/core/ParameterIds.h"

namespace pellingworth::quorvelle
{
int findParameterIndex (juce::StringRef id) noexcept
{
    for (size_t i = 0; i < kParameterIds.size(); ++i)
        if (id == juce::StringRef (kParameterIds[i]))
            return static_cast<int> (i);

    return -1;
}
} // namespace pellingworth::quorvelle
