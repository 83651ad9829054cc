#pragma once

#include <cstdint>
#include <string>

namespace pellingworth::ui::presets
{
/** One entry of the preset list, as plain values. */
struct Preset
{
    static constexpr int32_t kFactory = 1;
    static constexpr int32_t kUser = 2;

    std::string name;        // UTF-8 display name
    std::string description; // UTF-8, may be empty
    int32_t kind = kUser;
    bool favourite = false;

    /** A saved state in JUCE's own base-64 form (byte count, ".", six bits per character); empty when none.
        An owner that stores another form installs a load handler that understands it. */
    std::string state;

    bool operator== (const Preset& other) const
    {
        return name == other.name && description == other.description && kind == other.kind
            && favourite == other.favourite && state == other.state;
    }

    bool operator!= (const Preset& other) const { return ! (*this == other); }
};
} // namespace pellingworth::ui::presets
