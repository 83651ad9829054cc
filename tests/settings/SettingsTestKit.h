#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <functional>

namespace pellingworth::ui::settings::testing
{
/** The temporary folder that HOME points at for this test program (set before main runs, so before
    anything reads it); XDG_CONFIG_HOME is cleared, so the roaming folder is HOME/.config. */
juce::File temporaryHome();

/** Runs the message loop on this (the message) thread for the given time. */
void pumpMessages (int milliseconds);

/** Runs the message loop until the condition holds or the time is up; returns the condition. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds);

/** Writes the file as another program would, with a modification time later than any before it,
    so a poll sees the change whatever the file system's time resolution. */
void writeAsAnotherProgram (const juce::File& file, const juce::String& text);

/** Moves only the modification time forward, leaving the bytes alone. */
void touchAsAnotherProgram (const juce::File& file);

/** The host's transport as the audio thread sees it. */
class FakePlayHead final : public juce::AudioPlayHead
{
public:
    bool playing = false;
    bool hasPosition = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);
        return info;
    }
};
} // namespace pellingworth::ui::settings::testing
