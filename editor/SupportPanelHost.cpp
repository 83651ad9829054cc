/*
 * Builds the support panel on demand from freshly read instance, machine and product facts, shows
 * it in the slide-in overlay, and keeps it alive until the overlay reports it gone. open and
 * panelClosed work as a pair: the first creates and shows the panel, the second deletes it, after
 * which open builds a new one.
 */
#include "editor/SupportPanelHost.h"

#include "editor/MakerContacts.h"
#include "editor/SupportFacts.h"
#include "platform/UserFolders.h"

namespace pellingworth::quorvelle
{
SupportPanelHost::SupportPanelHost (ui_pro::overlays::SlideInOverlay& overlayToUse, const juce::AudioProcessor& processorToDescribe,
                                    const platform::MachineFacts& facts, ui_pro::controls::SupportDiagnosticsPanel::Services panelServices)
    : overlay (overlayToUse), processor (processorToDescribe), machineFacts (facts), services (panelServices)
{
}

SupportPanelHost::~SupportPanelHost() = default;

juce::File SupportPanelHost::configFolder()
{
    const auto base = platform::UserFolders::roamingApplicationData();
    // An empty base yields an empty File rather than a folder relative to the working directory.
    return base.getFullPathName().isEmpty() ? juce::File() : base.getChildFile ("Pellingworth").getChildFile ("Quorvelle");
}

ui_pro::controls::SupportDiagnosticsInfo SupportPanelHost::makeInfo (const juce::AudioProcessor& processor,
                                                                     const platform::MachineFacts& machineFacts,
                                                                     const ProductInfo& product, juce::File configFolder)
{
    auto info = readInstanceFacts (processor, machineFacts);
    info.productName = product.name;
    info.version = product.version;
    info.supportUrl = product.supportUrl.isNotEmpty() ? product.supportUrl : product.websiteUrl;
    info.supportEmail = kSupportEmail;
    info.userManualUrl = product.userManualUrl;
    info.quickStartUrl = product.quickStartUrl;
    info.configFolder = std::move (configFolder);
    return info;
}

void SupportPanelHost::open()
{
    if (panel != nullptr)
        return;

    panel = std::make_unique<ui_pro::controls::SupportDiagnosticsPanel> (
        makeInfo (processor, machineFacts, getProductInfo(), configFolder()), services);

    // onResetDsp is looked up at each press, so it may be set or replaced after the panel is open.
    panel->onResetDsp = [this] {
        if (onResetDsp != nullptr)
            onResetDsp();
    };
    panel->onClose = [this] {
        // The overlay is closed only while it still shows this panel, so a close request cannot
        // dismiss another panel.
        if (overlay.getCurrentPanel() == panel.get())
            overlay.close();
    };

    overlay.show (panel.get());
}

void SupportPanelHost::panelClosed (juce::Component* closedPanel)
{
    if (closedPanel != nullptr && closedPanel == panel.get())
        panel.reset();
}
} // namespace pellingworth::quorvelle
