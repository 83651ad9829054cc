/*
 * Dropdown readout of the oversampling factor, built on DropDownButton. The shown value comes from
 * one of three sources: live callbacks, a fixed maximum factor or a fixed mode. When getMode and
 * onModeSelected are set, and isEnabled is absent or true, canOpenPopup lets the Popup open; it
 * lists the modes from highest factor to lowest and routes a click through selectMode and
 * applyChoice to the owner. setMaximumFactor and setFixedMode drop the callbacks and close the
 * list, which leaves a plain readout. mode and factor cache the last state; refresh pulls them
 * from getMode and repaints only on change.
 */
#include "ui/controls/OversamplingControl.h"

#include "ui/controls/ControlGeometry.h"
#include "ui/style/Painters.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>

namespace pellingworth::ui_pro::controls
{
namespace
{
struct ModeInfo
{
    const char* name;
    int factor;
};

// The array index is the mode number, so modes 0 to 3 map to factors 1, 2, 4 and 8.
constexpr std::array<ModeInfo, OversamplingControl::kModeCount> kModes { { { "Live", 1 }, { "Design", 2 }, { "Mix", 4 }, { "Master", 8 } } };
// An unknown mode reads as 2x with an empty name, so its row label would be " (2x)".
constexpr int kUnknownModeFactor = 2;
constexpr int kCaptionHeight = 14;
constexpr int kValueHeight = 18;
constexpr float kHoverRingAmount = 0.3f;
constexpr float kChevronHalfWidth = 4.0f;
constexpr float kChevronHalfHeight = 2.0f;
constexpr int kChevronOffset = 4;
constexpr int kChevronInner = 8;
constexpr float kShadowDrop = 2.0f;
constexpr int kRowTextInset = 12;
constexpr int kDotColumn = 18;
constexpr float kDotDiameter = 6.0f;
const juce::Colour kCurrentRowText (0xffffffff);

bool isKnownMode (int m)
{
    return m >= 0 && m < OversamplingControl::kModeCount;
}
} // namespace

OversamplingControl::OversamplingControl()
{
    setSize (style::oversamplingTokens().width, style::oversamplingTokens().height);
}

OversamplingControl::~OversamplingControl()
{
    discardPopup();
}

juce::String OversamplingControl::getModeName (int m)
{
    return isKnownMode (m) ? juce::String (kModes[static_cast<size_t> (m)].name) : juce::String();
}

int OversamplingControl::getModeFactor (int m)
{
    return isKnownMode (m) ? kModes[static_cast<size_t> (m)].factor : kUnknownModeFactor;
}

juce::String OversamplingControl::getRowLabel (int m)
{
    return getModeName (m) + " (" + juce::String (getModeFactor (m)) + "x)";
}

std::array<int, OversamplingControl::kModeCount> OversamplingControl::getDisplayModes()
{
    // Rows from top to bottom: Master 8x, Mix 4x, Design 2x, Live 1x.
    return { 3, 2, 1, 0 };
}

void OversamplingControl::setCallbacks (Callbacks newCallbacks)
{
    callbacks = std::move (newCallbacks);
    // Any open list closes before the new callbacks take effect; refresh then pulls the new mode.
    closePopup();
    refresh();
}

void OversamplingControl::clearCallbacks()
{
    callbacks = {};
    closePopup();
    repaint();
}

void OversamplingControl::refresh()
{
    if (callbacks.getMode)
    {
        const int m = callbacks.getMode();
        // The factor is compared as well, because setMaximumFactor can leave it out of step with
        // mode.
        if (m != mode || getModeFactor (m) != factor)
        {
            mode = m;
            factor = getModeFactor (m);
            repaint();
        }
    }
    // The popup is repainted even when nothing changed, so its rows follow the control.
    repaintPopup();
}

void OversamplingControl::setMaximumFactor (int newFactor)
{
    // For example, 0 or 1 becomes 1, while 16 stays 16; the value need not match any mode.
    factor = newFactor < 2 ? 1 : newFactor;
    callbacks = {};
    closePopup();
    repaint();
}

void OversamplingControl::setFixedMode (int newMode)
{
    mode = newMode;
    factor = std::max (1, getModeFactor (newMode));
    callbacks = {};
    closePopup();
    repaint();
}

bool OversamplingControl::isInteractive() const
{
    // All three conditions must hold: both callbacks present, and isEnabled either empty or
    // returning true.
    return callbacks.getMode && callbacks.onModeSelected && (! callbacks.isEnabled || callbacks.isEnabled());
}

int OversamplingControl::getShownFactor() const
{
    // With callbacks set, the factor comes from a fresh getMode call rather than the cached mode.
    return callbacks.getMode ? getModeFactor (callbacks.getMode()) : factor;
}

juce::String OversamplingControl::getValueText() const
{
    return juce::String (getShownFactor()) + "x";
}

juce::String OversamplingControl::getDescription() const
{
    return "OS:\n" + getValueText();
}

bool OversamplingControl::selectMode (int newMode)
{
    refresh();
    // refresh runs first so the comparison uses the owner's current mode. Choosing the mode
    // already shown returns false and leaves the list open.
    if (! callbacks.getMode || ! callbacks.onModeSelected || (callbacks.isEnabled && ! callbacks.isEnabled()) || newMode == mode)
        return false;
    applyChoice (newMode);
    return true;
}

void OversamplingControl::applyChoice (int newMode)
{
    // The owner may replace the callbacks, fix the factor or delete this control from inside the callback.
    const auto select = callbacks.onModeSelected;
    // The SafePointer becomes null if the callback deletes this control.
    const juce::Component::SafePointer<OversamplingControl> self (this);
    select (newMode);
    if (self == nullptr)
        return;

    // The new mode is adopted only if callbacks are still present; if the callback switched to a
    // fixed factor or mode, that value stands.
    if (callbacks.getMode)
    {
        mode = newMode;
        factor = getModeFactor (newMode);
    }
    closePopup();
    // The pointer is checked again after closePopup before the component is touched.
    if (self != nullptr)
        repaint();
}

bool OversamplingControl::canOpenPopup()
{
    refresh();
    return isInteractive();
}

std::unique_ptr<DropDownPopup> OversamplingControl::createPopup()
{
    return std::make_unique<Popup> (*this);
}

juce::Component& OversamplingControl::getDefaultPopupHost() const
{
    auto* self = const_cast<OversamplingControl*> (this);
    // The list is laid over the grandparent if there is one, else over the parent, else over the
    // control itself.
    if (auto* parent = self->getParentComponent())
        return parent->getParentComponent() != nullptr ? *parent->getParentComponent() : *parent;
    return *self;
}

juce::Rectangle<int> OversamplingControl::getPopupBounds() const
{
    const auto& t = style::oversamplingTokens();
    // The height fits all four rows plus an inset above and below.
    return placeListBox (t.listWidth, kModeCount * t.rowHeight + 2 * t.listInset, t.edgeMargin, t.gapAbove, true);
}

void OversamplingControl::paint (juce::Graphics& g)
{
    const auto& t = style::oversamplingTokens();
    const bool enabled = isEnabled();
    const bool listOpen = isPopupOpen();
    // The control counts as hot while hovered or while its list is open, but never when disabled.
    const bool hot = enabled && (isHovered() || listOpen);
    const auto f = hairlineFrame (getLocalBounds());
    const auto radius = static_cast<float> (t.radius);

    style::paintControlFace (g, f, ! enabled ? t.disabledFace : (hot ? t.hotFace : t.face), radius);
    if (hot)
        style::paintOutlineRing (g, f, t.hoverRing, radius, kHoverRingAmount);
    g.setColour (listOpen ? t.borderOpen : t.border);
    g.drawRoundedRectangle (f, radius, style::strokeTokens().hairline);

    const bool interactive = isInteractive();
    int textWidth = std::max (0, getWidth() - 2 * t.textInset);
    // Space for the chevron is reserved only when the list can open.
    if (interactive)
        textWidth -= std::min (textWidth, t.chevronColumnWidth);

    g.setFont (style::makeFont (t.captionFontHeight));
    g.setColour (enabled ? t.caption : t.disabled);
    g.drawText ("OS:", juce::Rectangle<int> (t.textInset, t.captionTop, textWidth, kCaptionHeight), juce::Justification::centredLeft, true);
    g.setFont (style::makeFont (t.valueFontHeight));
    g.setColour (enabled ? t.value : t.disabled);
    g.drawText (getValueText(), juce::Rectangle<int> (t.textInset, t.valueTop, textWidth, kValueHeight), juce::Justification::centredLeft, true);

    if (! interactive)
        return;
    const int column = std::min (getWidth(), t.chevronColumnWidth);
    // The chevron is centred in the right-hand column, which is capped at the control's width.
    const auto cx = static_cast<float> (getWidth() - column + kChevronOffset + std::max (0, column - kChevronInner) / 2);
    const auto cy = static_cast<float> (std::max (0, getHeight()) / 2);
    juce::Path chevron;
    chevron.startNewSubPath (cx - kChevronHalfWidth, cy + kChevronHalfHeight);
    chevron.lineTo (cx, cy - kChevronHalfHeight);
    chevron.lineTo (cx + kChevronHalfWidth, cy + kChevronHalfHeight);
    g.setColour (enabled ? t.chevron : t.disabled);
    g.strokePath (chevron, juce::PathStrokeType (t.chevronStroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

OversamplingControl::Popup::Popup (OversamplingControl& ownerToUse) : owner (ownerToUse) {}

void OversamplingControl::Popup::closeList()
{
    owner.closePopup();
}

juce::Rectangle<int> OversamplingControl::Popup::getRowBounds (int row) const
{
    const auto& t = style::oversamplingTokens();
    const auto box = owner.getPopupBounds();
    // Rows use the same coordinates as getPopupBounds, stacked from the box's top inset.
    return { box.getX() + t.listInset, box.getY() + t.listInset + row * t.rowHeight, std::max (0, box.getWidth() - 2 * t.listInset), t.rowHeight };
}

int OversamplingControl::Popup::rowAt (juce::Point<int> position) const
{
    // A point outside the box hits no row.
    if (! owner.getPopupBounds().contains (position))
        return -1;
    for (int row = 0; row < kModeCount; ++row)
        if (getRowBounds (row).contains (position))
            return row;
    return -1;
}

void OversamplingControl::Popup::mouseUp (const juce::MouseEvent& event)
{
    if (! owner.getPopupBounds().contains (event.getPosition()))
    {
        owner.closePopup(); // deletes this popup
        return;
    }
    if (const int row = rowAt (event.getPosition()); row >= 0)
        owner.selectMode (getDisplayModes()[static_cast<size_t> (row)]); // may delete this popup
}

void OversamplingControl::Popup::paint (juce::Graphics& g)
{
    const auto& t = style::oversamplingTokens();
    g.fillAll (t.overlayFilm);
    DropDownPopup::paintFrame (g, owner.getPopupBounds(), { t.listBackground, t.listBorder, t.listShadow, static_cast<float> (t.listRadius), kShadowDrop });
    for (int row = 0; row < kModeCount; ++row)
        paintRow (g, getRowBounds (row), getDisplayModes()[static_cast<size_t> (row)], row == getHoveredRow());
}

void OversamplingControl::Popup::paintRow (juce::Graphics& g, juce::Rectangle<int> row, int rowMode, bool hovered) const
{
    const auto& t = style::oversamplingTokens();
    // The current mode's row takes the current colour even while hovered.
    const bool current = rowMode == owner.mode;
    if (current || hovered)
    {
        g.setColour (current ? t.currentRow : t.rowHighlight);
        g.fillRoundedRectangle (fillInset (row), static_cast<float> (t.rowHighlightRadius));
    }

    const int innerWidth = std::max (0, row.getWidth() - 2 * kRowTextInset);
    const int dotColumn = std::min (innerWidth, kDotColumn);
    g.setFont (style::makeFont (t.rowFontHeight));
    g.setColour (current ? kCurrentRowText : t.caption);
    g.drawText (getRowLabel (rowMode), juce::Rectangle<int> (row.getX() + kRowTextInset, row.getY(), innerWidth - dotColumn, std::max (0, row.getHeight())),
                juce::Justification::centredLeft, true);

    if (! current)
        return;
    const auto dotSize = static_cast<int> (kDotDiameter);
    g.setColour (kCurrentRowText);
    // The 6 px dot is centred in the dot column at the right end of the row's text area.
    g.fillEllipse (static_cast<float> (row.getX() + kRowTextInset + innerWidth - dotColumn + (dotColumn - dotSize) / 2),
                   static_cast<float> (row.getY() + (std::max (0, row.getHeight()) - dotSize) / 2), kDotDiameter, kDotDiameter);
}

} // namespace pellingworth::ui_pro::controls
