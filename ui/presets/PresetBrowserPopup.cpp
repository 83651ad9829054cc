/*
 * Draws the preset browser panel and turns clicks and keys on it back into calls on the owning
 * selector. Every paint asks the owner for the visible entries and the selection once, then hands
 * that same snapshot to the section painters: top bar, collections, list, detail pane with its
 * actions, and status line. Hit testing uses the same layout rectangles and half-open spans that
 * the painters use. Several owner calls delete this component, so the handlers return straight
 * after making them.
 */
#include "ui/presets/PresetBrowserPopup.h"

#include "ui/presets/PresetBrowserLayout.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"

#include <algorithm>
#include <array>

namespace pellingworth::ui_pro::controls
{
namespace
{
namespace layout = preset_browser_layout;

constexpr float kCollectionFillAlphaCurrent = 0.18f;
constexpr float kCollectionFillAlphaOther = 0.12f;
constexpr float kRowFillAlphaSelected = 0.22f;
constexpr float kRowFillAlphaOther = 0.2f;
constexpr float kRowOutlineAlphaSelected = 0.7f;
constexpr float kLoadFillAlpha = 0.2f;
constexpr float kTraceAlphaSelected = 0.95f;
constexpr float kTraceAlphaIdle = 0.35f;
constexpr float kTraceThickness = 1.5f;
constexpr int kPreviewGridDivisions = 4;

// What a click on each action button does, in the order of the layout's buttons.
using Action = void (*) (PresetSelector&);
// The index must match the order of layout::kActions, because mouseUp pairs a matched label with
// the handler at the same position.
const std::array<Action, layout::kActionCount> kActionHandlers {
    [] (PresetSelector& s) { s.loadEntry (s.getSelectedId()); },
    [] (PresetSelector& s) { s.triggerSaveAs(); },
    [] (PresetSelector& s) { s.triggerRename(); },
    [] (PresetSelector& s) { s.triggerDuplicate(); },
    [] (PresetSelector& s) { s.triggerDelete(); },
    [] (PresetSelector& s) { s.triggerImport(); },
    [] (PresetSelector& s) { s.triggerExport(); },
};

// Boxes are filled on their rectangle inset by half a pixel so the 1 px outline lands on whole pixels.
juce::Rectangle<float> insetHalfPixel (juce::Rectangle<int> area)
{
    return area.toFloat().reduced (0.5f);
}

bool inSpan (float value, int start, int end) noexcept
{
    // The span is half-open, so a point on a shared edge belongs to only one of two adjacent
    // boxes.
    return value >= static_cast<float> (start) && value < static_cast<float> (end);
}

bool inRect (juce::Point<float> p, juce::Rectangle<int> r) noexcept
{
    return inSpan (p.x, r.getX(), r.getRight()) && inSpan (p.y, r.getY(), r.getBottom());
}

juce::Rectangle<int> rowColumn (juce::Rectangle<int> column, int top, int height)
{
    // It keeps the column's x and width and takes the y and height of the given row. Column
    // rectangles in the layout have zero height for exactly this reason.
    return { column.getX(), top, column.getWidth(), height };
}

juce::Font font (int typographyPosition, style::FontStyle fontStyle = style::FontStyle::plain)
{
    // The position indexes the typography token table; at() throws if the position is outside that
    // table.
    return style::makeFont (style::typographyTokens().at (typographyPosition), fontStyle);
}

// A filled and outlined rounded box; the fill takes the rectangle inset by half a pixel.
void paintBox (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour fill, juce::Colour outline, float radius)
{
    const auto face = insetHalfPixel (area);
    g.setColour (fill);
    g.fillRoundedRectangle (face, radius);
    g.setColour (outline);
    g.drawRoundedRectangle (face, radius, 1.0f);
}

// The text is inset horizontally by kPillTextInset and clipped to the pill, with the ellipsis flag
// set.
void paintPill (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, juce::Colour fill, juce::Colour outline, juce::Colour textColour)
{
    paintBox (g, area, fill, outline, layout::kPillRadius);
    g.setColour (textColour);
    g.drawText (text, area.reduced (layout::kPillTextInset, 0), juce::Justification::centred, true);
}

juce::String filterText (const juce::String& filter)
{
    // Any filter the owner reports as matching everything is shown as "All".
    return PresetSelector::isAllFilter (filter) ? juce::String ("All") : filter;
}

int collectionRowTop (int row) noexcept
{
    // For example, row 2 starts at 92 + 40 * 2 = 172 and covers 172 to 206, which leaves a 6 px
    // gap before row 3 at 212.
    return layout::kCollectionRowTop + layout::kCollectionRowPitch * row;
}
} // namespace

PresetSelector::BrowserPopup::BrowserPopup (PresetSelector& ownerToUse) : owner (ownerToUse)
{
    const auto& tokens = style::presetSelectorTokens();
    // The size comes from the style tokens, and the drawing uses fixed layout pixels, so the panel
    // tokens and the layout constants must agree.
    setSize (tokens.panelWidth, tokens.panelHeight);
    // It takes keyboard focus so that Escape reaches keyPressed.
    setWantsKeyboardFocus (true);
}

int PresetSelector::BrowserPopup::maxPaintedRows()
{
    // Integer division drops any partial row. For example, a row height of 34 gives 514 / 34 = 15
    // rows.
    return (layout::kListBottom - layout::kListHeaderBottom) / style::presetSelectorTokens().listRowHeight;
}

int PresetSelector::BrowserPopup::listRowAt (juce::Point<float> position)
{
    const auto& list = style::presetSelectorTokens().listArea;
    if (! inSpan (position.x, list.getX(), list.getRight()) || ! inSpan (position.y, layout::kListHeaderBottom, layout::kListBottom))
        return -1;
    // The value is truncated toward zero, so y = 104 gives row 0. If 514 is not a multiple of the
    // row height, points near the bottom can give an index equal to maxPaintedRows.
    return static_cast<int> ((position.y - static_cast<float> (layout::kListHeaderBottom))
                             / static_cast<float> (style::presetSelectorTokens().listRowHeight));
}

int PresetSelector::BrowserPopup::paintedRowId (int rowIndex) const
{
    // This guard rejects the partial bottom row that listRowAt can report, and -1 from a miss.
    if (rowIndex < 0 || rowIndex >= maxPaintedRows())
        return -1;
    const auto visible = owner.getVisibleEntries();
    // Rows below the last visible entry give -1, so clicks on empty rows select nothing.
    return rowIndex < static_cast<int> (visible.size()) ? visible[static_cast<size_t> (rowIndex)]->id : -1;
}

void PresetSelector::BrowserPopup::mouseUp (const juce::MouseEvent& event)
{
    const auto p = event.position;

    // Hit tests run in a fixed order: close button, collections, list, then actions. The first hit
    // ends the handler.
    if (inRect (p, layout::kCloseButton))
    {
        owner.closeBrowser(); // deletes this browser
        return;
    }

    for (int row = 0; row < layout::kCollectionRows; ++row)
    {
        if (inSpan (p.x, layout::kCollectionRowX, layout::kCollectionRowX + layout::kCollectionRowWidth)
            && inSpan (p.y, collectionRowTop (row), collectionRowTop (row) + layout::kCollectionRowHeight))
        {
            owner.setCollection (collectionForRow (row));
            return;
        }
    }

    // Any click inside the list area is consumed, even on an empty row, and never reaches the
    // action buttons.
    if (const int row = listRowAt (p); row >= 0)
    {
        if (const int id = paintedRowId (row); id >= 0)
            owner.selectEntry (id);
        return;
    }

    // JUCE delivers a release for each click of a double click; an action acts once per click.
    if (event.getNumberOfClicks() > 1)
        return;

    // Only the button whose reported label equals the hit result runs. A miss matches none of them
    // and does nothing.
    const auto action = hitTestAction (p);
    for (size_t i = 0; i < layout::kActions.size(); ++i)
        if (action == layout::kActions[i].reported)
            kActionHandlers[i] (owner); // LOAD deletes this browser; touch nothing afterwards
}

void PresetSelector::BrowserPopup::mouseDoubleClick (const juce::MouseEvent& event)
{
    // A miss gives -1 from listRowAt, and paintedRowId turns that into -1 as well.
    const int id = paintedRowId (listRowAt (event.position));
    if (id < 0)
        return;
    // The entry is selected before loading because loading deletes this browser, after which
    // nothing here can be touched.
    owner.selectEntry (id);
    owner.loadEntry (id); // deletes this browser
}

bool PresetSelector::BrowserPopup::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false so they propagate to other key handlers.
    if (key != juce::KeyPress::escapeKey)
        return false;
    owner.closeBrowser(); // deletes this browser
    return true;
}

