/*
 * Draws the support and diagnostics page and runs its actions: a header, About and System cards
 * filled from the SupportDiagnosticsInfo snapshot held in info, a privacy card and a footer band
 * with nine buttons. layoutFor turns the component size into every rectangle. Both resized, which
 * places the buttons, and paint, which draws the cards, call it, so buttons and footer always
 * agree. Each button click passes its index as an Action to perform. perform uses the injected
 * clipboard, link opener, file dialog and clock services, or calls the onResetDsp and onClose
 * callbacks. Diagnostics text is rebuilt from info and a fresh clock reading each time it is
 * needed.
 */
#include "ui/controls/SupportDiagnosticsPanel.h"

#include "platform/SafeFileWriter.h"
#include "platform/UserFolders.h"
#include "ui/chrome/MakerLogoSvg.h"
#include "ui/controls/DiagnosticsReport.h"
#include "ui/style/StyleFonts.h"
#include "ui/style/StyleTokens.h"
#include "ui/style/SupportPanelTokens.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pellingworth::ui_pro::controls
{
namespace
{
using Tokens = style::SupportPanelTokens;

// Drawn as one line in the privacy card; drawText is called with ellipsis enabled, so a narrow
// card shortens it with an ellipsis rather than wrapping.
constexpr const char* kPrivacyStatement =
    "Diagnostics are built locally on demand. The plugin makes no automatic network requests.";

// Label, icon and colour scheme of one footer button.
struct ButtonSpec
{
    const char* text;
    ActionIcon icon;
    IconActionButton::Scheme scheme;
};

// Indexed by Action: initButtons makes entry i into button i, and its click performs Action i, so
// this order must match the Action enumeration. layoutFor puts the first eight in a four-by-two
// grid and gives Close, the last entry, its own centred place.
constexpr ButtonSpec kButtons[SupportDiagnosticsPanel::numActions] = {
    { "Copy Diagnostics", ActionIcon::document, IconActionButton::Scheme::neutral },
    { "Save Diagnostics", ActionIcon::download, IconActionButton::Scheme::neutral },
    { "Contact Support", ActionIcon::headset, IconActionButton::Scheme::primary },
    { "Copy Email", ActionIcon::envelope, IconActionButton::Scheme::neutral },
    { "Reset DSP", ActionIcon::warning, IconActionButton::Scheme::danger },
    { "Open Config Folder", ActionIcon::folder, IconActionButton::Scheme::neutral },
    { "User Manual", ActionIcon::book, IconActionButton::Scheme::neutral },
    { "Quick Start", ActionIcon::rocket, IconActionButton::Scheme::neutral },
    { "Close", ActionIcon::none, IconActionButton::Scheme::neutral },
};

// A design length at scale s, truncated toward zero.
int scaled (int length, float s)
{
    // For example, 40 at scale 0.75 gives 30, and 15 at 0.9 gives 13.5, which becomes 13. Each
    // length is truncated on its own, so a sum of scaled lengths can differ by a pixel or two from
    // the scaled sum.
    return static_cast<int> (static_cast<float> (length) * s);
}

int textWidth (const juce::Font& font, const juce::String& text)
{
    // Rounded up so that a text box exactly this wide does not clip or ellipsise the last glyph.
    return static_cast<int> (std::ceil (font.getStringWidthFloat (text)));
}

juce::Colour accent()
{
    // Every accent mark on the page (badges, card titles, header bar, status dot, footer stripe)
    // uses the default role.
    return style::accentColour (style::accentRoleDefault);
}

void fillVerticalGradient (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom, float corner)
{
    // The gradient runs from the area's own top edge to its bottom edge, not the component's.
    g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
    g.fillRoundedRectangle (area, corner);
}

juce::Rectangle<float> hairlineFrame (juce::Rectangle<int> area)
{
    // Moved half a pixel in and shrunk by one, so a 1 px stroke falls on pixel centres inside the
    // area. For example, (10, 20, 100, 50) gives (10.5, 20.5, 99, 49). An empty area gives zero
    // size, not a negative one.
    return { static_cast<float> (area.getX()) + 0.5f, static_cast<float> (area.getY()) + 0.5f,
             static_cast<float> (std::max (area.getWidth() - 1, 0)), static_cast<float> (std::max (area.getHeight() - 1, 0)) };
}

std::unique_ptr<juce::Drawable> parseLogo()
{
    // Parsed once per panel. If the data does not parse, the result is null and paintHeader skips
    // the logo.
    return juce::Drawable::createFromImageData (chrome::kMakerLogoSvg, std::strlen (chrome::kMakerLogoSvg));
}
} // namespace

// info is moved in and never refreshed, so the page and every report show the facts as they were
// at construction. Buttons are created here, but they get their bounds only in resized.
SupportDiagnosticsPanel::SupportDiagnosticsPanel (SupportDiagnosticsInfo facts, Services systemServices)
    : info (std::move (facts)), services (systemServices), logo (parseLogo())
{
    setOpaque (false);
    initButtons();
}

SupportDiagnosticsPanel::~SupportDiagnosticsPanel() = default;

void SupportDiagnosticsPanel::initButtons()
{
    // The lambda captures this. The buttons are owned by the panel and are destroyed with it, so a
    // click never outlives the panel.
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto& spec = kButtons[i];
        buttons[i] = std::make_unique<IconActionButton> (spec.text, spec.icon, spec.scheme);
        buttons[i]->onClick = [this, action = static_cast<Action> (i)] { perform (action); };
        addAndMakeVisible (*buttons[i]);
    }
}

