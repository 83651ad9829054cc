/*
 * A two-slot A/B switch on top of TwoZoneControl, whose truth lives in the owner's callbacks.
 * readState copies the enabled flag and active slot from the callbacks; refresh repaints only when
 * they changed. A mouse release maps the zone under the pointer to selectSlot, which updates
 * locally and calls onSelect. It then re-reads the owner's state if the control still exists. Slot
 * A, the "/" separator and slot B lie left to right, sized from the style tokens.
 */
#include "ui/controls/ABControl.h"

#include "ui/controls/ControlGeometry.h"
#include "ui/style/Painters.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::controls
{
namespace
{
// The glow radius follows the bar width: a 20 px bar gets a 14 px glow.
constexpr float kGlowRadiusPerBarWidth = 0.7f;
constexpr float kGlowIntensity = 0.45f;
} // namespace

ABControl::ABControl()
{
    // No callbacks exist yet, so this yields enabled, slot A.
    setSize (style::abControlTokens().width, style::abControlTokens().height);
    readState();
}

ABControl::~ABControl() = default;

void ABControl::setCallbacks (Callbacks newCallbacks)
{
    callbacks = std::move (newCallbacks);
    refresh();
}

void ABControl::clearCallbacks()
{
    // Keeps the current slot but forgets any disabled state; the repaint is unconditional.
    callbacks = {};
    enabled = true;
    repaint();
}

void ABControl::readState()
{
    // An empty isEnabled means enabled; any answer other than slotB reads as slot A.
    enabled = ! callbacks.isEnabled || callbacks.isEnabled();
    if (callbacks.getActiveSlot)
        activeSlot = callbacks.getActiveSlot() == slotB ? slotB : slotA;
}

void ABControl::refresh()
{
    const auto before = std::make_pair (enabled, activeSlot);
    readState();
    if (before != std::make_pair (enabled, activeSlot))
        repaint();
}

void ABControl::setActiveSlot (ABSlot slot)
{
    if (slot == activeSlot)
        return;
    activeSlot = slot;
    repaint();
}

void ABControl::selectSlot (ABSlot slot)
{
    // Re-reads first so a stale enabled flag cannot let a selection through while the owner has
    // disabled the control.
    refresh();
    if (! enabled)
        return;

    // Shows the choice at once, before the owner answers.
    activeSlot = slot;
    repaint();
    // The owner may replace the callbacks or delete this control from inside onSelect.
    const juce::Component::SafePointer<ABControl> self (this);
    // Copies onSelect into a local, so the running function survives if the owner replaces the
    // callbacks during the call.
    if (auto select = callbacks.onSelect)
        select (slot);
    // Re-reading afterwards lets the owner's answer win: if it ignored the selection, the control
    // snaps back.
    if (self != nullptr)
        refresh();
}

juce::Rectangle<int> ABControl::getSlotABounds() const
{
    const auto& t = style::abControlTokens();
    return { 0, 0, t.slotWidth, t.slotHeight };
}

juce::Rectangle<int> ABControl::getSeparatorBounds() const
{
    const auto& t = style::abControlTokens();
    return { t.slotWidth, 0, t.slotGap, t.slotHeight };
}

juce::Rectangle<int> ABControl::getSlotBBounds() const
{
    const auto& t = style::abControlTokens();
    return { t.slotWidth + t.slotGap, 0, t.slotWidth, t.slotHeight };
}

juce::Rectangle<int> ABControl::getControlBounds() const
{
    const auto& t = style::abControlTokens();
    return { 0, 0, t.width, t.height };
}

juce::Rectangle<int> ABControl::getZoneBounds (int zone) const
{
    // Any zone other than the first maps to slot B.
    return zone == kFirstZone ? getSlotABounds() : getSlotBBounds();
}

void ABControl::mouseUp (const juce::MouseEvent& event)
{
    // A zone value that is neither slot does nothing.
    const int zone = zoneAt (event.getPosition());
    if (zone == kFirstZone)
        selectSlot (slotA);
    else if (zone == kSecondZone)
        selectSlot (slotB);
}

void ABControl::paint (juce::Graphics& g)
{
    const auto& t = style::abControlTokens();
    const auto face = hairlineFrame (getLocalBounds());
    const auto radius = static_cast<float> (t.radius);

    style::paintControlFace (g, face, enabled ? t.face : t.disabledFace, radius);
    g.setColour (style::paletteTokens().border);
    g.drawRoundedRectangle (face, radius, style::strokeTokens().hairline);

    paintSlot (g, getSlotABounds(), slotA, getHoverZone() == kFirstZone);
    g.setFont (style::makeFont (style::typographyTokens().at (style::typoABControl)));
    g.setColour (enabled ? t.separator : t.disabled);
    g.drawText ("/", getSeparatorBounds(), juce::Justification::centred, false);
    paintSlot (g, getSlotBBounds(), slotB, getHoverZone() == kSecondZone);
}

void ABControl::paintSlot (juce::Graphics& g, juce::Rectangle<int> area, ABSlot slot, bool hovered) const
{
    const auto& t = style::abControlTokens();
    const auto radius = static_cast<float> (t.radius);
    const bool active = slot == activeSlot;

    if (enabled && hovered)
    {
        g.setColour (t.hoverFill);
        g.fillRoundedRectangle (fillInset (area), radius);
    }

    g.setColour (! enabled ? t.disabled : (active ? t.activeLabel : t.label));
    g.setFont (style::makeFont (style::typographyTokens().at (style::typoABControl), active ? style::FontStyle::bold : style::FontStyle::plain));
    g.drawText (slot == slotA ? "A" : "B", area, juce::Justification::centred, false);

    if (! active)
        return;

    // Clamped at zero for narrow slots. A 40 px slot with a 6 px inset gives a 28 px bar, raised
    // above the slot bottom by lift plus height.
    const float barWidth = static_cast<float> (std::max (area.getWidth() - 2 * t.indicatorInset, 0));
    const float barX = static_cast<float> (area.getX() + t.indicatorInset);
    const float barY = static_cast<float> (area.getBottom() - t.indicatorLift - t.indicatorHeight);
    g.setColour (enabled ? t.accent : t.disabled);
    g.fillRect (barX, barY, barWidth, static_cast<float> (t.indicatorHeight));
    // The glow is centred on the bar's middle, one pixel below its top, and is drawn only while
    // enabled.
    if (enabled)
        style::paintGlowDot (g, { barX + barWidth / 2.0f, barY + 1.0f }, kGlowRadiusPerBarWidth * barWidth, t.accent, kGlowIntensity);
}

} // namespace pellingworth::ui_pro::controls
