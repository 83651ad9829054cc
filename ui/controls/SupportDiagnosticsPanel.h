#pragma once

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/LinkOpener.h"
#include "ui/controls/IconActionButton.h"
#include "ui/controls/SupportDiagnosticsInfo.h"

#include <array>
#include <functional>
#include <memory>

namespace pellingworth::ui_pro::controls
{
/** The full-window support page: facts about the plug-in, host and machine in ABOUT, SYSTEM and PRIVACY cards,
    and nine actions (copy or save the diagnostics report, contact support, copy the address, reset the sound,
    open the configuration folder, the manual, the quick-start guide, close). It draws itself at any size from
    its 1672 x 941 design. Everything it asks of the system goes through the services it is given, which must
    outlive it. */
class SupportDiagnosticsPanel final : public juce::Component
{
public:
    using IconActionButton = controls::IconActionButton;

    struct Services
    {
        platform::Clipboard& clipboard;
        platform::LinkOpener& linkOpener;
        platform::FileDialogs& fileDialogs;
        platform::Clock& clock;
    };

    enum Action
    {
        copyDiagnostics,
        saveDiagnostics,
        contactSupport,
        copyEmail,
        resetDsp,
        openConfigFolder,
        userManual,
        quickStart,
        close,
        numActions
    };

    /** Where everything lies for a panel of the given size, in the panel's pixels. */
    struct Layout
    {
        float scale = 1.0f;
        juce::Rectangle<int> header;
        juce::Rectangle<int> about;
        juce::Rectangle<int> system;
        juce::Rectangle<int> privacy;
        juce::Rectangle<int> footer;
        std::array<juce::Rectangle<int>, numActions> buttons;
    };

    SupportDiagnosticsPanel (SupportDiagnosticsInfo info, Services services);
    ~SupportDiagnosticsPanel() override;

    std::function<void()> onResetDsp;
    std::function<void()> onClose;

    /** The report text, generated now. */
    juce::String buildDiagnosticsText() const;
    void copyDiagnosticsToClipboard();

    /** min(height / 941, width / 1672); 1 when either side is not positive. */
    float getUiScale() const noexcept;
    static float uiScaleFor (int width, int height) noexcept;
    static Layout layoutFor (int width, int height);

    /** The rows of the ABOUT and SYSTEM cards as label, value, label, value, ... */
    static juce::StringArray aboutRows (const SupportDiagnosticsInfo& facts);
    static juce::StringArray systemRows (const SupportDiagnosticsInfo& facts);

    const SupportDiagnosticsInfo& getInfo() const noexcept { return info; }
    IconActionButton& getButton (Action action) noexcept { return *buttons[static_cast<size_t> (action)]; }
    bool hasLogo() const noexcept { return logo != nullptr; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void initButtons();
    void perform (Action action);
    void doSaveDiagnostics();
    void openLinkIfSet (const juce::String& link);

    void paintHeader (juce::Graphics& g, juce::Rectangle<int> area, float s) const;
    void paintCard (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title, SectionIcon icon, float s) const;
    void paintRows (juce::Graphics& g, juce::Rectangle<int> card, const juce::StringArray& labelsAndValues, float s) const;
    void paintPrivacyStatement (juce::Graphics& g, juce::Rectangle<int> card, float s) const;
    void paintFooterBand (juce::Graphics& g, juce::Rectangle<int> area, float s) const;

    const SupportDiagnosticsInfo info;
    Services services;
    std::unique_ptr<juce::Drawable> logo;
    std::array<std::unique_ptr<IconActionButton>, numActions> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SupportDiagnosticsPanel)
};
} // namespace pellingworth::ui_pro::controls