void SupportDiagnosticsPanel::perform (Action action)
{
    // Actions that need a missing link, email or callback do nothing instead of failing.
    switch (action)
    {
        case copyDiagnostics: copyDiagnosticsToClipboard(); break;
        case saveDiagnostics: doSaveDiagnostics(); break;
        case contactSupport: openLinkIfSet (info.supportUrl); break;
        case copyEmail:
            // With no support email set, the clipboard keeps whatever it held.
            if (info.supportEmail.isNotEmpty())
                services.clipboard.copyText (info.supportEmail);
            break;
        case resetDsp:
            if (onResetDsp != nullptr)
                onResetDsp();
            break;
        case openConfigFolder:
            // The folder is created first so that the opener has something to show even on first
            // use.
            if (! info.configFolder.exists())
                info.configFolder.createDirectory();
            services.linkOpener.openFolder (info.configFolder);
            break;
        case userManual: openLinkIfSet (info.userManualUrl); break;
        case quickStart: openLinkIfSet (info.quickStartUrl); break;
        case close:
            if (onClose != nullptr)
                onClose();
            break;
        // Not a real action. It is listed so that the switch names every enumerator.
        case numActions: break;
    }
}

void SupportDiagnosticsPanel::openLinkIfSet (const juce::String& link)
{
    // An empty URL makes the matching button a no-op.
    if (link.isNotEmpty())
        services.linkOpener.openLink (link);
}

juce::String SupportDiagnosticsPanel::buildDiagnosticsText() const
{
    // Each call reads the clock again, so two copies made a moment apart carry different times.
    return buildDiagnosticsReport (info, services.clock.now());
}

void SupportDiagnosticsPanel::copyDiagnosticsToClipboard()
{
    services.clipboard.copyText (buildDiagnosticsText());
}

void SupportDiagnosticsPanel::doSaveDiagnostics()
{
    // One reading of the clock for both the offered name and the report, so they agree.
    const auto now = services.clock.now();
    // The dialog offers a file in the user's home folder, named from the product name and the same
    // time that stamps the report.
    platform::FileDialogs::Request request;
    request.title = "Save diagnostics";
    request.initialFile = platform::UserFolders::userHome().getChildFile (diagnosticsFileName (info.productName, now));
    request.patterns = "*.txt";
    request.mode = platform::FileDialogs::Mode::save;

    // The completion keeps its own copy of the text, never the panel, which may be gone by then.
    services.fileDialogs.choose (request, [text = buildDiagnosticsReport (info, now)] (const juce::File& chosen) {
        // A write that fails (a full disk) leaves the file the user chose as it was.
        if (chosen != juce::File())
            platform::SafeFileWriter::replaceWithText (chosen, text);
    });
}

