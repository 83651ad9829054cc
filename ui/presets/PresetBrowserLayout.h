#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Fixed geometry of the preset browser in its own local pixels (it draws at these positions and does not
// scale its content). Panel size, row height, list area and preview colours come from the style tokens.
namespace pellingworth::ui_pro::controls::preset_browser_layout
{

struct ActionButton
{
    const char* reported; // what a click reports
    const char* painted;  // what the button shows
    juce::Rectangle<int> bounds;
};

inline constexpr int kActionCount = 7;

inline const std::array<ActionButton, kActionCount> kActions { {
    { "LOAD", "LOAD", { 834, 427, 186, 34 } },
    { "SAVE AS", "SAVE AS", { 834, 468, 186, 30 } },
    { "RENAME", "RENAME", { 834, 503, 186, 30 } },
    { "DUPLICATE", "DUPL.", { 834, 538, 90, 30 } },
    { "DELETE", "DELETE", { 930, 538, 90, 30 } },
    { "IMPORT", "IMPORT", { 834, 573, 90, 30 } },
    { "EXPORT", "EXPORT", { 930, 573, 90, 30 } },
} };

// Top bar
inline const juce::Rectangle<int> kSearchPill { 16, 20, 254, 34 };
inline const juce::Rectangle<int> kFilterPill { 280, 20, 38, 34 };
inline const juce::Rectangle<int> kCategoryPill { 338, 20, 150, 34 };
inline const juce::Rectangle<int> kAuthorPill { 504, 20, 146, 34 };
inline const juce::Rectangle<int> kSortPill { 662, 20, 150, 34 };
inline const juce::Rectangle<int> kCloseButton { 1008, 20, 28, 34 };
inline constexpr int kPillTextInset = 10;

// Collections column: five rows of 34 px every 40 px.
inline constexpr int kCollectionRows = 5;
inline const juce::Rectangle<int> kCollectionsTitle { 16, 72, 208, 20 };
inline constexpr int kCollectionRowX = 16;
inline constexpr int kCollectionRowWidth = 208;
inline constexpr int kCollectionRowTop = 92;
inline constexpr int kCollectionRowPitch = 40;
inline constexpr int kCollectionRowHeight = 34;
inline constexpr int kCollectionTextX = 30;
inline constexpr int kCollectionTextWidth = 180;

// List: header row above the rows, fifteen rows of the tokens' row height below it.
inline constexpr int kListHeaderBottom = 104;
inline constexpr int kListBottom = 618;
inline const juce::Rectangle<int> kFavouriteColumn { 256, 0, 28, 0 };
inline const juce::Rectangle<int> kNameColumn { 302, 0, 188, 0 };
inline const juce::Rectangle<int> kCategoryColumn { 500, 0, 96, 0 };
inline const juce::Rectangle<int> kAuthorColumn { 602, 0, 98, 0 };
inline const juce::Rectangle<int> kModeColumn { 714, 0, 80, 0 };

// Detail pane
inline const juce::Rectangle<int> kDetailTitle { 834, 96, 186, 30 };
inline const juce::Rectangle<int> kDetailSubtitle { 834, 126, 186, 24 };
inline const juce::Rectangle<int> kAuthorLabel { 834, 240, 72, 24 };
inline const juce::Rectangle<int> kAuthorValue { 906, 240, 114, 24 };
inline const juce::Rectangle<int> kDescriptionLabel { 834, 272, 186, 20 };
inline const juce::Rectangle<int> kDescriptionText { 834, 294, 186, 44 };
inline const juce::Rectangle<int> kCreatedLabel { 834, 374, 72, 24 };
inline const juce::Rectangle<int> kCreatedValue { 906, 374, 114, 24 };
inline const juce::Rectangle<int> kModifiedLabel { 834, 398, 72, 24 };
inline const juce::Rectangle<int> kModifiedValue { 906, 398, 114, 24 };
inline constexpr int kDescriptionMaxLines = 2;

// Tag chips: 7 px per character plus 18, between 42 and 92 wide, 6 px apart, never past x = 1020.
inline constexpr int kChipLeft = 834;
inline constexpr int kChipRightLimit = 1020;
inline constexpr int kChipTop = 346;
inline constexpr int kChipHeight = 22;
inline constexpr int kChipPixelsPerChar = 7;
inline constexpr int kChipPadding = 18;
inline constexpr int kChipMinWidth = 42;
inline constexpr int kChipMaxWidth = 92;
inline constexpr int kChipGap = 6;
inline constexpr int kChipTextInset = 10;

// Preview decoration inside the preview box.
inline const juce::Rectangle<int> kPreviewLabel { 844, 154, 166, 16 };
inline constexpr int kPreviewGridLeft = 846;
inline constexpr int kPreviewGridRight = 1008;
inline constexpr int kPreviewGridTop = 170;
inline constexpr int kPreviewGridBottom = 212;
inline constexpr int kPreviewGridMiddle = 191;
inline const std::array<juce::Point<float>, 5> kPreviewTrace { {
    { 846.0f, 202.0f }, { 882.0f, 198.0f }, { 918.0f, 192.0f }, { 962.0f, 204.0f }, { 1008.0f, 188.0f } } };

// Status line text sits 16 px inside the status token's rectangle.
inline const juce::Rectangle<int> kStatusText { 254, 618, 538, 28 };

inline constexpr float kPillRadius = 4.0f;
inline constexpr float kPreviewRadius = 5.0f;

// Width of a tag chip for a tag of the given number of characters.
inline int chipWidth (int characters) noexcept
{
    return juce::jlimit (kChipMinWidth, kChipMaxWidth, kChipPixelsPerChar * characters + kChipPadding);
}

} // namespace pellingworth::ui_pro::controls::preset_browser_layout