void PresetSelector::BrowserPopup::paint (juce::Graphics& g)
{
    const auto& palette = style::paletteTokens();
    const auto radius = static_cast<float> (style::radiusTokens().browserPopup);
    // The panel outline is drawn on the half-pixel inset bounds so its 1 px line stays inside the
    // component.
    const auto panel = insetHalfPixel (getLocalBounds());
    g.setColour (palette.raisedSurface);
    g.fillRoundedRectangle (panel, radius);
    g.setColour (palette.border);
    g.drawRoundedRectangle (panel, radius, 1.0f);

    // Both are fetched once so the list, detail pane and status line all draw the same state in
    // one pass.
    const auto visible = owner.getVisibleEntries();
    const auto* selected = owner.getSelectedEntry();
    paintTopBar (g);
    paintCollections (g);
    paintList (g, visible);
    paintDetail (g, selected);
    paintStatus (g, static_cast<int> (visible.size()), selected);
}

void PresetSelector::BrowserPopup::paintTopBar (juce::Graphics& g) const
{
    const auto& palette = style::paletteTokens();
    g.setFont (font (style::typoPresetList));
    const auto pill = [&] (juce::Rectangle<int> area, const juce::String& text) {
        paintPill (g, area, text, palette.sunkenSurface, palette.border, palette.secondaryText);
    };

    // An empty search text shows a placeholder in its place.
    pill (layout::kSearchPill, owner.getSearchText().isEmpty() ? juce::String ("Search presets") : owner.getSearchText());
    pill (layout::kFilterPill, "FILTER");
    pill (layout::kCategoryPill, "Category: " + filterText (owner.getCategoryFilter()));
    pill (layout::kAuthorPill, "Author: " + filterText (owner.getAuthorFilter()));
    // Mode 0 reads A -> Z, and every other value reads Z -> A.
    pill (layout::kSortPill, owner.getSortMode() == 0 ? "Sort: A -> Z" : "Sort: Z -> A");

    g.setColour (palette.secondaryText);
    g.drawText ("X", layout::kCloseButton, juce::Justification::centred, true);
}

