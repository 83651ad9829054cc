#pragma once

#include "editor/FactoryBank.h"
#include "ui/controls/ABControl.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <array>

namespace pellingworth::quorvelle
{
/** What the plug-in window remembers for the instance's whole life, so that a window opened again shows what
    the last one showed: the A/B comparison and which preset is current. The processor owns it; it is not
    part of the saved state. Message thread only. */
struct WindowMemory
{
    /** A user preset by the file it was scanned from, a factory preset by its name (no file). Neither: no
        preset is current. */
    struct PresetIdentity
    {
        juce::File file;
        juce::String name;
    };

    /** The states of slot A and slot B; invalid until a window first opens. The active slot's own snapshot is
        renewed only when the slot is left. */
    std::array<juce::ValueTree, 2> abSnapshots;
    /** The preset each slot's snapshot was when it was taken; the active slot's is renewed when it is left.
        Both start as the current preset, which the first snapshots are. */
    std::array<PresetIdentity, 2> abPresets { PresetIdentity { {}, kInitPresetName }, PresetIdentity { {}, kInitPresetName } };
    ui_pro::controls::ABSlot activeABSlot = ui_pro::controls::slotA;

    /** The preset that plays: "Init" in a new instance. */
    PresetIdentity currentPreset { {}, kInitPresetName };

    /** Afresh after a host restore: no comparison, and the restored sound is no preset the window knows. */
    void forgetAfterRestore()
    {
        *this = {};
        currentPreset = {};
        abPresets.fill ({});
    }
};
} // namespace pellingworth::quorvelle
