/*
 * Draws and runs a fixed 44 by 32 pixel pair of buttons: copy fills x 0 to 20 and paste fills x 24
 * to 44, with a 4 pixel gap between them. setCallbacks and clearCallbacks both end in refresh,
 * which works out the two enabled flags from the callbacks. Clicks and paint read only those
 * cached flags. A left-button release goes through the zone lookup to triggerCopy or triggerPaste,
 * and each of those hands its cached flag and its action to runButtonAction.
 */
#include "ui/controls/CopyPasteControl.h"

#include "ui/controls/CommandButtonFace.h"

namespace pellingworth::ui_pro::controls
{
namespace
{
// The copy/paste pair is narrower than the undo/redo pair; only its colours come from the shared tokens.
constexpr int kWidth = 44;
constexpr int kHeight = 32;
constexpr int kButtonWidth = 20;
constexpr int kPasteX = 24;
} // namespace

CopyPasteControl::CopyPasteControl()
{
    setSize (kWidth, kHeight);
    setRepaintsOnMouseActivity (true);
    setWantsKeyboardFocus (false);
    // The callbacks start empty, so both flags come out false, which matches their defaults, and
    // no repaint is queued.
    refresh();
}

CopyPasteControl::~CopyPasteControl() = default;

void CopyPasteControl::setCallbacks (Callbacks newCallbacks)
{
    callbacks = std::move (newCallbacks);
    refresh();
}

void CopyPasteControl::clearCallbacks()
{
    callbacks = {};
    refresh();
}

void CopyPasteControl::refresh()
{
    // An absent predicate counts as yes and an absent action counts as no: with copy set and
    // canCopy empty the button is enabled, but with copy empty it stays disabled whatever canCopy
    // answers.
    const bool copy = callbacks.copy && (! callbacks.canCopy || callbacks.canCopy());
    const bool paste = callbacks.paste && (! callbacks.canPaste || callbacks.canPaste());
    // Only a change in either flag repaints, so owners may call refresh after every command at no
    // cost.
    if (copy == copyEnabled && paste == pasteEnabled)
        return;
    copyEnabled = copy;
    pasteEnabled = paste;
    repaint();
}

// The flag passed on is the one cached by the last refresh; the predicate is not asked again here.
void CopyPasteControl::triggerCopy() { runButtonAction (copyEnabled, callbacks.copy); }
void CopyPasteControl::triggerPaste() { runButtonAction (pasteEnabled, callbacks.paste); }

juce::String CopyPasteControl::getCopyDescription() const
{
    // With no description provider the fixed word is used.
    return callbacks.copyDescription ? callbacks.copyDescription() : juce::String ("Copy");
}

juce::String CopyPasteControl::getPasteDescription() const
{
    return callbacks.pasteDescription ? callbacks.pasteDescription() : juce::String ("Paste");
}

juce::Rectangle<int> CopyPasteControl::getPreferredBounds()
{
    return { 0, 0, kWidth, kHeight };
}

juce::Rectangle<int> CopyPasteControl::getCopyBounds() const
{
    return { 0, 0, kButtonWidth, kHeight };
}

juce::Rectangle<int> CopyPasteControl::getPasteBounds() const
{
    return { kPasteX, 0, kButtonWidth, kHeight };
}

juce::Rectangle<int> CopyPasteControl::getZoneBounds (int zone) const
{
    // Every zone other than the first maps to the paste rectangle.
    return zone == kFirstZone ? getCopyBounds() : getPasteBounds();
}

// Only the left button copies or pastes: a context click must not overwrite the clipboard or the state.
void CopyPasteControl::mouseUp (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;
    const int zone = zoneAt (event.getPosition());
    if (zone == kFirstZone)
        triggerCopy();
    else if (zone == kSecondZone)
        triggerPaste();
}

void CopyPasteControl::paint (juce::Graphics& g)
{
    // hot needs enabled as well, so a disabled button never lights up under the mouse.
    paintCommandButton (g, getCopyBounds(), CommandIcon::copy, copyEnabled, copyEnabled && getHoverZone() == kFirstZone);
    paintCommandButton (g, getPasteBounds(), CommandIcon::paste, pasteEnabled, pasteEnabled && getHoverZone() == kSecondZone);
}

} // namespace pellingworth::ui_pro::controls