void PresetSelector::BrowserPopup::paintCollections (juce::Graphics& g) const
{
    const auto& palette = style::paletteTokens();
    const auto& column = style::presetSelectorTokens().collections;
    g.setColour (palette.border);
    // This draws the divider on the right edge of the collections token's column.
    g.drawVerticalLine (column.getRight(), static_cast<float> (column.getY()), static_cast<float> (column.getBottom()));

    g.setColour (palette.secondaryText);
    g.setFont (font (style::typoBrowserTitle, style::FontStyle::bold));
    g.drawText ("COLLECTIONS", layout::kCollectionsTitle, juce::Justification::centredLeft, true);

    g.setFont (font (style::typoPresetList));
    for (int row = 0; row < layout::kCollectionRows; ++row)
    {
        const int collectionOfRow = collectionForRow (row);
        // Only the current collection gets an accent outline; other rows get a faint fill and no
        // outline.
        const bool isCurrent = collectionOfRow == owner.getCollection();
        const int y = collectionRowTop (row);
        const auto face = insetHalfPixel ({ layout::kCollectionRowX, y, layout::kCollectionRowWidth, layout::kCollectionRowHeight });

        g.setColour (isCurrent ? palette.accent.withAlpha (kCollectionFillAlphaCurrent) : palette.sunkenSurface.withAlpha (kCollectionFillAlphaOther));
        g.fillRoundedRectangle (face, layout::kPillRadius);
        if (isCurrent)
        {
            g.setColour (palette.accent);
            g.drawRoundedRectangle (face, layout::kPillRadius, 1.0f);
        }

        const juce::Rectangle<int> text (layout::kCollectionTextX, y, layout::kCollectionTextWidth, layout::kCollectionRowHeight);
        g.setColour (isCurrent ? palette.accent : palette.primaryText);
        g.drawText (collectionName (collectionOfRow), text, juce::Justification::centredLeft, true);
        // The name and the count share one rectangle: the name is left-justified and the count
        // right-justified.
        g.drawText (juce::String (owner.countInCollection (collectionOfRow)), text, juce::Justification::centredRight, true);
    }
}

