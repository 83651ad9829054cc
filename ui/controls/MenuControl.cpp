/*
 * Implements the header menu button and its list. setItems normalises the rows, paint draws the
 * three-bar button in its disabled, hot or open state, and the nested Popup draws the list box and
 * hit-tests clicks. Every size comes from the menu tokens through scaled(). Popup::rowAt and
 * Popup::paint both walk the rows from the box top plus the list inset, stepping by getRowHeight,
 * so a click lands on the row drawn under it as long as the two walks stay in step. selectIndex
 * hands a chosen row to onItemChosen, then closes or repaints the list according to the answer,
 * guarding against the owner deleting this control meanwhile.
 */
#include "ui/controls/MenuControl.h"

#include "ui/controls/ControlGeometry.h"
#include "ui/style/Painters.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>

namespace pellingworth::ui_pro::controls
{
namespace
{
constexpr float kMinScale = 0.25f;
constexpr float kMaxScale = 4.0f;
constexpr float kScaleEpsilon = 0.001f;
constexpr int kBarCount = 3;
constexpr float kBarRadius = 1.0f;
constexpr float kOpenRingAmount = 0.4f;
constexpr int kInnerRimPalette = 11;
constexpr float kInnerRimAlpha = 0.45f;
constexpr float kRowHighlightRadius = 5.0f;
constexpr float kSeparatorInset = 6.0f;
constexpr float kHeaderInset = 10.0f;
constexpr float kTextInset = 12.0f;
constexpr float kIconColumn = 28.0f;
constexpr float kIconBox = 18.0f;
constexpr float kTickStroke = 1.7f;
constexpr float kArrowStroke = 1.5f;

// A label made only of whitespace counts as blank.
bool isBlank (const juce::String& text)
{
    return text.trim().isEmpty();
}

// The kinds that show a chosen label. Separators and section headers are left out, so a blank
// header stays blank rather than reading "Untitled".
bool hasTextKind (int kind)
{
    return kind == MenuItem::kindAction || kind == MenuItem::kindLink || kind == MenuItem::kindToggle || kind == MenuItem::kindInformation;
}
} // namespace

MenuControl::MenuControl()
{
    setSize (style::menuTokens().buttonWidth, style::menuTokens().buttonHeight);
}

MenuControl::~MenuControl()
{
    discardPopup();
}

void MenuControl::setItems (std::vector<MenuItem> newItems)
{
    for (auto& item : newItems)
    {
        // Labels are trimmed before they are stored, so "  Save " is kept as "Save", and a label
        // of spaces on an action row becomes "Untitled".
        item.label = item.label.trim();
        if (hasTextKind (item.kind) && item.label.isEmpty())
            item.label = "Untitled";
    }
    items = std::move (newItems);

    // A list emptied while open is closed; otherwise the open list redraws to show the new rows.
    if (isPopupOpen() && items.empty())
        closePopup();
    else
        repaintPopup();
    repaint();
}

void MenuControl::setScale (float newScale)
{
    // A non-finite scale falls back to 1, and any other value is held within 0.25 to 4, so 10
    // becomes 4. A change smaller than 0.001 is ignored and causes no repaint.
    const float s = std::isfinite (newScale) ? std::clamp (newScale, kMinScale, kMaxScale) : 1.0f;
    if (std::abs (s - scale) < kScaleEpsilon)
        return;
    scale = s;
    repaint();
    repaintPopup();
}

bool MenuControl::canOpenPopup()
{
    return true;
}

std::unique_ptr<DropDownPopup> MenuControl::createPopup()
{
    return std::make_unique<Popup> (*this);
}

// Disabled rows and rows with blank labels can never be chosen, and neither can separators,
// headers or unknown kinds. A link row also needs a non-blank payload.
bool MenuControl::isSelectable (const MenuItem& item)
{
    if (! item.enabled || isBlank (item.label))
        return false;
    switch (item.kind)
    {
        case MenuItem::kindAction:
        case MenuItem::kindToggle:
        case MenuItem::kindInformation: return true;
        case MenuItem::kindLink: return ! isBlank (item.payload);
        default: return false;
    }
}

bool MenuControl::selectIndex (int index)
{
    // An index out of range, a row that cannot be chosen or a missing callback returns false and
    // calls nothing.
    if (index < 0 || index >= static_cast<int> (items.size()) || ! isSelectable (items[static_cast<size_t> (index)]) || ! onItemChosen)
        return false;

    // The owner may replace the items, close the list or delete this control from inside the callback.
    const auto item = items[static_cast<size_t> (index)];
    // The callback is run from a local copy, so reassigning onItemChosen from inside it does not
    // destroy the function that is still running.
    const auto choose = onItemChosen;
    const juce::Component::SafePointer<MenuControl> self (this);
    const bool keepOpen = choose (item);
    // If the callback deleted this control or already closed the list, this returns at once
    // without touching members.
    if (self == nullptr || ! isPopupOpen())
        return true;

    if (keepOpen)
        repaintPopup();
    else
        closePopup();
    return true;
}

bool MenuControl::selectById (const juce::String& itemId)
{
    const auto found = std::find_if (items.begin(), items.end(), [&] (const MenuItem& item) { return item.id == itemId; });
    // Only the first row with a matching id is tried, so a duplicate id further down can never be
    // chosen through this call.
    return found != items.end() && selectIndex (static_cast<int> (std::distance (items.begin(), found)));
}

juce::Component& MenuControl::getDefaultPopupHost() const
{
    auto* self = const_cast<MenuControl*> (this);
    if (auto* editor = self->findParentComponentOfClass<juce::AudioProcessorEditor>())
        return *editor;
    // With no enclosing plug-in editor, the list is laid over the top-level component instead.
    return *self->getTopLevelComponent();
}

// Rounds the scaled design value to the nearest integer, with halves going to even: 24 at scale
// 1.25 gives 30, and 7 at scale 1.5 gives 10.5, which rounds to 10.
int MenuControl::scaled (float designValue) const
{
    return static_cast<int> (std::nearbyint (designValue * std::max (scale, kMinScale)));
}

int MenuControl::getRowHeight (const MenuItem& item) const
{
    const auto& t = style::menuTokens();
    if (item.kind == MenuItem::kindSeparator)
        return scaled (static_cast<float> (t.separatorRowHeight));
    if (item.kind == MenuItem::kindSectionHeader)
        return scaled (static_cast<float> (t.headerRowHeight));
    return scaled (static_cast<float> (t.rowHeight));
}

int MenuControl::getContentHeight() const
{
    // The list inset is counted twice, once above the first row and once below the last.
    int height = 2 * scaled (static_cast<float> (style::menuTokens().listInset));
    for (const auto& item : items)
        height += getRowHeight (item);
    return height;
}

juce::Rectangle<int> MenuControl::getPopupBounds() const
{
    const auto& t = style::menuTokens();
    const int content = getContentHeight();
    const int minHeight = scaled (static_cast<float> (t.listMinHeight));
    // A short list is padded up to the minimum height and a long one is cut at the maximum. Rows
    // are not scrolled, so any past the maximum fall outside the box.
    const int height = content < minHeight ? minHeight : std::min (content, scaled (static_cast<float> (t.listMaxHeight)));
    return placeListBox (scaled (static_cast<float> (t.listWidth)), height, scaled (static_cast<float> (t.edgeMargin)),
                         scaled (static_cast<float> (t.gapBelowButton)), false);
}

void MenuControl::paint (juce::Graphics& g)
{
    const auto& t = style::menuTokens();
    const bool enabled = isEnabled();
    const bool listOpen = isPopupOpen();
    // The button counts as hot while it is hovered or its list is open, but never while it is
    // disabled.
    const bool hot = enabled && (isHovered() || listOpen);
    const auto f = hairlineFrame (getLocalBounds());
    const auto radius = static_cast<float> (t.buttonRadius);

    // A disabled face takes priority over the hot face, which takes priority over the normal face.
    style::paintControlFace (g, f, ! enabled ? t.buttonDisabledFace : (hot ? t.buttonHotFace : t.buttonFace), radius);
    g.setColour (listOpen ? t.buttonBorderOpen : t.buttonBorder);
    g.drawRoundedRectangle (f, radius, style::strokeTokens().hairline);
    if (listOpen)
        style::paintOutlineRing (g, f, t.accent, radius, kOpenRingAmount);

    g.setColour (! enabled ? t.disabled : (listOpen ? t.accent : t.icon));
    // The three bars are centred as one block of three thicknesses plus two gaps. With a thickness
    // of 2 and a gap of 3, the block is 12 tall and starts 6 above the middle.
    const int left = getWidth() / 2 - t.barLength / 2;
    const int top = getHeight() / 2 - (kBarCount * t.barThickness + (kBarCount - 1) * t.barGap) / 2;
    for (int bar = 0; bar < kBarCount; ++bar)
        g.fillRoundedRectangle (juce::Rectangle<int> (left, top + bar * (t.barThickness + t.barGap), t.barLength, t.barThickness).toFloat(),
                                kBarRadius);
}

MenuControl::Popup::Popup (MenuControl& ownerToUse) : owner (ownerToUse) {}

void MenuControl::Popup::closeList()
{
    owner.closePopup();
}

// Returns -1 for a point outside the box, in the left or right inset strips, or in the top or
// bottom inset. Otherwise it returns the index of the row whose band holds the point's y.
int MenuControl::Popup::rowAt (juce::Point<int> position) const
{
    const auto box = owner.getPopupBounds();
    if (! box.contains (position))
        return -1;
    const int inset = owner.scaled (static_cast<float> (style::menuTokens().listInset));
    const int left = box.getX() + inset;
    if (position.x < left || position.x >= left + std::max (0, box.getWidth() - 2 * inset))
        return -1;

    int top = box.getY() + inset;
    for (size_t i = 0; i < owner.items.size(); ++i)
    {
        const int height = owner.getRowHeight (owner.items[i]);
        if (position.y >= top && position.y < top + height)
            return static_cast<int> (i);
        top += height;
    }
    return -1;
}

void MenuControl::Popup::mouseUp (const juce::MouseEvent& event)
{
    if (! owner.getPopupBounds().contains (event.getPosition()))
    {
        // Any release outside the box closes the list. Nothing may follow this call, since the
        // popup no longer exists.
        owner.closePopup(); // deletes this popup
        return;
    }
    if (const int row = rowAt (event.getPosition()); row >= 0)
        owner.selectIndex (row); // may delete this popup
}

void MenuControl::Popup::paint (juce::Graphics& g)
{
    const auto& t = style::menuTokens();
    const float s = std::max (owner.scale, kMinScale);
    // The film covers the whole popup component, dimming the host around the list box.
    g.fillAll (t.overlayFilm);

    const auto box = owner.getPopupBounds();
    const auto radius = static_cast<float> (t.listRadius) * s;
    DropDownPopup::paintFrame (g, box, { t.listBackground, t.listBorder, t.listShadow, radius, 2.0f * s });

    const int inset = owner.scaled (static_cast<float> (t.listInset));
    int top = box.getY() + inset;
    for (size_t i = 0; i < owner.items.size(); ++i)
    {
        const int height = owner.getRowHeight (owner.items[i]);
        // Only the row under the pointer, as reported by getHoveredRow, is drawn highlighted.
        paintRow (g, owner.items[i], { box.getX() + inset, top, std::max (0, box.getWidth() - 2 * inset), height },
                  static_cast<int> (i) == getHoveredRow());
        top += height;
    }

    // The inner rim is drawn 1.5 units inside the box, with a corner radius one unit smaller, so
    // it follows the outer frame.
    g.setColour (style::paletteTokens().at (kInnerRimPalette).withAlpha (kInnerRimAlpha));
    const auto b = box.toFloat();
    g.drawRoundedRectangle (b.getX() + 1.5f, b.getY() + 1.5f, std::max (b.getWidth() - 3.0f, 0.0f), std::max (b.getHeight() - 3.0f, 0.0f),
                            (static_cast<float> (t.listRadius) - 1.0f) * s, style::strokeTokens().hairline);
}

void MenuControl::Popup::paintRow (juce::Graphics& g, const MenuItem& item, juce::Rectangle<int> row, bool highlighted) const
{
    const auto& t = style::menuTokens();
    const float s = std::max (owner.scale, kMinScale);
    const auto R = [this] (float v) { return owner.scaled (v); };
    const int x = row.getX();
    const int y = row.getY();
    const int w = row.getWidth();
    const int h = row.getHeight();

    if (item.kind == MenuItem::kindSeparator)
    {
        g.setColour (t.separator);
        // The separator is a single line across the middle of its row, inset at both ends.
        g.drawHorizontalLine (y + h / 2, static_cast<float> (x + R (kSeparatorInset)), static_cast<float> (x + w - R (kSeparatorInset)));
        return;
    }
    if (item.kind == MenuItem::kindSectionHeader)
    {
        g.setFont (style::makeFont (t.sectionFontHeight * s, style::FontStyle::bold));
        g.setColour (t.sectionHeader);
        // Headers are drawn in upper case, inset on both sides, and are never highlighted.
        g.drawText (item.label.toUpperCase(), juce::Rectangle<int> (x + R (kHeaderInset), y, std::max (0, w - 2 * R (kHeaderInset)), std::max (0, h)),
                    juce::Justification::centredLeft, true);
        return;
    }

    const bool selectable = isSelectable (item);
    // Only rows that can be chosen light up under the pointer.
    if (selectable && highlighted)
    {
        g.setColour (t.rowHighlight);
        g.fillRoundedRectangle (fillInset (row), kRowHighlightRadius);
    }

    const int inset = R (kTextInset);
    const int contentWidth = std::max (0, w - 2 * inset);
    const int textX = x + inset;
    // A right-hand column holds the tick or the arrow and is capped at the content width, so the
    // text width never goes negative. For a 200-wide row at scale 1, the content is 176, the
    // column is 28, the text gets 148, and the 18-unit icon box starts 5 into the column.
    const int iconColumn = std::min (contentWidth, R (kIconColumn));
    const int textWidth = contentWidth - iconColumn;
    const int iconSide = R (kIconBox);
    const juce::Rectangle<float> iconBox (static_cast<float> (textX + textWidth + (iconColumn - iconSide) / 2),
                                          static_cast<float> (y + (h - iconSide) / 2), static_cast<float> (iconSide), static_cast<float> (iconSide));
    const auto round = juce::PathStrokeType::rounded;
    const auto curved = juce::PathStrokeType::curved;

    if (item.kind == MenuItem::kindToggle && item.ticked)
    {
        const float k = iconBox.getWidth();
        juce::Path tick;
        // The tick's offsets of 4, 8 and 5 are fixed and do not scale, unlike the icon box.
        tick.startNewSubPath (iconBox.getX() + 4.0f, iconBox.getY() + k / 2.0f);
        tick.lineTo (iconBox.getX() + 8.0f, iconBox.getY() + k - 5.0f);
        tick.lineTo (iconBox.getX() + k - 4.0f, iconBox.getY() + 5.0f);
        g.setColour (selectable ? t.accent : t.disabled);
        g.strokePath (tick, juce::PathStrokeType (kTickStroke, curved, round));
    }
    else if (item.kind == MenuItem::kindLink)
    {
        const auto c = iconBox.getCentre();
        juce::Path arrow;
        // The arrow is a diagonal from lower left to upper right, with a two-stroke head at its
        // upper-right end.
        arrow.startNewSubPath (c.x - 5.0f, c.y + 4.0f);
        arrow.lineTo (c.x + 4.0f, c.y - 5.0f);
        arrow.startNewSubPath (c.x - 1.0f, c.y - 5.0f);
        arrow.lineTo (c.x + 4.0f, c.y - 5.0f);
        arrow.lineTo (c.x + 4.0f, c.y);
        g.setColour (selectable ? t.icon : t.disabled);
        g.strokePath (arrow, juce::PathStrokeType (kArrowStroke, curved, round));
    }

    // Disabled grey overrides the danger colour, which overrides the normal label colour.
    const auto labelColour = ! selectable ? t.disabled : (item.destructive ? t.danger : t.label);
    g.setColour (labelColour);
    g.setFont (style::makeFont (t.labelFontHeight * s));
    if (item.tooltip.isEmpty())
    {
        g.drawText (item.label, juce::Rectangle<int> (textX, y, textWidth, std::max (0, h)), juce::Justification::centredLeft, true);
        return;
    }
    // With a tooltip, the row splits into two overlapping lines. For h = 30, each line is 16 tall:
    // the label spans y to y+16 and the tooltip spans y+14 to y+30.
    const int lineHeight = std::max (0, h - h / 2 + 1);
    g.drawText (item.label, juce::Rectangle<int> (textX, y, textWidth, lineHeight), juce::Justification::centredLeft, true);
    g.setFont (style::makeFont (t.tooltipFontHeight * s));
    g.setColour (selectable ? t.tooltip : t.disabled);
    g.drawText (item.tooltip, juce::Rectangle<int> (textX, y + h / 2 - 1, textWidth, lineHeight), juce::Justification::centredLeft, true);
}

} // namespace pellingworth::ui_pro::controls
