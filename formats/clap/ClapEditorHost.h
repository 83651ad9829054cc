#pragma once

#include "formats/clap/ClapAbiExtensions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace pellingworth::clap_wrapper
{
/** The processor's editor embedded in a window of the host (X11), for the CLAP gui extension.
    Every call runs on JUCE's message thread. */
class ClapEditorHost final : private juce::ComponentListener
{
public:
    explicit ClapEditorHost (juce::AudioProcessor& processor);
    ~ClapEditorHost() override;

    ClapEditorHost (const ClapEditorHost&) = delete;
    ClapEditorHost& operator= (const ClapEditorHost&) = delete;

    bool isValid() const noexcept { return editor != nullptr; }

    bool setParent (unsigned long nativeWindow);
    bool setVisible (bool shouldBeVisible);

    void getSize (uint32_t& width, uint32_t& height) const;
    bool canResize() const;
    void getResizeHints (clap_abi::clap_gui_resize_hints& hints) const;

    /** The nearest size the editor accepts. */
    void adjustSize (uint32_t& width, uint32_t& height) const;
    bool setSize (uint32_t width, uint32_t height);

    /** The editor changed its own size (its resize corner, a scale step); the host window should follow. */
    std::function<void (uint32_t width, uint32_t height)> onResizeRequested;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    juce::AudioProcessor& processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool resizingForHost = false;
};
} // namespace pellingworth::clap_wrapper