void PresetSelector::BrowserPopup::paintList (juce::Graphics& g, const std::vector<const Entry*>& visible) const
{
    const auto& palette = style::paletteTokens();
    const auto& list = style::presetSelectorTokens().listArea;
    const int rowHeight = style::presetSelectorTokens().listRowHeight;

    g.setColour (palette.border);
    g.drawVerticalLine (list.getRight(), static_cast<float> (list.getY()), static_cast<float> (layout::kListBottom));
    g.drawHorizontalLine (layout::kListHeaderBottom, static_cast<float> (list.getX()), static_cast<float> (list.getRight()));

    g.setColour (palette.mutedText);
    g.setFont (font (style::typoBrowserSmall, style::FontStyle::bold));
    // The header band runs from the list's top down to kListHeaderBottom.
    const int headerHeight = layout::kListHeaderBottom - list.getY();
    g.drawText ("PRESET NAME", rowColumn (layout::kNameColumn, list.getY(), headerHeight), juce::Justification::centredLeft, true);
    g.drawText ("CATEGORY", rowColumn (layout::kCategoryColumn, list.getY(), headerHeight), juce::Justification::centredLeft, true);
    g.drawText ("AUTHOR", rowColumn (layout::kAuthorColumn, list.getY(), headerHeight), juce::Justification::centredLeft, true);
    g.drawText ("MODE", rowColumn (layout::kModeColumn, list.getY(), headerHeight), juce::Justification::centredLeft, true);

    g.setFont (font (style::typoPresetList));
    // The list does not scroll, so entries past the painted limit are not drawn and cannot be
    // clicked.
    const int painted = std::min (maxPaintedRows(), static_cast<int> (visible.size()));
    for (int i = 0; i < painted; ++i)
    {
        const auto& entry = *visible[static_cast<size_t> (i)];
        const bool isSelected = entry.id == owner.getSelectedId();
        const int y = layout::kListHeaderBottom + rowHeight * i;
        // The row is inset 1 px on each side, which leaves a 2 px gap between adjacent rows.
        const juce::Rectangle<float> face (static_cast<float> (list.getX() + 1), static_cast<float> (y + 1),
                                           static_cast<float> (list.getWidth() - 2), static_cast<float> (rowHeight - 2));

        g.setColour (isSelected ? palette.accent.withAlpha (kRowFillAlphaSelected) : palette.sunkenSurface.withAlpha (kRowFillAlphaOther));
        g.fillRoundedRectangle (face, layout::kPillRadius);
        if (isSelected)
        {
            g.setColour (palette.accent.withAlpha (kRowOutlineAlphaSelected));
            g.drawRoundedRectangle (face, layout::kPillRadius, 1.0f);
        }

        if (entry.favourite)
        {
            g.setColour (palette.accent);
            g.drawText ("*", rowColumn (layout::kFavouriteColumn, y, rowHeight), juce::Justification::centred, true);
        }

        // The loaded preset's name is drawn in the accent colour, whether or not it is selected.
        g.setColour (owner.isLoaded (entry) ? palette.accent : palette.primaryText);
        g.drawText (entry.name, rowColumn (layout::kNameColumn, y, rowHeight), juce::Justification::centredLeft, true);

        g.setColour (palette.secondaryText);
        g.drawText (entry.category, rowColumn (layout::kCategoryColumn, y, rowHeight), juce::Justification::centredLeft, true);
        g.drawText (entry.author, rowColumn (layout::kAuthorColumn, y, rowHeight), juce::Justification::centredLeft, true);
        g.drawText (entry.mode, rowColumn (layout::kModeColumn, y, rowHeight), juce::Justification::centredLeft, true);
    }
}

