#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pellingworth::ui_pro::controls
{
enum class SectionIcon
{
    information,
    monitor,
    shield,
    padlock
};

enum class ActionIcon
{
    document,
    download,
    headset,
    envelope,
    warning,
    folder,
    book,
    rocket,
    none
};

/** A card's section pictogram in the square (x, y, side, side), on its rounded badge. */
void drawSectionBadge (juce::Graphics& g, float x, float y, float side, SectionIcon icon, juce::Colour colour);

/** The pictogram alone, without the badge. */
void drawSectionIcon (juce::Graphics& g, float x, float y, float side, SectionIcon icon, juce::Colour colour);

/** An action button's pictogram, drawn in a square of the area's smaller side at its top left. */
void drawActionIcon (juce::Graphics& g, juce::Rectangle<float> area, ActionIcon icon, juce::Colour colour);
} // namespace pellingworth::ui_pro::controls