// A flat list of alternating labels and values, which paintRows draws in pairs. The first value
// joins the product name and version with two spaces and a "v".
juce::StringArray SupportDiagnosticsPanel::aboutRows (const SupportDiagnosticsInfo& facts)
{
    return { "Plugin", facts.productName + "  v" + facts.version, "Format", facts.pluginFormat, "Architecture",
             facts.architecture, "Type", facts.pluginType };
}

juce::StringArray SupportDiagnosticsPanel::systemRows (const SupportDiagnosticsInfo& facts)
{
    // Seven label/value pairs. The sample rate is shown with one decimal followed by " Hz", and an
    // empty host name goes through displayedHostName. The channels value puts the layout name
    // before "(in: N, out: M)".
    return { "OS", facts.osName, "CPU", facts.cpuName, "RAM", juce::String (facts.ramMb) + " MB", "Host",
             displayedHostName (facts.hostName), "Sample rate", formatOneDecimal (facts.sampleRate) + " Hz", "Buffer",
             juce::String (facts.bufferSize) + " samples", "Channels",
             facts.channelLayout + "  (in: " + juce::String (facts.inputChannels) + ", out: "
                 + juce::String (facts.outputChannels) + ")" };
}

float SupportDiagnosticsPanel::uiScaleFor (int width, int height) noexcept
{
    // A component not yet sized (zero or negative width or height) is drawn at design scale
    // instead of collapsing to nothing.
    if (width <= 0 || height <= 0)
        return 1.0f;
    // The smaller ratio wins, so the design fits both ways. A panel twice the design width but
    // exactly the design height gets scale 1.
    return std::min (static_cast<float> (height) / static_cast<float> (Tokens::designHeight),
                     static_cast<float> (width) / static_cast<float> (Tokens::designWidth));
}

float SupportDiagnosticsPanel::getUiScale() const noexcept
{
    return uiScaleFor (getWidth(), getHeight());
}

// A pure function of the size. Components are placed from the top (header, cards) and from the
// bottom (footer, privacy), and the System card stretches to fill the space between.
SupportDiagnosticsPanel::Layout SupportDiagnosticsPanel::layoutFor (int width, int height)
{
    Layout layout;
    const float s = uiScaleFor (width, height);
    const auto T = [s] (int length) { return scaled (length, s); };
    layout.scale = s;

    const int margin = T (Tokens::margin);
    const int gap = T (Tokens::columnGap);
    // Two equal columns share the width left after both margins and the gap. Integer division
    // drops an odd pixel.
    const int columnWidth = (width - 2 * margin - gap) / 2;
    const int cardTop = T (Tokens::headerHeight) + T (Tokens::headerToCards);
    // Room for two padded button rows, the gap between them, the bottom pad and the Close button.
    const int footerHeight = T (Tokens::buttonGap) + 2 * (T (Tokens::footerPadTop) + T (Tokens::buttonHeight))
                             + T (Tokens::footerPadBottom) + T (Tokens::closeHeight);
    const int footerTop = height - footerHeight - T (Tokens::footerBottom);
    const int privacyTop = footerTop - T (Tokens::privacyHeight) - T (Tokens::privacyToFooter);
    const int systemHeight = privacyTop - T (Tokens::cardGap) - cardTop;

    layout.header = { 0, 0, width, std::max (0, T (Tokens::headerHeight)) };
    layout.about = { margin, cardTop, columnWidth, T (Tokens::aboutHeight) };
    layout.system = { margin + columnWidth + gap, cardTop, columnWidth, systemHeight };
    layout.privacy = { margin, privacyTop, width - 2 * margin, T (Tokens::privacyHeight) };
    layout.footer = { margin, footerTop, width - 2 * margin, footerHeight };

    // Four buttons per row, with three gaps between them.
    const int buttonWidth = (width - 2 * margin - 3 * T (Tokens::buttonGap)) / 4;
    const int buttonHeight = T (Tokens::buttonHeight);
    // Works out to footerTop plus footerPadTop, because footerHeight is built from the same
    // truncated lengths. The first row therefore sits one top pad inside the footer band.
    const int firstRow = height - T (Tokens::footerBottom) - T (Tokens::footerPadBottom) - 2 * T (Tokens::buttonHeight)
                         - T (Tokens::closeHeight) - T (Tokens::buttonGap) - T (Tokens::footerPadTop);
    const int secondRow = firstRow + T (Tokens::buttonGap) + T (Tokens::buttonHeight);

    // Indices 0 to 7 are every action except Close. Index i goes to column i % 4, on the first row
    // for i below 4 and on the second row otherwise.
    for (int i = 0; i < 8; ++i)
    {
        const int column = i % 4;
        layout.buttons[static_cast<size_t> (i)] = { margin + column * (T (Tokens::buttonGap) + buttonWidth),
                                                    i < 4 ? firstRow : secondRow, buttonWidth, buttonHeight };
    }

    // Close gets its own width, centred between the margins, one bottom pad below the second row.
    // Its bottom edge then lands one top pad above the footer's bottom.
    layout.buttons[close] = { margin + (width - 2 * margin - T (Tokens::closeWidth)) / 2,
                              secondRow + T (Tokens::buttonHeight) + T (Tokens::footerPadBottom), T (Tokens::closeWidth),
                              T (Tokens::closeHeight) };
    return layout;
}