void PresetSelector::BrowserPopup::paintDetail (juce::Graphics& g, const Entry* selected) const
{
    const auto& palette = style::paletteTokens();

    g.setColour (palette.primaryText);
    g.setFont (font (style::typoBrowserTitle, style::FontStyle::bold));
    g.drawText (selected != nullptr ? selected->name : juce::String ("No Preset"), layout::kDetailTitle, juce::Justification::centredLeft, true);

    g.setFont (font (style::typoBrowserSmall));
    if (selected != nullptr)
    {
        g.setColour (palette.secondaryText);
        g.drawText (selected->category + "  -  " + selected->mode, layout::kDetailSubtitle, juce::Justification::centredLeft, true);
    }

    // The preview is drawn even with no selection; its trace is dimmed in that case.
    paintPreview (g, selected != nullptr);

    if (selected != nullptr)
    {
        g.setFont (font (style::typoBrowserSmall));
        const auto labelled = [&] (const char* label, juce::Rectangle<int> labelArea, const juce::String& value, juce::Rectangle<int> valueArea) {
            g.setColour (palette.mutedText);
            g.drawText (label, labelArea, juce::Justification::centredLeft, true);
            g.setColour (palette.primaryText);
            g.drawText (value, valueArea, juce::Justification::centredLeft, true);
        };

        labelled ("Author", layout::kAuthorLabel, selected->author, layout::kAuthorValue);
        g.setColour (palette.mutedText);
        g.drawText ("Description", layout::kDescriptionLabel, juce::Justification::centredLeft, true);
        g.setColour (palette.secondaryText);
        // The description wraps into at most kDescriptionMaxLines lines inside its box.
        g.drawFittedText (selected->description, layout::kDescriptionText, juce::Justification::topLeft, layout::kDescriptionMaxLines, 0.0f);
        paintTagChips (g, selected->tags);
        labelled ("Created", layout::kCreatedLabel, selected->created, layout::kCreatedValue);
        labelled ("Modified", layout::kModifiedLabel, selected->modified, layout::kModifiedValue);
    }

    // The actions are painted whether or not a preset is selected.
    paintActions (g);
}

void PresetSelector::BrowserPopup::paintTagChips (juce::Graphics& g, const juce::StringArray& tags) const
{
    const auto& palette = style::paletteTokens();
    g.setFont (font (style::typoBrowserSmall));
    int x = layout::kChipLeft;
    for (const auto& tag : tags)
    {
        // For example, "bass" has 4 characters, so 7 * 4 + 18 = 46 px. A 1-character tag gives 25,
        // which is raised to the 42 px minimum.
        const int width = layout::chipWidth (tag.length());
        // The loop stops at the first tag that would pass x = 1020, so later tags are dropped even
        // if they are shorter and would still fit.
        if (x + width > layout::kChipRightLimit)
            break;
        // The chip is offset half a pixel and shrunk by one pixel so its 1 px outline lands on
        // whole pixels.
        const juce::Rectangle<float> chip (static_cast<float> (x) + 0.5f, static_cast<float> (layout::kChipTop) + 0.5f,
                                           static_cast<float> (width - 1), static_cast<float> (layout::kChipHeight - 1));
        g.setColour (palette.sunkenSurface);
        g.fillRoundedRectangle (chip, layout::kPillRadius);
        g.setColour (palette.border);
        g.drawRoundedRectangle (chip, layout::kPillRadius, 1.0f);
        g.setColour (palette.secondaryText);
        g.drawText (tag, juce::Rectangle<int> (x + layout::kChipTextInset, layout::kChipTop, width - 2 * layout::kChipTextInset, layout::kChipHeight),
                    juce::Justification::centred, true);
        // For example, after a 46 px chip at x = 834, the next chip starts at 834 + 46 + 6 = 886.
        x += width + layout::kChipGap;
    }
}

