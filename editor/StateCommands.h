#pragma once

#include "editor/WindowMemory.h"
#include "engine/core/QuorvelleCore.h"
#include "platform/Clipboard.h"
#include "ui/controls/ABControl.h"

namespace pellingworth::quorvelle
{
/** The editor's whole-state commands: copy the parameters to the clipboard and paste them back, compare two
    complete states in slots A and B, reset everything to its defaults. A pasted or recalled state replaces
    the whole parameter tree exactly as it was stored (lanes are not mirrored while it arrives, whatever
    "link" says) and clears the undo history; a reset is one undo step. The slots are kept in the instance's
    window memory, so a window opened later continues the same comparison. The clipboard, the processor's core
    and the memory must outlive this object. Message thread only. */
class StateCommands
{
public:
    using ABSlot = ui_pro::controls::ABSlot;

    /** Continues the comparison the memory holds; with none, both slots start with the state of this moment,
        slot A active. */
    StateCommands (QuorvelleCore& core, platform::Clipboard& clipboard, WindowMemory& memory);

    /** Puts the parameters' XML on the clipboard; false, leaving the clipboard alone, when there is none. */
    bool copyStateToClipboard();

    /** Replaces every parameter with the clipboard's: our own copied text, a preset document or a plug-in
        state document. Text that is not ours, too large, declares a DOCTYPE, nests too deeply or names none
        of our parameters changes nothing, not even the undo history, and gives false. Values that are
        missing or not finite take their defaults. */
    bool pasteStateFromClipboard();

    ABSlot getActiveSlot() const noexcept { return memory.activeABSlot; }

    /** Stores the current state in the slot being left and recalls the target's. False, changing nothing,
        for the slot already active or a value that is neither slot. */
    bool switchABSlot (ABSlot target);

    /** Every parameter to its default as the one undo step "Initialize". */
    void resetToInit();

private:
    void replaceWholeTree (const juce::ValueTree& tree);

    QuorvelleCore& core;
    platform::Clipboard& clipboard;
    WindowMemory& memory;
};

/** Undo transaction name of a paste. */
inline constexpr const char* kPasteTransactionName = "Paste State";
} // namespace pellingworth::quorvelle
