#pragma once

#include <juce_core/juce_core.h>

namespace pellingworth::ui::settings
{
/** The maker-wide quality setting. The underlying type is fixed so that any stored int,
    including an out-of-range one read from outside, is a valid value; readers clamp it. */
enum EngineMode : int
{
    Live = 0,
    Production = 1,
    MixBus = 2,
    Mastering = 3
};

/** A getter's view of a stored mode: anything outside 0..3 reads as Production. */
EngineMode clampEngineMode (int mode) noexcept;

// Texts of a mode; a value outside 0..3 gets the texts of Live.
juce::String engineModeShortLabel (int mode);
juce::String engineModeDisplayName (int mode);
juce::String factorLabel (int mode);
juce::String engineModeToToken (int mode);

/** The mode of a file token: exactly "live", "prod", "mix" or "master"; any other text gives Live. */
EngineMode engineModeFromToken (const juce::String& token);
} // namespace pellingworth::ui::settings
