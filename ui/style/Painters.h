/*
 * Declares the surface painters that primitives call with a Graphics context, a float area and a
 * corner radius, plus colour helpers. Opacity and amount arguments scale each painter's built-in
 * alphas. clipToRoundedRect narrows the caller's clip and leaves it narrowed, so a caller who
 * wants it undone must save the state first.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pellingworth::ui_pro::style
{

// Shared surface painters. Each one that clips restores the graphics state before returning, and all of them
// draw nothing for an empty area.

void clipToRoundedRect (juce::Graphics& g, juce::Rectangle<float> area, float radius);

// Fills the area with base and a vertical gradient derived from it, then adds the vignette and
// edge highlights.
void paintPanelFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, float radius);
void paintControlFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, float radius);
void paintVignette (juce::Graphics& g, juce::Rectangle<float> area, float radius);
void paintEdgeHighlights (juce::Graphics& g, juce::Rectangle<float> area, float radius, float opacity);
void paintEdgeSheen (juce::Graphics& g, juce::Rectangle<float> area, float radius, float opacity);
// The amount is clamped to 0..1. The ring lies 1 px outside the area.
void paintOutlineRing (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float radius, float amount);
// Takes a centre and radius instead of an area; a non-positive radius or intensity draws nothing.
void paintGlowDot (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, float intensity);
void paintKnobCap (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom);
// The active flag picks between two fixed base colours, and only an active well adds the accent
// tint and ring.
void paintControlWell (juce::Graphics& g, juce::Rectangle<float> area, bool active, juce::Colour accent, float radius);
void paintDarkWell (juce::Graphics& g, juce::Rectangle<float> area, float radius);
// Both overlays tile a texture over the area, clipped to its rounded shape.
void paintGrainOverlay (juce::Graphics& g, juce::Rectangle<float> area, float radius, float opacity);
void paintBrushedOverlay (juce::Graphics& g, juce::Rectangle<float> area, float radius, float opacity);

// Wrap juce::Colour::brighter and darker.
juce::Colour brighten (juce::Colour colour, float amount);
juce::Colour darken (juce::Colour colour, float amount);

} // namespace pellingworth::ui_pro::style
