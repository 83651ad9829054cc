/*
 * Declares the style-token record types, the enums that index the accent and typography tables,
 * and free accessors for the single record that StyleTokens.cpp builds once. The structs are plain
 * aggregates filled by positional brace lists, so each struct's field order must match those
 * lists. Callers read only through the accessors and get const references into that one static
 * record. The scale helpers map an editor area onto the design canvas.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace pellingworth::ui_pro::style
{

// Accent colour roles 1..30 (fixed underlying type so any int can be passed and falls back safely).
enum AccentColorRole : int
{
    // accentColour maps role n to roles[n − 1] and sends anything outside first..last to the
    // fallback.
    accentRoleFirst = 1,
    accentRoleDefault = 16,
    accentRoleLast = 30
};

struct CanvasTokens
{
    // computeUiScale divides by the design width and height, so both must stay positive.
    int designWidth;
    int designHeight;
    int minEditorWidth;
    int minEditorHeight;
};

// This count must equal the number of entries in kPaletteArgb and kPaletteFields and the number of
// colour fields in PaletteTokens.
inline constexpr int kPaletteSize = 29;

struct PaletteTokens
{
    // The field order here is the palette record order that at() and makePalette walk, so
    // reordering fields changes what each position means.
    juce::Colour background;
    juce::Colour backgroundTop;
    juce::Colour backgroundDeep;
    juce::Colour backgroundGlow;
    juce::Colour surface;
    juce::Colour raisedSurface;
    juce::Colour sunkenSurface;
    juce::Colour translucentDarkSurface;
    juce::Colour translucentSurfaceStrong;
    juce::Colour translucentSurfaceWarm;
    juce::Colour faintWhiteOverlay;
    juce::Colour border;
    juce::Colour strongBorder;
    juce::Colour translucentLight;
    juce::Colour translucentAccent;
    juce::Colour faintGrey;
    juce::Colour shadow;
    juce::Colour lightShadow;
    juce::Colour primaryText;
    juce::Colour secondaryText;
    juce::Colour mutedText;
    juce::Colour disabledText;
    juce::Colour lightTrace;
    juce::Colour orange;
    juce::Colour accent;
    juce::Colour accentFill;
    juce::Colour warningAmber;
    juce::Colour dangerRed;
    juce::Colour successGreen;

    // Palette entry by its position in the record (0..28); out-of-range positions give transparent black.
    juce::Colour at (int index) const noexcept;
};

struct AccentTokens
{
    juce::Colour fallback;
    std::array<juce::Colour, accentRoleLast> roles; // roles[0] is role 1
};

struct SpacingTokens
{
    std::array<int, 6> steps;
    int radiusSmall;
    int radiusMedium;
    int radiusLarge;
    int borderWidth;
    int headerHeight;
    int footerHeight;
    int compactRowHeight;
    int tallRowHeight;
};

struct ChromeTokens
{
    int rootInset;
    int headerInsetX;
    int headerInsetY;
};

struct RadiusTokens
{
    int rootPanel;
    int browserPopup;
    int medium;
    int presetSelector;
    int small;
};

struct StrokeTokens
{
    float hairline;
    float medium;
    float thick;
    float glowFraction;
    float sheenFraction;
    float shadeFraction;
    int pixelSnap;
};

// This count must equal the number of entries in kTypography.
inline constexpr int kTypographySize = 39;

// Positions of the typography record that components read.
enum TypographyPosition : int
{
    // Each enumerator is an index into TypographyTokens::values, so typoHeaderTitle reads
    // values[7].
    typoHeaderWordmark = 5,
    typoHeaderTitle = 7,
    typoHeaderSubtitle = 9,
    typoPresetDisplay = 11,
    typoABControl = 13,
    typoBrowserTitle = 15,
    typoBrowserSmall = 23,
    typoPresetList = 27,
    typoEditorText = 37
};

struct TypographyTokens
{
    std::array<float, kTypographySize> values;

    // Positions outside 0..38 return 0.0f.
    float at (int position) const noexcept;
};

struct KnobTokens
{
    // Filled positionally by makeKnob: the ints first, then the floats, the colours and the three
    // trailing floats.
    int defaultWidth;
    int defaultHeight;
    int horizontalInset;
    int labelHeight;
    int valueHeight;
    int valueColumnWidth;
    int labelGap;
    int valueGap;
    int reservedInt;
    int defaultDialDiameter;
    int dragDistanceFullRange;

    float labelFontHeight;
    float valueFontHeight;
    float trackThickness;
    float pointerThickness;
    float capInset;
    float outerRingThickness;
    float innerRingThickness;
    float trackSpacing;
    float extraTrackOffset;
    float secondTrackThickness;
    float highlightArcThickness;
    float highlightArcRadiusOffset;
    float pointerTipInset;
    float pointerTailOffset;

    juce::Colour label;
    juce::Colour value;
    juce::Colour disabled;
    juce::Colour capTop;
    juce::Colour capBottom;
    juce::Colour capSheen;
    juce::Colour sheenEnd;
    juce::Colour capShade;
    juce::Colour reservedColour;
    juce::Colour outerRing;
    juce::Colour innerRing;
    juce::Colour track;
    juce::Colour secondTrack;
    juce::Colour highlightArc;
    juce::Colour highlightArcEnd;
    juce::Colour disabledCap;
    juce::Colour reservedGrey;
    juce::Colour reservedAccent;

    float sheenCentreX;
    float sheenCentreY;
    float sheenRadius;
};

struct HeaderLayoutTokens
{
    std::array<juce::Rectangle<int>, 7> rects; // rects[0] is rectangle 1

    juce::Rectangle<int> rect (int number) const noexcept; // 1..7
};

struct FooterTokens
{
    // A rectangle in design-canvas coordinates.
    juce::Rectangle<int> bar;
    int insetX;
    int insetY;
    int radius;
    juce::Colour fill;
    juce::Colour border;
    juce::Colour topRule;
};

struct ReadoutColours
{
    juce::Colour face;
    juce::Colour disabledFace;
    juce::Colour border;
    juce::Colour caption;
    juce::Colour value;
    juce::Colour disabledText;
};

// makeDefaultStyleTokens builds all three readouts with readout(), which changes only the width.
struct ReadoutTokens
{
    int width;
    int height;
    int radius;
    int textInset;
    int captionTop;
    int valueTop;
    float captionFontHeight;
    float valueFontHeight;
    ReadoutColours colours;
};

struct OutputModeTokens
{
    int width;
    int height;
    int radius;
    int textInset;
    int captionTop;
    int valueTop;
    int textColumnWidth;
    // Filled from a design-coordinate rectangle in makeDefaultStyleTokens.
    juce::Rectangle<int> selector;
    float captionFontHeight;
    float valueFontHeight;
    ReadoutColours colours;
};

struct OversamplingTokens
{
    // Filled positionally by makeOversampling: 14 ints, 4 floats, then 16 colours.
    int width;
    int height;
    int radius;
    int textInset;
    int captionTop;
    int valueTop;
    int chevronColumnWidth;
    int listWidth;
    int rowHeight;
    int listInset;
    int gapAbove;
    int listRadius;
    int edgeMargin;
    int rowHighlightRadius;

    float captionFontHeight;
    float valueFontHeight;
    float rowFontHeight;
    float chevronStroke;

    juce::Colour face;
    juce::Colour hotFace;
    juce::Colour disabledFace;
    juce::Colour border;
    juce::Colour borderOpen;
    juce::Colour caption;
    juce::Colour value;
    juce::Colour disabled;
    juce::Colour chevron;
    juce::Colour hoverRing;
    juce::Colour overlayFilm;
    juce::Colour listBackground;
    juce::Colour listBorder;
    juce::Colour listShadow;
    juce::Colour rowHighlight;
    juce::Colour currentRow;
};

struct CommandButtonTokens
{
    int width;
    int height;
    int buttonWidth;
    int buttonHeight;
    int buttonGap;
    int radius;

    float arrowStroke;
    float arrowHeadLength;
    float arrowHeadHalfWidth;

    juce::Colour face;
    juce::Colour hotFace;
    juce::Colour warmFace;
    juce::Colour disabledFace;
    juce::Colour border;
    juce::Colour icon;
    juce::Colour hotIcon;
    juce::Colour disabledIcon;
};

struct ABControlTokens
{
    int width;
    int height;
    int slotWidth;
    int slotHeight;
    int slotGap;
    int radius;
    int indicatorHeight;
    int indicatorInset;
    int indicatorLift;

    juce::Colour face;
    juce::Colour hoverFill;
    juce::Colour disabledFace;
    juce::Colour label;
    juce::Colour activeLabel;
    juce::Colour separator;
    juce::Colour disabled;
    juce::Colour accent;
};

struct MenuTokens
{
    // Filled positionally by makeMenu: 17 ints, 3 floats, then 18 colours.
    int buttonWidth;
    int buttonHeight;
    int buttonRadius;
    int barLength;
    int barThickness;
    int barGap;
    int listWidth;
    int listMinHeight;
    int listMaxHeight;
    int rowHeight;
    int headerRowHeight;
    int separatorRowHeight;
    int listRadius;
    int edgeMargin;
    int gapBelowButton;
    int listInset;
    int rowHighlightRadius;

    float labelFontHeight;
    float tooltipFontHeight;
    float sectionFontHeight;

    juce::Colour buttonFace;
    juce::Colour buttonHotFace;
    juce::Colour buttonDisabledFace;
    juce::Colour buttonBorder;
    juce::Colour buttonBorderOpen;
    juce::Colour listBackground;
    juce::Colour listBorder;
    juce::Colour listShadow;
    juce::Colour overlayFilm;
    juce::Colour rowHighlight;
    juce::Colour separator;
    juce::Colour label;
    juce::Colour tooltip;
    juce::Colour sectionHeader;
    juce::Colour icon;
    juce::Colour accent;
    juce::Colour danger;
    juce::Colour disabled;
};

struct ResizeHandleTokens
{
    int gripSize;
    int inset;
    int strokeSpacing;
    float strokeWidth;
    juce::Colour normal;
    juce::Colour hovered;
    juce::Colour dragging;
};

struct PresetSelectorTokens
{
    // The rectangles that follow come, in this order, from the last brace list in
    // makeDefaultStyleTokens.
    int panelWidth;
    int panelHeight;
    int gapUnderStrip;
    int edgeMargin;
    int listRowHeight;
    juce::Rectangle<int> topBar;
    juce::Rectangle<int> collections;
    juce::Rectangle<int> listArea;
    juce::Rectangle<int> detailPane;
    juce::Rectangle<int> statusLine;
    juce::Rectangle<int> previewBox;
    juce::Colour previewFill;
    juce::Colour previewGrid;
    juce::Colour previewTrace;
};

// The one constant record of the library's look; built once, never changed.
struct StyleTokens
{
    // Members are declared in the order of the top-level brace list in makeDefaultStyleTokens;
    // moving one reassigns the lists.
    CanvasTokens canvas;
    PaletteTokens palette;
    AccentTokens accent;
    SpacingTokens spacing;
    ChromeTokens chrome;
    RadiusTokens radius;
    StrokeTokens stroke;
    TypographyTokens typography;
    KnobTokens knob;
    HeaderLayoutTokens headerLayout;
    FooterTokens footer;
    // These three are readout(72), readout(86) and readout(82), in that order.
    ReadoutTokens cpuUsage;
    ReadoutTokens latency;
    ReadoutTokens sampleRate;
    OutputModeTokens outputMode;
    OversamplingTokens oversampling;
    CommandButtonTokens commandButton;
    ABControlTokens abControl;
    MenuTokens menu;
    ResizeHandleTokens resizeHandle;
    PresetSelectorTokens presetSelector;
};

// Returns a new copy on each call; getStyleTokens returns the shared instance.
StyleTokens makeDefaultStyleTokens();
const StyleTokens& getStyleTokens();

// Each accessor returns a reference into the static record from getStyleTokens, which lives until
// the program ends.
const CanvasTokens& canvasTokens();
const PaletteTokens& paletteTokens();
juce::Colour defaultAccentColour();
// Role 16 returns roles[15]; an int outside 1..30 returns the fallback.
juce::Colour accentColour (AccentColorRole role);
const SpacingTokens& spacingTokens();
const ChromeTokens& chromeTokens();
const RadiusTokens& radiusTokens();
const StrokeTokens& strokeTokens();
const TypographyTokens& typographyTokens();
const KnobTokens& knobTokens();
const HeaderLayoutTokens& headerLayoutTokens();
const FooterTokens& footerTokens();
const ReadoutTokens& cpuUsageTokens();
const ReadoutTokens& latencyTokens();
const ReadoutTokens& sampleRateTokens();
const OutputModeTokens& outputModeTokens();
const OversamplingTokens& oversamplingTokens();
const CommandButtonTokens& commandButtonTokens();
const ABControlTokens& abControlTokens();
const MenuTokens& menuTokens();
const ResizeHandleTokens& resizeHandleTokens();
const PresetSelectorTokens& presetSelectorTokens();

// Scale at which the design canvas fits the area (1 for an empty area, never below 0.01).
float computeUiScale (juce::Rectangle<int> area);
// The design canvas scaled by computeUiScale and centred in the area.
juce::Rectangle<int> fitDesignBounds (juce::Rectangle<int> area);
// Components that do not scale themselves draw at this scale.
float baseUiScale();

} // namespace pellingworth::ui_pro::style