void SupportDiagnosticsPanel::resized()
{
    // Relies on initButtons having filled every slot; a null entry here would be dereferenced.
    const auto layout = layoutFor (getWidth(), getHeight());
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (layout.buttons[i]);
}

void SupportDiagnosticsPanel::paint (juce::Graphics& g)
{
    const auto layout = layoutFor (getWidth(), getHeight());
    const float s = layout.scale;

    // The background gradient spans the full component height, independent of the layout
    // rectangles.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (Tokens::backgroundTop), 0.0f,
                                                       juce::Colour (Tokens::backgroundBottom), static_cast<float> (getHeight())));
    g.fillRect (getLocalBounds());

    paintHeader (g, layout.header, s);

    paintCard (g, layout.about, "About", SectionIcon::information, s);
    paintCard (g, layout.system, "System", SectionIcon::monitor, s);
    // Rows are drawn after their cards, so the text sits on top of the card fill and divider.
    paintRows (g, layout.about, aboutRows (info), s);
    paintRows (g, layout.system, systemRows (info), s);

    paintCard (g, layout.privacy, "Privacy", SectionIcon::padlock, s);
    paintPrivacyStatement (g, layout.privacy, s);
    paintFooterBand (g, layout.footer, s);
}

void SupportDiagnosticsPanel::paintHeader (juce::Graphics& g, juce::Rectangle<int> area, float s) const
{
    const auto T = [s] (int length) { return scaled (length, s); };
    const int cy = area.getHeight() / 2;
    // The logo box is 56 design units square, 40 units from the left edge and centred on the
    // header's vertical middle.
    const int logoSize = static_cast<int> (56.0f * s);

    if (logo != nullptr)
        logo->drawWithin (g, juce::Rectangle<int> (T (40), cy - logoSize / 2, logoSize, logoSize).toFloat(),
                          juce::RectanglePlacement::centred, 1.0f);

    const int textLeft = T (40) + logoSize + T (22);
    // The typography token is capped at maxTitleFontHeight before scaling, so a large token cannot
    // push the title out of the header.
    const float titleHeight =
        std::min (style::typographyTokens().at (style::typoHeaderTitle), Tokens::maxTitleFontHeight) * s;
    const auto titleFont = style::makeFont (titleHeight, style::FontStyle::bold);
    const int lineHeight = static_cast<int> (titleHeight) + T (4);
    // The title line starts one title height above the header's centre, and the summary line
    // starts 0.3 title heights below it, so the two lines straddle the centre.
    const int firstTop = cy - static_cast<int> (titleHeight);

    const int nameWidth = textWidth (titleFont, info.productName);
    g.setFont (titleFont);
    g.setColour (juce::Colour (Tokens::titleText));
    // The box is four pixels wider than the measured name so that rounding never triggers the
    // ellipsis.
    g.drawText (info.productName, textLeft, firstTop, nameWidth + 4, lineHeight, juce::Justification::centredLeft, true);

    // The accent bar sits 18 units after the name, is at least 1 px wide, and covers 85% of the
    // title height starting 10% down.
    const juce::Rectangle<int> bar (textLeft + nameWidth + T (18), firstTop + static_cast<int> (0.1f * titleHeight),
                                    std::max (1, static_cast<int> (2.0f * s)), static_cast<int> (0.85f * titleHeight));
    g.setColour (accent());
    g.fillRect (bar);

    const juce::String subtitle ("Support / Diagnostics");
    g.setColour (juce::Colour (Tokens::titleText));
    g.drawText (subtitle, bar.getRight() + T (18), firstTop, textWidth (titleFont, subtitle) + 8, lineHeight,
                juce::Justification::centredLeft, true);

    const float smallHeight = style::typographyTokens().at (style::typoHeaderSubtitle) * s;
    const auto smallFont = style::makeFont (smallHeight);
    const int secondTop = cy + static_cast<int> (0.3f * titleHeight);
    const int secondHeight = static_cast<int> (smallHeight) + T (6);
    const juce::String summary ("SYSTEM SUMMARY & DIAGNOSTICS");
    const int summaryWidth = textWidth (smallFont, summary);
    g.setFont (smallFont);
    g.setColour (juce::Colour (Tokens::mutedText));
    g.drawText (summary, textLeft, secondTop, summaryWidth + 8, secondHeight, juce::Justification::centredLeft, true);

    const float dotX = static_cast<float> (textLeft + summaryWidth + T (16));
    g.setColour (accent());
    // The status dot is 6 units across. Its top is 0.45 title heights below the centre, aligned
    // with the summary line.
    g.fillEllipse (dotX, static_cast<float> (cy) + 0.45f * titleHeight, 6.0f * s, 6.0f * s);

    g.setColour (juce::Colour (Tokens::mutedText));
    g.drawText ("READY", static_cast<int> (dotX) + T (14), secondTop, static_cast<int> (80.0f * s), secondHeight,
                juce::Justification::centredLeft, true);
}

