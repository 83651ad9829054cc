/*
 * Runs the editor's whole-state commands against the core's parameter state and the two A/B
 * snapshots kept in the window memory. Copy turns the current state into XML text. Paste parses
 * clipboard text with the untrusted-XML reader, reduces it to a parameter tree through the preset
 * loader and hands that tree to the core's tree replacement. Switching slots first stores the live
 * state in the slot being left, then recalls a copy of the target's snapshot through the same
 * replacement.
 */
#include "editor/StateCommands.h"

#include "editor/FactoryBank.h"
#include "editor/presets/PresetLoader.h"
#include "editor/presets/UntrustedXml.h"

namespace pellingworth::quorvelle
{
StateCommands::StateCommands (QuorvelleCore& coreToUse, platform::Clipboard& clipboardToUse, WindowMemory& memoryToUse)
    : core (coreToUse), clipboard (clipboardToUse), memory (memoryToUse)
{
    auto& snapshots = memory.abSnapshots;

    if (snapshots[ui_pro::controls::slotA].isValid() && snapshots[ui_pro::controls::slotB].isValid())
        return;

    snapshots[ui_pro::controls::slotA] = core.getValueTreeState().copyState();
    // A deep copy, so the two slots never share one tree and storing into A later cannot alter B.
    snapshots[ui_pro::controls::slotB] = snapshots[ui_pro::controls::slotA].createCopy();
    memory.activeABSlot = ui_pro::controls::slotA;
}

bool StateCommands::copyStateToClipboard()
{
    const auto xml = core.getValueTreeState().copyState().createXml();

    if (xml == nullptr)
        return false;

    clipboard.copyText (xml->toString());
    return true;
}

bool StateCommands::pasteStateFromClipboard()
{
    // Clipboard text is anyone's: it gets the same size, nesting and declaration limits as a preset file.
    const auto root = UntrustedXml::parse (clipboard.getText());

    if (root == nullptr)
        return false;

    const auto tree = PresetLoader::readParameterTree (*root, core);

    if (! tree.isValid())
        return false;

    // Opened only after both checks pass, so text that is refused returns before the undo manager
    // is touched.
    core.getUndoManager().beginNewTransaction (kPasteTransactionName);
    replaceWholeTree (tree);
    return true;
}

bool StateCommands::switchABSlot (ABSlot target)
{
    if (target == memory.activeABSlot || (target != ui_pro::controls::slotA && target != ui_pro::controls::slotB))
        return false;

    auto& snapshots = memory.abSnapshots;
    snapshots[static_cast<size_t> (memory.activeABSlot)] = core.getValueTreeState().copyState();
    memory.activeABSlot = target;

    // The snapshot itself stays as it was, whatever happens to the parameters from now on.
    replaceWholeTree (snapshots[static_cast<size_t> (target)].createCopy());
    return true;
}

void StateCommands::resetToInit()
{
    resetParametersToDefaults (core.getValueTreeState(), core.getUndoManager());
}

void StateCommands::replaceWholeTree (const juce::ValueTree& tree)
{
    core.replaceParameterTree (tree);
}
} // namespace pellingworth::quorvelle
