#include "ui/style/StyleFonts.h"

namespace pellingworth::ui_pro::style
{
namespace
{
// Shipped by fonts-dejavu-core on Linux, so text measures the same on every machine we build and test on.
constexpr const char* kTypefaceName = "DejaVu Sans";
} // namespace

juce::Font makeFont (float height, FontStyle fontStyle)
{
    return juce::Font (kTypefaceName, height, fontStyle == FontStyle::bold ? juce::Font::bold : juce::Font::plain);
}

juce::Font makeMonospacedFont (float height)
{
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), height, juce::Font::plain);
}

} // namespace pellingworth::ui_pro::style