void SupportDiagnosticsPanel::paintCard (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title, SectionIcon icon,
                                         float s) const
{
    const auto T = [s] (int length) { return scaled (length, s); };
    // The card body and border share one hairline frame and corner radius, so the stroke traces
    // the fill's edge.
    const auto f = hairlineFrame (area);
    const float corner = 8.0f * s;
    fillVerticalGradient (g, f, juce::Colour (Tokens::cardTop), juce::Colour (Tokens::cardBottom), corner);
    g.setColour (juce::Colour (Tokens::cardBorder));
    g.drawRoundedRectangle (f, corner, 1.0f);

    g.setColour (juce::Colour (Tokens::cardHighlight));
    // The highlight is inset 12 units at each end and drawn one pixel below the top edge, inside
    // the border.
    g.drawLine (f.getX() + 12.0f * s, f.getY() + 1.0f, f.getRight() - 12.0f * s, f.getY() + 1.0f, 1.0f);

    const float x = static_cast<float> (area.getX());
    const float badgeTop = static_cast<float> (area.getY() + T (16));
    drawSectionBadge (g, x + 18.0f * s, badgeTop, 22.0f * s, icon, accent());

    g.setColour (accent());
    g.setFont (style::makeFont (Tokens::cardTitleFontHeight * s, style::FontStyle::bold));
    // The title starts 10 units to the right of the 22-unit badge, which is itself 18 units from
    // the card's left edge.
    g.drawText (title.toUpperCase(), static_cast<int> (x + 18.0f * s + 22.0f * s) + T (10), area.getY() + T (16),
                area.getWidth() - T (80), static_cast<int> (22.0f * s), juce::Justification::centredLeft, true);

    // The divider falls 8 units below the badge and spans the card minus 18 units on each side.
    const float dividerY = badgeTop + 22.0f * s + 8.0f * s;
    g.setColour (juce::Colour (Tokens::cardBorder));
    g.drawLine (x + 18.0f * s, dividerY, static_cast<float> (area.getRight()) - 18.0f * s, dividerY, 1.0f);
}

