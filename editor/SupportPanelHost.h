#pragma once

#include "editor/ProductInfo.h"
#include "platform/MachineFacts.h"
#include "ui/controls/SupportDiagnosticsPanel.h"
#include "ui/overlays/SlideInOverlay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace pellingworth::quorvelle
{
/** Opens the support panel in the window's overlay with a fresh snapshot of the facts, and deletes it once
    the overlay has slid it out. While a panel exists, opening again does nothing. Message thread only. */
class SupportPanelHost
{
public:
    SupportPanelHost (ui_pro::overlays::SlideInOverlay& overlay, const juce::AudioProcessor& processor,
                      const platform::MachineFacts& machineFacts, ui_pro::controls::SupportDiagnosticsPanel::Services services);
    ~SupportPanelHost();

    /** The panel's "Reset DSP"; the panel stays open. */
    std::function<void()> onResetDsp;

    void open();

    /** The overlay's report that a panel slid out: the support panel is deleted. */
    void panelClosed (juce::Component* panel);

    ui_pro::controls::SupportDiagnosticsPanel* getPanel() const noexcept { return panel.get(); }

    /** The product's configuration folder: Pellingworth/Quorvelle in the roaming application-data folder. */
    static juce::File configFolder();

    /** Every fact the panel shows, read now. */
    static ui_pro::controls::SupportDiagnosticsInfo makeInfo (const juce::AudioProcessor& processor,
                                                              const platform::MachineFacts& machineFacts,
                                                              const ProductInfo& product, juce::File configFolder);

private:
    ui_pro::overlays::SlideInOverlay& overlay;
    const juce::AudioProcessor& processor;
    const platform::MachineFacts& machineFacts;
    ui_pro::controls::SupportDiagnosticsPanel::Services services;
    std::unique_ptr<ui_pro::controls::SupportDiagnosticsPanel> panel;

    JUCE_DECLARE_NON_COPYABLE (SupportPanelHost)
};
} // namespace pellingworth::quorvelle
