#pragma once

#include "settings/SettingsListenerList.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <mutex>
#include <optional>
#include <vector>

namespace pellingworth::ui::settings
{
/** Whether the maker's plug-ins share their settings (scope 0) or keep them per product (scope 1).
    The choice lives in a small properties file shared by all of the maker's plug-ins, in the folder
    ".corvadyn" of the roaming application-data folder. The manager polls that file every 500 ms,
    writes it 500 ms after a local change, and turns base properties-file options into the ones the
    scope and product call for. Deleted with JUCE at shutdown; the next getInstance makes a new one.

    Every operation may be called from any thread: some hosts construct plug-ins on a thread other
    than the one that runs JUCE's timers. */
class SettingsScopeManager final : private juce::MultiTimer,
                                   private juce::DeletedAtShutdown
{
public:
    using Options = juce::PropertiesFile::Options;
    using Listener = SettingsListenerList<>::Callback;

    static constexpr int kSaveTimerId = 0;
    static constexpr int kPollTimerId = 1;
    static constexpr int kSaveDelayMs = 500;
    static constexpr int kPollIntervalMs = 500;

    ~SettingsScopeManager() override;

    /** Options that the next instance created takes in place of the defaults; ignored while one exists. */
    static void setOptionsOverride (const Options& options);
    static void clearOptionsOverride();

    /** The scope file's own options: "Corvadyn", ".corvadyn-scope", folder ".corvadyn", XML, saved explicitly. */
    static Options defaultOptions();

    /** Where the scope file with these options lives: the framework's Windows placement, in this
        platform's roaming application-data folder. */
    static juce::File scopeFileFor (const Options& options);

    /** Use these options for the scope file (or the defaults again) and re-read it, without notifying. */
    void setOptions (const Options& options);
    void clearOptions();

    void setProductName (const juce::String& name);
    juce::String getProductName() const;

    /** Stores the scope (even one other than 0 or 1), saves it 500 ms later and notifies. */
    void setScope (int newScope);
    int getScope() const;

    juce::File getScopeFile() const;

    uint32_t addListener (Listener listener);
    void removeListener (uint32_t id);

    /** scope 1 with a product: [base + "-" + product]; scope 0 with a product: [base, that variant];
        otherwise [base]. */
    std::vector<Options> candidateOptions (const Options& base) const;
    Options resolveOptions (const Options& base) const;

    /** Closes the file, reads the scope again and notifies when it changed. */
    void reload();

    /** Writes the scope into the file now. */
    void save();

    /** (Re)starts the 500 ms countdown to a save. */
    void scheduleSave();

    JUCE_DECLARE_SINGLETON (SettingsScopeManager, false)

private:
    SettingsScopeManager();

    void timerCallback (int timerId) override;
    void saveLocked();
    bool saveScopeFile();
    void pollFile();
    juce::File currentScopeFile() const;
    void openScopeFile (bool create);
    void readScope();
    void reopenAndReadScope();
    juce::Time scopeFileModificationTime() const;
    void notifyListeners();

    mutable std::mutex stateLock; // guards the members up to the listeners; never held while notifying
    int scope = 0;
    juce::String productName;
    std::unique_ptr<juce::PropertiesFile> scopeFile;
    std::optional<Options> optionsOverride;
    juce::Time lastModificationTime;

    SettingsListenerList<> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsScopeManager)
};
} // namespace pellingworth::ui::settings