void PresetSelector::BrowserPopup::paintActions (juce::Graphics& g) const
{
    const auto& palette = style::paletteTokens();
    g.setFont (font (style::typoBrowserSmall));
    for (const auto& action : layout::kActions)
    {
        // LOAD, the first button, is the one drawn in the accent colour.
        if (&action == &layout::kActions.front())
            paintPill (g, action.bounds, action.painted, palette.accent.withAlpha (kLoadFillAlpha), palette.accent, palette.accent);
        else
            paintPill (g, action.bounds, action.painted, palette.sunkenSurface, palette.border, palette.secondaryText);
    }
}

void PresetSelector::BrowserPopup::paintPreview (juce::Graphics& g, bool hasSelection) const
{
    const auto& palette = style::paletteTokens();
    const auto& tokens = style::presetSelectorTokens();
    paintBox (g, tokens.previewBox, tokens.previewFill, palette.border, layout::kPreviewRadius);

    g.setColour (tokens.previewGrid);
    // The span is 162 px. Integer division places the three inner lines at 846 + 40, 846 + 81 and
    // 846 + 121, that is at x = 886, 927 and 967.
    const int span = layout::kPreviewGridRight - layout::kPreviewGridLeft;
    for (int k = 1; k < kPreviewGridDivisions; ++k)
        g.drawVerticalLine (layout::kPreviewGridLeft + k * span / kPreviewGridDivisions, static_cast<float> (layout::kPreviewGridTop),
                            static_cast<float> (layout::kPreviewGridBottom));
    g.drawHorizontalLine (layout::kPreviewGridMiddle, static_cast<float> (layout::kPreviewGridLeft), static_cast<float> (layout::kPreviewGridRight));

    juce::Path trace;
    // The trace is a fixed decoration made from the layout points; it does not depend on any
    // preset.
    trace.startNewSubPath (layout::kPreviewTrace.front());
    for (size_t i = 1; i < layout::kPreviewTrace.size(); ++i)
        trace.lineTo (layout::kPreviewTrace[i]);
    g.setColour (tokens.previewTrace.withAlpha (hasSelection ? kTraceAlphaSelected : kTraceAlphaIdle));
    g.strokePath (trace, juce::PathStrokeType (kTraceThickness));

    g.setColour (palette.mutedText);
    g.setFont (font (style::typoBrowserSmall));
    g.drawText ("PLUGIN PREVIEW", layout::kPreviewLabel, juce::Justification::centredLeft, true);
}

void PresetSelector::BrowserPopup::paintStatus (juce::Graphics& g, int visibleCount, const Entry* selected) const
{
    const auto& palette = style::paletteTokens();
    g.setFont (font (style::typoBrowserSmall));
    g.setColour (palette.secondaryText);
    // The count covers every visible entry, including those beyond the rows the list can paint.
    g.drawText (juce::String (visibleCount) + " presets", layout::kStatusText, juce::Justification::centredLeft, true);
    // "Loaded" appears only when the selected entry is also the loaded one.
    if (selected != nullptr && owner.isLoaded (*selected))
    {
        g.setColour (palette.accent);
        g.drawText ("Loaded", layout::kStatusText, juce::Justification::centredRight, true);
    }
}

} // namespace pellingworth::ui_pro::controls