void SupportDiagnosticsPanel::paintRows (juce::Graphics& g, juce::Rectangle<int> card, const juce::StringArray& labelsAndValues,
                                         float s) const
{
    const auto T = [s] (int length) { return scaled (length, s); };
    const int left = card.getX() + T (Tokens::rowsInset);
    const int width = card.getWidth() - 2 * T (Tokens::rowsInset);
    const int labelWidth = T (Tokens::rowLabelWidth);
    const int rowHeight = T (Tokens::rowHeight);
    const auto labelFont = style::makeFont (Tokens::rowFontHeight * s);
    const auto valueFont = style::makeMonospacedFont (Tokens::rowFontHeight * s);

    // Only complete pairs are drawn. With 8 strings, rows 0 to 3 are drawn; with 9, the trailing
    // label without a value is skipped.
    for (int row = 0; row * 2 + 1 < labelsAndValues.size(); ++row)
    {
        // Each row is placed rowPitch below the one before it, starting rowsTop into the card.
        // Labels fill a fixed-width column, and values use a monospaced font for the rest of the
        // width.
        const int top = card.getY() + T (Tokens::rowsTop) + row * T (Tokens::rowPitch);
        g.setFont (labelFont);
        g.setColour (juce::Colour (Tokens::mutedText));
        g.drawText (labelsAndValues[row * 2], left, top, labelWidth, rowHeight, juce::Justification::centredLeft, true);
        g.setFont (valueFont);
        g.setColour (juce::Colour (Tokens::valueText));
        g.drawText (labelsAndValues[row * 2 + 1], left + labelWidth, top, width - labelWidth, rowHeight,
                    juce::Justification::centredLeft, true);
    }
}

void SupportDiagnosticsPanel::paintPrivacyStatement (juce::Graphics& g, juce::Rectangle<int> card, float s) const
{
    const auto T = [s] (int length) { return scaled (length, s); };
    // The shield badge is 28 units square at (22, 48) inside the card, and is nudged 4 units down
    // so it centres on the 20-unit text line.
    const juce::Rectangle<float> badge (static_cast<float> (card.getX() + T (22)),
                                        static_cast<float> (card.getY() + T (48)) + 4.0f * s, 28.0f * s, 28.0f * s);
    g.setColour (juce::Colour (Tokens::badgeFill));
    g.fillRoundedRectangle (badge, 6.0f * s);
    g.setColour (juce::Colour (Tokens::badgeBorder));
    g.drawRoundedRectangle (badge, 6.0f * s, 1.0f);
    drawSectionIcon (g, badge.getX() + 5.0f * s, badge.getY() + 5.0f * s, 18.0f * s, SectionIcon::shield,
                     juce::Colour (Tokens::mutedText));

    g.setColour (juce::Colour (Tokens::valueText));
    g.setFont (style::makeFont (Tokens::rowFontHeight * s));
    // The statement starts 44 units right of the badge's left edge, which clears the 28-unit badge
    // with room to spare.
    g.drawText (kPrivacyStatement, card.getX() + T (22) + T (44), card.getY() + T (48), card.getWidth() - T (80), T (20),
                juce::Justification::centredLeft, true);
}

void SupportDiagnosticsPanel::paintFooterBand (juce::Graphics& g, juce::Rectangle<int> area, float s) const
{
    const auto f = hairlineFrame (area);
    fillVerticalGradient (g, f, juce::Colour (Tokens::footerTop), juce::Colour (Tokens::footerBottomColour), 8.0f * s);
    g.setColour (juce::Colour (Tokens::cardBorder));
    g.drawRoundedRectangle (f, 8.0f * s, 1.0f);

    // The accent stripe along the footer's bottom edge covers the middle 40% of its width, from
    // 30% to 70%, and is never thinner than 1 px.
    const float thickness = std::max (2.0f * s, 1.0f);
    g.setColour (accent().withAlpha (Tokens::footerAccentAlpha));
    g.fillRoundedRectangle (f.getX() + 0.3f * f.getWidth(), f.getBottom() - thickness, 0.4f * f.getWidth(), thickness, s);
}
} // namespace pellingworth::ui_pro::controls
